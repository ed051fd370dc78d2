// The one pop-up list of drop-down controls (DropList, PopUpTable, the drop-down choices of
// edit fields): rows painted through a Display, shown below the owner control (above it
// when the screen has no room below), closed by Escape, a click outside or a choice, with
// the pointer grabbed while it is open. Tests answer it through the pop-up hook.
#pragma once

#include "platform/gui/ctrl.h"
#include "platform/gui/widgets/display.h"

#include <vector>

namespace quibo {

struct PopUpListStyle {
  const Display* display = nullptr; // null: StdDisplay
  int row_height = 0;               // 0: from the interface font
  int width = 0;                    // 0: the owner's width
  int cursor = -1;                  // the row marked when it opens
};

// Runs the list; returns the chosen row, -1 when dismissed.
int PopUpList(Ctrl& owner, const std::vector<Value>& rows, const PopUpListStyle& style = PopUpListStyle());

// The height of a list row in the interface font.
int StdRowHeight();

} // namespace quibo
