// The main window's menus, its tool bar of switchable tool groups and the about box.
#include "app/main_window.h"
#include "app/quibo_icons.h"
#include "platform/core/printf_format.h"
#include "platform/core/translate.h"
#include "platform/gui/ctrl_icons.h"
#include "platform/gui/gui_start.h"
#include "platform/core/keys.h"
#include "platform/gui/prompt.h"

#include <climits>

namespace quibo {

namespace {

// Space between tool groups on a tool bar, in pixels; on menus GapOrSeparator puts a separator
// instead.
constexpr int kToolGap = 8;
constexpr Size kMinToolButton = Size(24, 24);
// Widths of the tool bar's lists before the GUI zoom.
constexpr int kFaceWidth = 130;
constexpr int kHeightWidth = 50;
constexpr int kStyleWidth = 120;

// A switch as a check item turns it off from 1 and on from anything else, so a hand-edited
// 2 (shown checked, yet off) becomes a working 1.
int Toggled(int v) { return v == 1 ? 0 : 1; }

// Pairs a menu text with the quibo field it flips; ToolbarMenu makes one check item per entry of
// the table below, so a new entry gets its item without other menu code.
struct ToolbarSwitch {
  const char* text;
  int quibo::*member;
};
// NOPAGEBREAKS and SHOWCODE are switched from the Options menu instead, and MARKDOWN has no entry
// here.
constexpr ToolbarSwitch kToolbarSwitches[] = {
    {"File Tools", &quibo::FILETOOLS},     {"Find/Replace", &quibo::SEARCHREPLACE},
    {"Undo/Redo", &quibo::UNDOREDO},       {"Copy/Paste", &quibo::COPYPASTE},
    {"Font Tools", &quibo::FONTTOOLS},     {"Colour Tools", &quibo::TEXTCOLOUR},
    {"Text Justify", &quibo::TEXTJUSTIFY}, {"List Tools", &quibo::LISTTOOLS},
    {"Style Tools", &quibo::STYLETOOLS},   {"Image Insert", &quibo::IMAGEINSERT},
    {"Table Tools", &quibo::TABLETOOLS},   {"Pdf Export", &quibo::PDFEXPORT},
    {"Html Export", &quibo::HTMLEXPORT},   {"List All Fonts", &quibo::ALLFONTS},
};

// A gap on tool bars, a separator on menus.
void GapOrSeparator(Bar& bar) {
  if (bar.IsToolBar())
    bar.Gap(kToolGap);
  else
    bar.Separator();
}

// Tool bars get nothing here, not even a gap.
void MenuSeparator(Bar& bar) {
  if (bar.IsMenuBar())
    bar.Separator();
}

} // namespace

// Each submenu is filled by a callback on this window, so its items follow the switches as they
// are when the bar builds it.
void quibo::MainMenu(Bar& bar) {
  bar.Sub(t_("File"), [this](Bar& b) { FileMenu(b); });
  bar.Sub(t_("Edit"), [this](Bar& b) { EditMenu(b); });
  bar.Sub(t_("Options"), [this](Bar& b) { OptionsMenu(b); });
  bar.Sub(t_("Toolbar"), [this](Bar& b) { ToolbarMenu(b); });
  bar.Add(t_("About"), [this] { AboutBox(); });
}

void quibo::FileMenu(Bar& bar) {
  bar.Add(t_("New"), quiboImg::Get(quiboImg::document_new), [this] { NewDocument(); })
      .Key(K_CTRL_N)
      .Help(t_("Start new document"));
  bar.Add(t_("Open"), quiboImg::Get(quiboImg::document_open), [this] { OpenDialog(); })
      .Key(K_CTRL_O)
      .Help(t_("Open existing document"));
  // The leading flag enables Save only while the editor holds unsaved changes.
  bar.Add(editor.IsModified(), t_("Save"), quiboImg::Get(quiboImg::filesave), [this] { SaveDocument(); })
      .Key(K_CTRL_S)
      .Help(t_("Save current document"));
  bar.Add(t_("SaveAs"), quiboImg::Get(quiboImg::filesaveas), [this] { SaveDocumentAs(); })
      .Help(t_("Save current document with a new name"));
  GapOrSeparator(bar);
  bar.Add(t_("Print"), quiboImg::Get(quiboImg::print), [this] { PrintDocument(); })
      .Key(K_CTRL_P)
      .Help(t_("Print document"));
  MenuSeparator(bar);
  // Each of these items needs its switch to be exactly 1: a hand-edited 2 hides it while the
  // Toolbar menu shows it checked, and one click there makes it a working 1.
  if (MARKDOWN == 1)
    bar.AddMenu(t_("Import"), quiboImg::Get(quiboImg::import), [this] { ImportDocument(); })
        .Help(t_("Import other formats"));
  if (PDFEXPORT == 1)
    bar.Add(t_("Export to PDF"), quiboImg::Get(quiboImg::pdf), [this] { ExportPdf(); })
        .Help(t_("Export document to PDF file"));
  if (HTMLEXPORT == 1)
    bar.Add(t_("Export to HTML"), quiboImg::Get(quiboImg::html), [this] { ExportHtml(); })
        .Help(t_("Export document to Html file"));
  // ToolGroups also runs FileMenu on the tool bar when the file tools are on, so Export Other and
  // Exit stay menu-only.
  if (!bar.IsMenuBar())
    return;
  bar.Separator();
  bar.Sub(t_("Export Other"), [this](Bar& b) { ExportOtherMenu(b); })
      .SetImage(quiboImg::Get(quiboImg::export_exp));
  bar.Separator();
  bar.Add(t_("Exit"), quiboImg::Get(quiboImg::quit), [this] { CloseMain(); });
}

void quibo::EditMenu(Bar& bar) {
  // From 0 to INT_MAX covers the whole document whatever its length.
  bar.Add(t_("Select All"), [this] { editor.Select(0, INT_MAX); });
  bar.Add(t_("Copy"), CtrlImg::copy(), [this] { editor.Copy(); })
      .Key(K_CTRL_C)
      .Help(t_("Copy selected to clipboard"));
  bar.Add(t_("Paste"), CtrlImg::paste(), [this] { editor.Paste(); })
      .Key(K_CTRL_V)
      .Help(t_("Paste from clipboard"));
  bar.Add(t_("Cut"), CtrlImg::cut(), [this] { editor.Cut(); }).Key(K_CTRL_X).Help(t_("Cut selected"));
  bar.Separator();
}

void quibo::OptionsMenu(Bar& bar) {
  bar.Add(t_("No PageBreaks"), [this] { NOPAGEBREAKS = Toggled(NOPAGEBREAKS); }).Check(NOPAGEBREAKS != 0);
  bar.Add(t_("Show Code"),
          [this] {
            SHOWCODE = !SHOWCODE;
            // Clearing the colour first makes ApplyShowCode set its default mark colour on every
            // switch-on, not a colour kept from before.
            editor.View().SetShowCodes(Null);
            ApplyShowCode();
          })
      .Check(SHOWCODE);
}

void quibo::ToolbarMenu(Bar& bar) {
  for (const ToolbarSwitch& s : kToolbarSwitches) {
    // Copied into a local so the lambda captures the pointer to member by value; the item's action
    // runs long after this loop has moved on.
    int quibo::*member = s.member;
    bar.Add(t_(s.text),
            [this, member] {
              this->*member = Toggled(this->*member);
              // The list-all-fonts switch changes the face list, so the editor's faces are rebuilt
              // before the bar that shows them.
              if (member == &quibo::ALLFONTS)
                SetupFonts();
              // Rebuilding the bar shows or hides the group at once.
              SetupToolBar();
            })
        .Check(this->*member != 0);
  }
}

void quibo::SetupToolBar() {
  // The bar's content comes from MainToolBar on each rebuild, so the switches as they stand then
  // decide which groups appear.
  toolbar.Set([this](Bar& bar) { MainToolBar(bar); });
  toolbar.MinButtonSize(kMinToolButton);
}

void quibo::MainToolBar(Bar& bar) { ToolGroups(bar, false); }

// Scanning with every set keeps keys such as Ctrl+B working while their group is hidden from the
// bar.
bool quibo::HotKey(dword key) {
  // The shown bar and the menus first; then the keys of the groups the bar leaves out.
  return TopWindow::HotKey(key) || Bar::Scan([this](Bar& b) { ToolGroups(b, true); }, key);
}

void quibo::ToolGroups(Bar& bar, bool every) {
  // Outside a scan a group shows only when its switch is exactly 1; a scan takes every group so
  // their keys stay live.
  auto on = [every](int group) { return every || group == 1; };
  // The file tools' keys are the File menu's.
  if (FILETOOLS == 1 && !every)
    FileMenu(bar);
  if (on(SEARCHREPLACE)) {
    // Ctrl+F opens find/replace; the separator sets it off from the undo group that follows.
    editor.FindReplaceTool(bar, K_CTRL_F);
    bar.Separator();
  }
  if (on(UNDOREDO)) {
    editor.UndoTool(bar, K_CTRL_Z);
    editor.RedoTool(bar, K_SHIFT | K_CTRL_Z);
  }
  if (on(COPYPASTE)) {
    bar.Gap(kToolGap);
    editor.CopyTool(bar, K_CTRL_C);
    editor.PasteTool(bar, K_CTRL_V);
    editor.CutTool(bar, K_CTRL_X);
  }
  if (on(FONTTOOLS)) {
    bar.Separator();
    editor.FaceTool(bar, Zx(kFaceWidth));
    bar.Gap(kToolGap);
    editor.HeightTool(bar, Zx(kHeightWidth));
    bar.Gap(kToolGap);
    editor.BoldTool(bar, K_CTRL | KeyLetter('B'));
    editor.ItalicTool(bar, K_CTRL | KeyLetter('I'));
    editor.UnderlineTool(bar, K_CTRL | KeyLetter('U'));
    editor.StrikeoutTool(bar);
    editor.CapitalsTool(bar);
    editor.SubscriptTool(bar);
    editor.SuperscriptTool(bar);
  }
  if (on(TEXTCOLOUR)) {
    bar.Gap(kToolGap);
    editor.InkTool(bar);
    editor.PaperTool(bar);
  }
  if (on(TEXTJUSTIFY)) {
    bar.Gap(kToolGap);
    editor.LeftTool(bar, K_CTRL | KeyLetter('L'));
    editor.CenterTool(bar, K_CTRL | KeyLetter('E'));
    editor.RightTool(bar, K_CTRL | KeyLetter('R'));
    editor.JustifyTool(bar, K_CTRL | KeyLetter('J'));
  }
  if (on(LISTTOOLS)) {
    bar.Separator();
    editor.BoxBulletTool(bar);
    editor.BoxWhiteBulletTool(bar);
    editor.RoundBulletTool(bar);
    editor.RoundWhiteBulletTool(bar);
    editor.TextBulletTool(bar);
    bar.Gap(kToolGap);
    editor.ToParaTool(bar, K_CTRL | KeyLetter('K'));
    bar.Gap(kToolGap);
    editor.ParaFormatTool(bar);
    bar.Gap(kToolGap);
  }
  if (on(STYLETOOLS)) {
    editor.StyleTool(bar, Zx(kStyleWidth));
    bar.Gap(kToolGap);
  }
  if (on(IMAGEINSERT)) {
    editor.ImageTool(bar);
    editor.InsertImageTool(bar);
  }
  if (on(TABLETOOLS))
    editor.TableTools(bar);
}

// The window title fills both the box's caption and the first line of its text.
void quibo::AboutBox() {
  Prompt(Format(FormatText::Translated("About %s"), title), quiboImg::Get(quiboImg::quibo128),
         Format(FormatText::Translated(
                    "[* %s]&Copyright \xC2\xA9 2026 the quibo developers.&This program is free to use, "
                    "copy and change; it comes with no warranty."),
                title),
         t_("OK"));
}

} // namespace quibo
