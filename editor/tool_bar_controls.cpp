// ToolBarControls: their set-up, the values they show (formatinfo), the face, language
// and style lists, the bar state and its refresh, and the default dialogs of the
// hyperlink, label and index-entry fields.
#include "editor/tool_bar_controls.h"

#include "editor/font_heights.h"
#include "editor/language_list.h"
#include "editor/core/edit_core.h"
#include "editor/rich_edit_icons.h"
#include "platform/core/translate.h"
#include "platform/gui/ctrl_icons.h"
#include "platform/gui/edit_text.h"
#include "editor/style_list.h"

namespace quibo {

namespace {

// The default dialogs accept texts of at most this many characters.
constexpr int kTargetTextMax = 1000;

// The keys of a list's entries, in its order.
Vector<int> KeysOf(const DropList& list) {
  // Reads each key as an int, which fits the face and language lists here, since both are filled
  // with int keys.
  Vector<int> keys;
  for (int i = 0; i < list.GetCount(); i++)
    keys.push_back(list.GetKey(i).GetInt());
  return keys;
}

// Sets a control's value only when it changed, so the control neither flickers nor fires.
void ShowValue(Ctrl& c, const Value& v) {
  if (c.GetData() != v)
    c.SetData(v);
}

} // namespace

// Keeps references to core and host, so both must outlive the controls; nothing is shown until
// Setup and Refresh run.
ToolBarControls::ToolBarControls(const EditCore& core, ToolBarHost& host) : core(core), host(host) {}

// The lists, fields and colour buttons are set NoWantFocus, so clicking them leaves keyboard focus
// where it was.
void ToolBarControls::Setup() {
  face.NoWantFocus();
  height.NoWantFocus();
  style.NoWantFocus();
  language.NoWantFocus();
  storestyle.SetImage(CtrlImg::smallleft()).Tip(t_("Store as style"));
  managestyles.SetImage(RichEditImg::ManageStyles()).Tip(t_("Style manager"));
  style.Tip(t_("Style"));

  SetupFaceList(face);
  face.Tip(t_("Font face"));
  // Besides filling the face list, this stores the three generic faces in fontfaces, which
  // GetFontFaces returns.
  SetFontFaces({Font::SANSSERIF, Font::SERIF, Font::MONOSPACE});
  language.Tip(t_("Language"));
  // The language list holds only "None" under key 0 until SetLanguages or AddLanguage replaces its
  // entries.
  language.ClearList();
  language.Add(0, t_("None"));
  // A typed height applies on Enter or when the box is left, not at each digit.
  height.ActionOnCommit();
  height.Tip(t_("Font height"));

  hyperlink.NoWantFocus();
  indexentry.NoWantFocus();
  gotolabel.SetImage(RichEditImg::GoTo()).Tip(t_("Go to label"));
  // The go-to buttons are frames inside the label and index-entry fields, so they come along
  // wherever a bar places the field.
  label.AddFrame(gotolabel);
  gotoentry.SetImage(RichEditImg::GoTo()).Tip(t_("Go to index entry"));
  indexentry.AddFrame(gotoentry);

  ink.SetImages(RichEditImg::InkColor(), RichEditImg::NullInkColor(), RichEditImg::ColorA());
  ink.Tip(t_("Text color"));
  paper.SetImages(RichEditImg::PaperColor(), RichEditImg::NullPaperColor(), RichEditImg::ColorA());
  paper.NullText(); // no background
  paper.Tip(t_("Background color"));
  ink.NoWantFocus();
  paper.NoWantFocus();
}

// The bar check is requested first and unforced, so the owner's bar is rebuilt after this event
// only if GetBarState differs from the state it was last built from.
void ToolBarControls::Refresh() {
  using FI = RichText::FormatInfo;
  CheckBarAfterEvent(false);
  const RichText::FormatInfo& f = core.GetFormatInfo();
  // A control whose valid bit in charvalid or paravalid is clear gets Null and shows blank instead
  // of a value that holds for part of the selection only.
  auto when = [&](bool valid, const Value& v) { return valid ? v : Value(); };
  // A face of a document from elsewhere joins the list, so that the box can name it.
  if ((f.charvalid & FI::FACE) && face.FindKey(f.GetFace()) < 0)
    face.Add(f.GetFace(), Font::GetFaceName(f.GetFace()));
  ShowValue(face, when(f.charvalid & FI::FACE, f.GetFace()));
  // The format record holds the height in dots; the box shows points.
  ShowValue(height, when(f.charvalid & FI::HEIGHT, DotsToPoints(f.GetHeight())));
  ShowValue(hyperlink, when(f.charvalid & FI::LINK, f.link));
  ShowValue(indexentry, when(f.charvalid & FI::INDEXENTRY, f.indexentry));
  ShowValue(ink, when(f.charvalid & FI::INK, f.ink));
  ShowValue(paper, when(f.charvalid & FI::PAPER, f.paper));
  ShowValue(language, when(f.charvalid & FI::UNIFORMLANGUAGE, f.language));
  // The label field is blanked while there is a selection and shows the record's label only
  // without one.
  ShowValue(label, when(!core.IsSelection(), f.label));
  ShowValue(style, when(f.paravalid & FI::STYLE, f.style));
  storestyle.Enable(!core.IsSelection());
  host.BarShowRulerMarkers();
}

// The values are listed in the order of BarState's fields; the defaulted == compares all of them,
// so anything the bar draws from must be a field there, or a change of it will not rebuild the
// bar.
ToolBarControls::BarState ToolBarControls::GetBarState() const {
  const RichText::FormatInfo& f = core.GetFormatInfo();
  const Selection& sel = core.GetSelection();
  return {host.BarEditable(),
          sel.IsSelection(),
          sel.objectpos >= 0,
          sel.cursorpos.table != 0,
          sel.tablesel != 0,
          core.GetUndoCount() > 0,
          core.GetRedoCount() > 0,
          host.BarModified(),
          host.BarSpellCheck(),
          f.charvalid,
          f.paravalid,
          f.IsBold(),
          f.IsItalic(),
          f.IsUnderline(),
          f.IsStrikeout(),
          f.capitals,
          f.script,
          f.align,
          f.bullet};
}

// barforced is ORed in, so an unforced call in the same event cannot cancel a forced one, and it
// is cleared only by a rebuild; since the host replaces a call pending under kRefreshBarTimer,
// several requests in one event run the check once.
void ToolBarControls::CheckBarAfterEvent(bool force) {
  barforced = barforced || force;
  host.BarAfterEvent(kRefreshBarTimer, [this] {
    // Rebuilding the bar costs more than the typed key: only a changed state pays it.
    const BarState now = GetBarState();
    // shownbar starts empty and an empty optional never equals a BarState, so the first check
    // always rebuilds.
    if (!barforced && shownbar == now)
      return;
    barforced = false;
    shownbar = now;
    host.BarRebuild();
  });
}

// Each command is moved into its control's handler, so binding again replaces the earlier ones;
// the language list runs set_language as its action and choose_language on its push.
void ToolBarControls::Bind(Commands commands) {
  style.WhenAction = std::move(commands.apply_style);
  storestyle.WhenAction = std::move(commands.store_style);
  managestyles.WhenAction = std::move(commands.manage_styles);
  face.WhenAction = std::move(commands.set_face);
  height.WhenAction = std::move(commands.set_height);
  language.WhenAction = std::move(commands.set_language);
  language.WhenPush = std::move(commands.choose_language);
  ink.WhenAction = std::move(commands.set_ink);
  paper.WhenAction = std::move(commands.set_paper);
  hyperlink.WhenAction = std::move(commands.edit_hyperlink);
  label.WhenAction = std::move(commands.edit_label);
  indexentry.WhenAction = std::move(commands.edit_index_entry);
  gotolabel.WhenAction = std::move(commands.go_to_label);
  gotoentry.WhenAction = std::move(commands.go_to_index_entry);
  gototable.WhenAction = std::move(commands.go_to_target);
}

// The address check lets a caller pass GetFontFaces() back without assigning the vector to itself;
// that refills the list from the stored faces and drops faces Refresh added.
void ToolBarControls::SetFontFaces(const Vector<int>& faces) {
  if (&faces != &fontfaces)
    fontfaces = faces;
  face.ClearList();
  for (int f : fontfaces)
    face.Add(f, Font::GetFaceName(f));
}

// The previous entries are dropped, and the new ones come in the order LanguageListEntries gives
// them.
void ToolBarControls::SetLanguages(Vector<int>& codes) {
  language.ClearList();
  for (const auto& [code, name] : LanguageListEntries(codes))
    language.Add(code, name);
}

Vector<int> ToolBarControls::GetListedFaces() const { return KeysOf(face); }

Vector<int> ToolBarControls::GetLanguages() const { return KeysOf(language); }

// A code the list already has returns without touching the shown value; otherwise the list is
// rebuilt from its keys plus the code (keys {0, 7} and code 3 pass {0, 7, 3} to SetLanguages), and
// then the new code is shown.
void ToolBarControls::AddLanguage(int code) {
  if (language.FindKey(code) >= 0)
    return;
  Vector<int> codes = GetLanguages();
  codes.push_back(code);
  SetLanguages(codes);
  language.SetData(code);
}

// The value is reset to Null before the refill, so GetChosenStyle gives the default style until
// ChooseStyle or Refresh shows one; each entry's key is the style's Uuid wrapped in a Value.
void ToolBarControls::ReadStyles(const RichStyles& styles) {
  style.ClearList();
  style.SetData(Value());
  const SortedStyles sorted = SortStyles(styles);
  for (size_t i = 0; i < sorted.ids.size(); i++)
    style.Add(Value(sorted.ids[i]), sorted.names[i]);
}

// The membership check means an id the list lacks leaves the current choice as it was.
bool ToolBarControls::ChooseStyle(const Uuid& id) {
  if (style.FindKey(Value(id)) < 0)
    return false;
  style.SetData(Value(id));
  return true;
}

Value ToolBarControls::GetChosenFace() const { return face.GetData(); }
double ToolBarControls::GetChosenHeight() const { return height.GetPoints(); }
bool ToolBarControls::HeightHasFocus() const { return height.HasFocus(); }
Color ToolBarControls::GetChosenInk() const { return ink.Get(); }
Color ToolBarControls::GetChosenPaper() const { return paper.Get(); }
Value ToolBarControls::GetChosenLanguage() const { return language.GetData(); }

// A Null value, from ReadStyles or from Refresh when the STYLE bit of paravalid is clear, maps to
// RichStyle::GetDefaultId, so callers always get an id.
Uuid ToolBarControls::GetChosenStyle() const {
  const Value v = style.GetData();
  return IsNull(v) ? RichStyle::GetDefaultId() : v.To<Uuid>();
}

void ToolBarControls::ShowHyperlink(const String& link) { hyperlink.SetData(link); }

// Each row stores its text as the value and its start and end as data 0 and 1, the order
// GetPickedTarget reads back; the list is cleared even when targets is empty, and then nothing
// pops up.
void ToolBarControls::PopUpTargets(const Vector<GoToTarget>& targets, bool entries, Ctrl& elsewhere) {
  gototable.Clear();
  for (const GoToTarget& t : targets)
    gototable.Add(Value(t.text), t.start, t.end);
  Ctrl& button = entries ? gotoentry : gotolabel;
  if (gototable.GetCount() > 0)
    gototable.PopUp(button.IsOpen() ? button : elsewhere);
}

std::optional<ToolBarControls::GoToTarget> ToolBarControls::GetPickedTarget() const {
  const int i = gototable.GetCursor();
  if (i < 0)
    return std::nullopt;
  return GoToTarget{gototable.Get(i).GetString(), gototable.GetRowData(i, 0).GetInt(),
                    gototable.GetRowData(i, 1).GetInt()};
}

// The text parameter is unnamed and left as it is; only link goes to EditText, capped at
// kTargetTextMax characters.
bool ToolBarControls::DefaultHyperlinkDialog(String& link, WString&) {
  return EditText(link, t_("Hyperlink"), t_("Hyperlink"), nullptr, kTargetTextMax);
}

bool ToolBarControls::DefaultLabelDialog(String& label) {
  return EditText(label, t_("Paragraph label"), t_("Label"), nullptr, kTargetTextMax);
}

bool ToolBarControls::DefaultIndexEntryDialog(String& entry) {
  return EditText(entry, t_("Index Entry"), t_("Index entry"), nullptr, kTargetTextMax);
}

} // namespace quibo
