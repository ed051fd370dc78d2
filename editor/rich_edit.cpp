// RichEdit: construction, clearing and replacing the document, its value and stream
// forms, field evaluation and the tool-bar refresh.
#include "editor/rich_edit.h"

#include "editor/editor_init.h"
#include "editor/rich_edit_icons.h"
#include "editor/core/spell_marks.h"
#include "formats/qtf_writer.h"
#include "platform/core/stream.h"
#include "platform/core/translate.h"
#include "platform/gui/gui_start.h"

#include <algorithm>
#include <climits>

namespace quibo {

namespace {

// The blank border beside the page column, before the GUI zoom.
constexpr int kViewBorder = 16;
// The units button at the ruler's right end: its gap to the edge, width, and gap above
// and below (before the GUI zoom).
constexpr int kUnitsButtonRight = 4;
constexpr int kUnitsButtonWidth = 16;
constexpr int kUnitsButtonGap = 2;
// The only stored version of the editor's stream form.
constexpr int kSerializeVersion = 0;

} // namespace

RichEdit::RichEdit() : view_(core, *this), tools_(core, *this), find_(core, *this) {
  core.SetHost(this);
  core.filter = [this](RichText& t) { Filter(t); };
  EditorInitHook(); // the icon list and the translations, before anything shows
  view_.SetViewBorder(Zx(kViewBorder));
  tools_.Setup();
  BindToolControls();
  view_.SetDefaultPageSize(DefaultPage().TextSize());
  unit = 1;
  view_.SetZoomPercent(EditView::kMaxZoom);
  Clear();
  view_.SetShowCodes(Color(0, 0, 255));
  spellcheck = true;
  Layout();
  SetScrollTotal();
  AddFrame(ViewFrame());
  AddFrame(ruler);
  SetupRulerControls();
  AddFrame(view_.ScrollBarFrame());
  RefreshBar();
  find_.Setup();
  OnContextMenu = [this](Bar& bar) { StdBar(bar); };
  find_.Reset();
  useraction = false;
  core.TakeTextChanged();
  ClearModify();
  SyncCursorAndFormat();
  imagefiles.Type("Images (*.png *.gif *.jpg *.bmp *.svg)", "*.png *.gif *.jpg *.bmp *.svg");
  clipzoom = Zoom(1, 1);
  WantFocus();
}

void RichEdit::BindToolControls() {
  tools_.Bind({
      .apply_style = [this] { ApplyChosenStyle(); },
      .store_style = [this] { StoreStyle(); },
      .manage_styles = [this] { ManageStyles(); },
      .set_face = [this] { SetFace(); },
      .set_height = [this] { SetHeight(); },
      .set_language = [this] { SetLanguage(); },
      // A click on the text offers every language; the arrow drops the document's own.
      .choose_language = [this] { LanguageDialog(); },
      .set_ink = [this] { SetInk(); },
      .set_paper = [this] { SetPaper(); },
      .edit_hyperlink = [this] { HyperlinkCommand(); },
      .edit_label = [this] { EditLabel(); },
      .edit_index_entry = [this] { IndexEntryCommand(); },
      .go_to_label = [this] { GoToLabel(); },
      .go_to_index_entry = [this] { GoToIndexEntry(); },
      .go_to_target = [this] { PickTargetEntry(); },
  });
  OnHyperlink = ToolBarControls::DefaultHyperlinkDialog;
  OnLabel = ToolBarControls::DefaultLabelDialog;
  OnIndexEntry = ToolBarControls::DefaultIndexEntryDialog;
}

RichEdit::~RichEdit() {
  // The frames are members: take them out while the editor is whole, so that their
  // removal does not lay out a half-destroyed editor.
  RemoveFrame(view_.ScrollBarFrame());
  RemoveFrame(ruler);
  core.SetHost(nullptr);
}

void RichEdit::SetupRulerControls() {
  adjustunits.SetImage(RichEditImg::AdjustUnits());
  adjustunits.WhenAction = [this] { AdjustUnits(); };
  ruler.Add(adjustunits.RightPosZ(kUnitsButtonRight, kUnitsButtonWidth)
                .VSizePosZ(kUnitsButtonGap, kUnitsButtonGap));
  ruler.OnEndTrack = [this] { UpdateFormatInfo(); };
  ruler.OnLeftDown = [this] { RulerAddTab(); };
  ruler.OnRightDown = [this] { RulerTabMenu(); };
  ruler.OnBeginTrack = [this] { RulerBeginTrack(); };
  ruler.OnTrack = [this] { RulerTrack(); };
}

RichText RichEdit::ParseText(const String& qtf) const { return ParseQTF(qtf, 0, nullptr); }

void RichEdit::Clear() { core.Clear(); }

void RichEdit::CoreCleared() {
  view_.Reset();
  Refresh();
}

void RichEdit::Pick(RichText&& t) {
  core.Pick(std::move(t));
  Update();
}

void RichEdit::CoreDocumentTaken() {
  Refresh();
  SetupLanguages();
}

void RichEdit::UniteLanguages(const RichText& doc) {
  // The list is rebuilt only when the text brings a language it lacks, so typing does
  // not rebuild it on every key.
  Vector<int> codes = tools_.GetLanguages();
  bool missing = false;
  for (int code : doc.GetAllLanguages())
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) {
      codes.push_back(code);
      missing = true;
    }
  if (missing)
    SetupLanguages(codes);
}

std::optional<Uuid> RichEdit::CoreChosenStyle() const { return tools_.GetChosenStyle(); }

void RichEdit::SetQTF(const char* qtf) { Pick(ParseText(qtf ? String(qtf) : String())); }

String RichEdit::GetQTF() const { return RichTextToQtf(core.Get(), kQtfCharset, QTF_DEFAULT); }

Value RichEdit::GetData() const { return Value(GetQTF()); }

void RichEdit::SetData(const Value& v) { Pick(ParseText(v.GetString())); }

void RichEdit::Serialize(Stream& s) {
  int version = kSerializeVersion;
  s.Pack(version);
  String qtf;
  if (s.IsStoring())
    qtf = GetQTF();
  s % qtf;
  if (s.IsLoading())
    Pick(ParseText(qtf));
}

void RichEdit::EvaluateFields() {
  if (OnBeforeEvaluate)
    OnBeforeEvaluate();
  core.EvaluateFields(vars);
}

void RichEdit::RefreshBar() { CheckBarAfterEvent(true); }

void RichEdit::ToggleSpellCheck() {
  spellcheck = !spellcheck;
  Refresh();
  RefreshBar();
}

void RichEdit::PasteFilter(RichText& txt, const String&) { Filter(txt); }

void RichEdit::Filter(RichText&) {}

} // namespace quibo
