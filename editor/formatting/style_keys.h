// "Styling keys": the twenty style keys (Alt+0..9, Shift+Alt+0..9), each a paragraph style,
// a face, a height and two colours, any of them empty for "leave alone".
#pragma once

#include "editor/rich_edit.h"
#include "platform/gui/widgets/array_ctrl.h"
#include "platform/gui/widgets/color_pusher.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

#include <array>

namespace quibo {

class StyleKeysDlg : public TopWindow {
 public:
  // Layout units.
  static constexpr Size kSize = Size(736, 556);
  static constexpr int kRows = RichEdit::kStyleKeyCount;

  StyleKeysDlg();
  void Load(const RichEdit& editor, const RichEdit::StyleKey (&keys)[kRows]);
  void Save(RichEdit::StyleKey (&keys)[kRows]) const;

  // One row per key: its name in the list's first column and the five choices in the
  // others (layout ids style0.., face0.., height0.., ink0.., paper0..).
  struct Row {
    DropList style, face, height;
    ColorPusher ink, paper;
  };
  std::array<Row, kRows> rows;
  ArrayCtrl list;
  Button ok;
  Button cancel;
};

// "Alt+3", "Shift+Alt+3".
String StyleKeyName(int i);

} // namespace quibo
