// RichTextImg: the icon list of the rich-text engine, the formatting marks an editor
// shows (labels, header/footer starts, paragraph ends, tabs, spaces, hard spaces).
// The images are alpha masks, drawn tinted with one colour. The list is also registered
// with the platform's icon lists as "RichTextImg" (icons "RichTextImg:Label", ...) by
// the layout itself, at start-up.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/image.h"

namespace quibo {

struct RichTextImg {
  enum Id { LABEL, HDRFTR, ENDPARACHAR, TABCHAR, SPACECHAR, HARDSPACECHAR, COUNT };

  // The six images in list order, built once on first use (thread-safe).
  static const Image& Get(int id);
  // Name of an image ("Label", "HdrFtr", "EndParaChar", "TabChar", "SpaceChar",
  // "HardSpaceChar"); empty outside the list.
  static const char* GetName(int id);
  // Index of a name, -1 when unknown.
  static int Find(const String& name);
  static int GetCount() { return COUNT; }
  // Registers the list under kListName; registering again changes nothing.
  static void Register();
  static constexpr const char* kListName = "RichTextImg";

  static const Image& Label() { return Get(LABEL); }
  static const Image& HdrFtr() { return Get(HDRFTR); }
  static const Image& EndParaChar() { return Get(ENDPARACHAR); }
  static const Image& TabChar() { return Get(TABCHAR); }
  static const Image& SpaceChar() { return Get(SPACECHAR); }
  static const Image& HardSpaceChar() { return Get(HARDSPACECHAR); }
};

} // namespace quibo
