// RichEdit: construction, clearing and replacing the document, its value and stream
// forms, field evaluation and the tool-bar refresh.
#include "editor/rich_edit.h"

#include "editor/editor_init.h"
#include "editor/rich_edit_img.h"
#include "editor/spell_marks.h"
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
// The scroll bar moves this many pixels per line.
constexpr int kScrollLine = 16;
// The units button at the ruler's right end: its gap to the edge, width, and gap above
// and below (before the GUI zoom).
constexpr int kUnitsButtonRight = 4;
constexpr int kUnitsButtonWidth = 16;
constexpr int kUnitsButtonGap = 2;
// The only stored version of the editor's stream form.
constexpr int kSerializeVersion = 0;

} // namespace

RichEdit::RichEdit() : history(MakeHistory()), view_(*this), tools_(*this), find_(*this) {
  EditorInitHook(); // the icon list and the translations, before anything shows
  view_.viewborder = Zx(kViewBorder);
  tools_.Setup();
  view_.pagesize = EditView::kDefaultPageSize;
  unit = 1;
  view_.zoom = EditView::kMaxZoom;
  Clear();
  context = nullptr;
  overwrite = false;
  view_.showcodes = Color(0, 0, 255);
  spellcheck = true;
  view_.scrollbar.WhenScroll = [this] { Scroll(); };
  view_.scrollbar.SetLine(kScrollLine);
  Layout();
  SetScrollTotal();
  AddFrame(ViewFrame());
  AddFrame(ruler);
  SetupRulerControls();
  AddFrame(view_.scrollbar);
  RefreshBar();
  find_.Setup();
  OnContextMenu = [this](Bar& bar) { StdBar(bar); };
  find_.Reset();
  useraction = textchanged = false;
  ClearModify();
  SyncCursorAndFormat();
  imagefiles.Type("Images (*.png *.gif *.jpg *.bmp *.svg)", "*.png *.gif *.jpg *.bmp *.svg");
  clipzoom = Zoom(1, 1);
  bulletindent = 150;
  WantFocus();
}

RichEdit::~RichEdit() {
  // The frames are members: take them out while the editor is whole, so that their
  // removal does not lay out a half-destroyed editor.
  RemoveFrame(view_.scrollbar);
  RemoveFrame(ruler);
  history.reset();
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

RichText RichEdit::ParseText(const String& qtf) const { return ParseQTF(qtf, 0, context); }

void RichEdit::Clear() {
  ClearHistory();
  text.Clear();
  view_.Reset();
  cursor = anchor = 0;
  verticalx = 0;
  objectpos = -1;
  formatinfo = RichText::FormatInfo();
  formatinfo.Set(RichPara::Format());
  formatinfo.charvalid = formatinfo.paravalid = ~dword(0);
  tablesel = 0;
  RichPara empty;
  empty.format.language = GetCurrentLanguage();
  text.SetPara(0, empty, text.GetStyles());
  Refresh();
  SyncCursorAndFormat();
  ReadStyles();
  SetModify();
  textchanged = true;
}

void RichEdit::Pick(RichText&& t) {
  Clear();
  text = std::move(t);
  if (text.GetPartCount() == 0)
    text.SetPara(0, RichPara(), text.GetStyles());
  ReadStyles();
  Refresh();
  SetupLanguages();
  Move(0);
  verticalx = cursorcaret.left;
  SetModify();
  Update();
}

void RichEdit::SetQTF(const char* qtf) { Pick(ParseText(qtf ? String(qtf) : String())); }

String RichEdit::GetQTF() const { return RichTextToQtf(text, kQtfCharset, QTF_DEFAULT); }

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
  text.EvaluateFields(vars);
  SyncCursorAndFormat();
}

void RichEdit::RefreshBar() { CheckBarAfterEvent(true); }

void RichEdit::ToggleSpellCheck() {
  spellcheck = !spellcheck;
  Refresh();
  RefreshBar();
}

int RichEdit::GetCharAt(int64 pos) const {
  int p = static_cast<int>(std::clamp<int64>(pos, 0, INT_MAX));
  int c = text.GetRichPos(p).chr;
  return c < 0 ? int(kSpellObjectChar) : c;
}

int64 RichEdit::GetTotal() const { return text.GetLength(); }

void RichEdit::PasteFilter(RichText& txt, const String&) { Filter(txt); }

void RichEdit::Filter(RichText&) {}

} // namespace quibo
