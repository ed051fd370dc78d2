// A painted control that writes down what it receives, for the GUI tests.
#pragma once

#include "platform/gui/ctrl.h"

#include <string>
#include <vector>

namespace quibo {

// A Ctrl whose input handlers each append one text entry to log, so that a test can compare the
// order and positions of the events the control received. Layout only counts calls, and Key
// answers by comparing the key with used_key.
class RecordingCtrl : public Ctrl {
 public:
  // Entries in arrival order, such as "LeftDown(3,4)" or "Key 65x1". The class never clears it, so
  // a test filters it with Only.
  std::vector<std::string> log;
  // When true, LeftDown calls SetCapture after logging, and LeftUp then stores in
  // capture_seen_in_left_up whether the capture still held.
  bool capture_on_left_down = false;
  bool capture_seen_in_left_up = false;
  // The only key code that Key reports as used; with the default 0, every nonzero key is reported
  // as unused.
  dword used_key = 0;
  int layouts = 0;

  // Builds an entry from the event name and the point, e.g. P("LeftUp", Point(5, 7)) gives
  // "LeftUp(5,7)".
  static std::string P(const char* what, Point p) {
    return std::string(what) + "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  }
  void LeftDown(Point p, dword) override {
    log.push_back(P("LeftDown", p));
    if (capture_on_left_down)
      SetCapture();
  }
  void LeftDouble(Point p, dword) override { log.push_back(P("LeftDouble", p)); }
  void LeftTriple(Point p, dword) override { log.push_back(P("LeftTriple", p)); }
  void LeftDrag(Point p, dword) override { log.push_back(P("LeftDrag", p)); }
  void LeftRepeat(Point p, dword) override { log.push_back(P("LeftRepeat", p)); }
  void LeftUp(Point p, dword) override {
    log.push_back(P("LeftUp", p));
    capture_seen_in_left_up = HasCapture();
  }
  void RightDown(Point p, dword) override { log.push_back(P("RightDown", p)); }
  void MouseMove(Point p, dword) override { log.push_back(P("MouseMove", p)); }
  void MouseWheel(Point, int zdelta, dword) override {
    log.push_back("MouseWheel " + std::to_string(zdelta));
  }
  bool Key(dword key, int count) override {
    log.push_back("Key " + std::to_string(key) + "x" + std::to_string(count));
    return key == used_key;
  }
  void GotFocus() override { log.push_back("GotFocus"); }
  void LostFocus() override { log.push_back("LostFocus"); }
  void Layout() override { ++layouts; }
  // Gives a hand cursor left of x = 10 and an I-beam elsewhere, so a test can check that the
  // cursor follows the pointer position.
  Cursor CursorImage(Point p, dword) override { return p.x < 10 ? Cursor::Hand() : Cursor::IBeam(); }

  // Entries of the log that start with `prefix`.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> r;
    // rfind from position 0 matches only at the start, so "Key" selects "Key 65x1" but not an
    // entry with Key later in it.
    for (const auto& s : log)
      if (s.rfind(prefix, 0) == 0)
        r.push_back(s);
    return r;
  }
};

} // namespace quibo
