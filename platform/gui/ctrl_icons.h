// CtrlImg: the platform's stock images for bars and controls (undo, redo, cut, copy,
// paste, a small left arrow, a checkerboard for transparency), drawn from small SVG
// sources on first use and registered with the icon lists as "CtrlImg" ("CtrlImg:undo").
#pragma once

#include "platform/draw/image.h"

#include <string_view>

namespace quibo {

struct CtrlImg {
  enum Id { UNDO, REDO, CUT, COPY, PASTE, SMALL_LEFT, CHECKERS, COUNT };
  static const Image& Get(int id); // empty out of range
  static const Image& Get(std::string_view name);
  static const char* GetName(int id);

  static const Image& undo() { return Get(UNDO); }
  static const Image& redo() { return Get(REDO); }
  static const Image& cut() { return Get(CUT); }
  static const Image& copy() { return Get(COPY); }
  static const Image& paste() { return Get(PASTE); }
  static const Image& smallleft() { return Get(SMALL_LEFT); }
  static const Image& checkers() { return Get(CHECKERS); }

  // Registers the list (the GUI's start-up does it).
  static void Register();
};

} // namespace quibo
