// The editor's tool-bar controls: their set-up, the values they show (formatinfo), the
// commands of the face, height, colour and language controls, and the default dialogs of
// the hyperlink, label and index-entry fields.
#include "editor/font_heights.h"
#include "editor/rich_edit.h"
#include "editor/rich_edit_icons.h"
#include "platform/core/translate.h"
#include "platform/gui/ctrl_icons.h"
#include "platform/gui/edit_text.h"

namespace quibo {

namespace {

// The default dialogs accept texts of at most this many characters.
constexpr int kTargetTextMax = 1000;

// Sets a control's value only when it changed, so the control neither flickers nor fires.
void ShowValue(Ctrl& c, const Value& v) {
  if (c.GetData() != v)
    c.SetData(v);
}

} // namespace

void RichEdit::SetupToolControls() {
  face.NoWantFocus();
  height.NoWantFocus();
  style.NoWantFocus();
  language.NoWantFocus();
  storestyle.SetImage(CtrlImg::smallleft()).Tip(t_("Store as style"));
  storestyle.WhenAction = [this] { StoreStyle(); };
  managestyles.SetImage(RichEditImg::ManageStyles()).Tip(t_("Style manager"));
  managestyles.WhenAction = [this] { ManageStyles(); };
  style.Tip(t_("Style"));
  style.WhenAction = [this] { ApplyChosenStyle(); };

  SetupFaceList(face);
  face.WhenAction = [this] { SetFace(); };
  face.Tip(t_("Font face"));
  SetFontFaces({Font::SANSSERIF, Font::SERIF, Font::MONOSPACE});
  language.WhenAction = [this] { SetLanguage(); };
  // A click on the text offers every language; the arrow drops the document's own.
  language.WhenPush = [this] { LanguageDialog(); };
  language.Tip(t_("Language"));
  language.ClearList();
  language.Add(0, t_("None"));
  // A typed height applies on Enter or when the box is left, not at each digit.
  height.ActionOnCommit();
  height.WhenAction = [this] { SetHeight(); };
  height.Tip(t_("Font height"));

  hyperlink.WhenAction = [this] { HyperlinkCommand(); };
  hyperlink.NoWantFocus();
  label.WhenAction = [this] { EditLabel(); };
  indexentry.WhenAction = [this] { IndexEntryCommand(); };
  indexentry.NoWantFocus();
  gotolabel.SetImage(RichEditImg::GoTo()).Tip(t_("Go to label"));
  gotolabel.WhenAction = [this] { GoToLabel(); };
  label.AddFrame(gotolabel);
  gotoentry.SetImage(RichEditImg::GoTo()).Tip(t_("Go to index entry"));
  gotoentry.WhenAction = [this] { GoToIndexEntry(); };
  indexentry.AddFrame(gotoentry);
  gototable.WhenAction = [this] { PickTargetEntry(); };

  ink.SetImages(RichEditImg::InkColor(), RichEditImg::NullInkColor(), RichEditImg::ColorA());
  ink.WhenAction = [this] { SetInk(); };
  ink.Tip(t_("Text color"));
  paper.SetImages(RichEditImg::PaperColor(), RichEditImg::NullPaperColor(), RichEditImg::ColorA());
  paper.NullText(); // no background
  paper.WhenAction = [this] { SetPaper(); };
  paper.Tip(t_("Background color"));
  ink.NoWantFocus();
  paper.NoWantFocus();

  OnHyperlink = DefaultHyperlinkDialog;
  OnLabel = DefaultLabelDialog;
  OnIndexEntry = DefaultIndexEntryDialog;
}

void RichEdit::RefreshToolControls() {
  using FI = RichText::FormatInfo;
  CheckBarAfterEvent(false);
  const RichText::FormatInfo& f = formatinfo;
  auto when = [&](bool valid, const Value& v) { return valid ? v : Value(); };
  ShowValue(face, when(f.charvalid & FI::FACE, f.GetFace()));
  ShowValue(height, when(f.charvalid & FI::HEIGHT, DotsToPoints(f.GetHeight())));
  ShowValue(hyperlink, when(f.charvalid & FI::LINK, f.link));
  ShowValue(indexentry, when(f.charvalid & FI::INDEXENTRY, f.indexentry));
  ShowValue(ink, when(f.charvalid & FI::INK, f.ink));
  ShowValue(paper, when(f.charvalid & FI::PAPER, f.paper));
  ShowValue(language, when(f.charvalid & FI::UNIFORMLANGUAGE, f.language));
  ShowValue(label, when(!IsSelection(), f.label));
  ShowValue(style, when(f.paravalid & FI::STYLE, f.style));
  storestyle.Enable(!IsSelection());
  ShowRulerMarkers();
}

bool RichEdit::DefaultHyperlinkDialog(String& link, WString&) {
  return EditText(link, t_("Hyperlink"), t_("Hyperlink"), nullptr, kTargetTextMax);
}

bool RichEdit::DefaultLabelDialog(String& label) {
  return EditText(label, t_("Paragraph label"), t_("Label"), nullptr, kTargetTextMax);
}

bool RichEdit::DefaultIndexEntryDialog(String& entry) {
  return EditText(entry, t_("Index Entry"), t_("Index entry"), nullptr, kTargetTextMax);
}

} // namespace quibo
