// EditorSettings: the editor's user settings as plain data, with the byte form the
// application keeps in its state file. No GTK here: the settings fuzzer and the tests read
// records without a display, and RichEdit::SerializeSettings only collects or applies.
//
// The record (little-endian): packed version 3; unit (int32); formatting-mark colour
// (colour word, Null -1); zoom (int32, from version 1); spelling marks (one byte); find
// text, find history, replace text, replace history, whole-word and ignore-case options
// (stream Values; a history is packed 0, packed count, the entries); the image dialog's
// state (packed 10, folder, active type); from version 3 the twenty style keys.
#pragma once

#include "platform/core/stream.h"
#include "platform/core/uuid.h"
#include "platform/core/value.h"
#include "platform/draw/color.h"

#include <array>
#include <vector>

namespace quibo {

// One of the editor's style keys: a key press applies the style, face, height (points)
// and colours; empty names and Null values leave that part alone.
struct EditorStyleKey {
  Uuid styleid;
  String stylename;
  String face;
  int height = Null;
  Color ink = Null;
  Color paper = Null;
  friend bool operator==(const EditorStyleKey&, const EditorStyleKey&) = default;
};

struct EditorSettings {
  static constexpr int kVersion = 3;
  static constexpr int kStyleKeyCount = 20;
  // Units: 0 dots, 1 points, 2 inches, 3 mm, 4 cm.
  static constexpr int kUnitCount = 5;
  static constexpr int kDefaultUnit = 1;
  static constexpr int kMinZoom = 10;
  static constexpr int kMaxZoom = 100;
  static constexpr int kDefaultZoom = 100;
  static constexpr Color kDefaultShowCodes = Color(0, 0, 255);
  // A history keeps at most this many texts (as the find window's lists do).
  static constexpr int kMaxHistory = 12;
  // Longest style or face name kept from a record.
  static constexpr size_t kMaxNameBytes = 255;
  // The style keys' height range (points), that of the height field.
  static constexpr int kMinKeyHeight = 1;
  static constexpr int kMaxKeyHeight = 72;

  int unit = kDefaultUnit;
  Color showcodes = kDefaultShowCodes;
  int zoom = kDefaultZoom;
  bool spellcheck = true;
  Value findtext, replacetext;
  std::vector<Value> findhistory, replacehistory;
  Value wholeword = 0, ignorecase = 0;
  String imagefolder;
  int imagetype = 0;
  std::array<EditorStyleKey, kStyleKeyCount> stylekey;

  friend bool operator==(const EditorSettings&, const EditorSettings&) = default;
};

// Writes the record (version 3).
void StoreEditorSettings(Stream& s, const EditorSettings& st);

// Reads a record over `st`. The whole record is read in checking mode into a copy and
// checked (values out of range fall back to their defaults); `st` takes it only when it
// read completely. An older record leaves what it lacks as `st` had it. On failure `st`
// is untouched, the stream's error flag is set and, for a stream in checking mode, the
// fault is thrown as usual. `imagetypes` is the number of types the image dialog offers.
bool LoadEditorSettings(Stream& s, EditorSettings& st, int imagetypes);

// The record's own text form: the length in one byte up to 126, else 0xFF and 4 bytes.
void StoreSettingsString(Stream& s, const String& text);
String LoadSettingsString(Stream& s);

} // namespace quibo
