// Page headers and footers edited as rich text: RichEditHdrFtr is the editor with its own
// tool bar and the page-number and page-count fields, which it shows as placeholders;
// HeaderFooterDlg edits a header and a footer QTF pair with one such editor each, and, for
// the document's page texts, whether the first page has its own, which a dialog of their
// own edits.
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
  // An unchecked option gives the empty text, whatever its editor shows; a text whose
  // editor was not edited comes back as it was loaded.
  void Save(String& header, String& footer);
  // The same with the first page's own texts, which the "First page..." button edits.
  void LoadPage(const PageTexts& texts);
  void SavePage(PageTexts& texts);
  // Each editor is enabled exactly while its option is checked.
  void SyncEditors();
  void EditFirstPage();

  Option use_header;
  RichEditHdrFtr header_editor;
  LabelBox divider;
  Option use_footer;
  RichEditHdrFtr footer_editor;
  Button ok;
  Button cancel;
  // Shown for the page texts only.
  Option own_first;
  Button first_page;

 private:
  int unit_;
  String loaded_header_, loaded_footer_;
  String first_header_, first_footer_;
};

// Runs the dialog on the document's page texts; true, with them rewritten, on OK.
bool RunPageTextsDlg(PageTexts& texts, int unit);

// Runs the dialog on the two texts; true, with both rewritten, on OK.
bool RunHeaderFooterDlg(String& header, String& footer, int unit);
// Makes RunHeaderFooterDialog and RunPageTextsDialog open this dialog.
void InstallHeaderFooterDialog();

} // namespace quibo
