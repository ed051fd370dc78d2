// Page headers and footers edited as rich text: RichEditHdrFtr is the editor with its own
// tool bar and the page-number and page-count fields, which it shows as placeholders;
// HeaderFooterDlg edits a header and a footer QTF pair with one such editor each.
#pragma once

#include "editor/rich_edit.h"
#include "platform/gui/widgets/static_ctrls.h"
#include "platform/gui/widgets/tool_bar.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

class RichEditHdrFtr : public RichEdit {
 public:
  // The widths of the language and style lists in the bar (pixels, GUI-zoomed).
  static constexpr int kLanguageWidth = 60;
  static constexpr int kStyleWidth = 120;

  RichEditHdrFtr();
  ~RichEditHdrFtr() override;

  void BuildToolBar(Bar& bar);
  // Rebuilds the bar so that its states follow the cursor.
  void RebuildBar();
  // The page-number and page-count fields at the cursor (replacing a selection).
  void InsertPageNumber();
  void InsertPageCount();

  ToolBar toolbar;

 private:
  void InsertField(const char* qtf);
};

class HeaderFooterDlg : public TopWindow {
 public:
  // Layout units.
  static constexpr Size kSize = Size(680, 580);

  // unit: the display unit the editors' dialogs show lengths in.
  explicit HeaderFooterDlg(int unit = 1);

  // An empty text leaves its option unchecked.
  void Load(const String& header, const String& footer);
  // An unchecked option gives the empty text, whatever its editor shows.
  void Save(String& header, String& footer);
  // Each editor is enabled exactly while its option is checked.
  void SyncEditors();

  Option use_header;
  RichEditHdrFtr header_editor;
  LabelBox divider;
  Option use_footer;
  RichEditHdrFtr footer_editor;
  Button ok;
  Button cancel;
};

// Runs the dialog on the two texts; true, with both rewritten, on OK.
bool RunHeaderFooterDlg(String& header, String& footer, int unit);
// Makes RunHeaderFooterDialog open this dialog.
void InstallHeaderFooterDialog();

} // namespace quibo
