// CtrlImg: the platform's standard command icons (clipboard, undo), for menus and tool bars.
// Each is built once on first use on the GUI thread; empty when it cannot be had.
#pragma once

#include "platform/draw/image.h"

namespace quibo {

struct CtrlImg {
  static const Image& copy();
  static const Image& cut();
  static const Image& paste();
  static const Image& undo();
  static const Image& redo();
};

} // namespace quibo
