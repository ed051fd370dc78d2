// The style manager and the editor command that runs it: every change is made on a working
// copy of the style map; on OK the changed styles go to the document in one undo step.
#include "editor/formatting/style_manager.h"

#include "editor/font_heights.h"
#include "editor/rich_edit.h"
#include "editor/style_list.h"
#include "platform/core/translate.h"
#include "platform/draw/draw.h"
#include "platform/gui/widgets/bar.h"
#include "platform/core/keys.h"

namespace quibo {

namespace {

// The font SyncFont starts from: sans-serif, 120 dots, no flags.
constexpr int kSyncFontFace = Font::SANSSERIF;
// Height in dots of the starting font.
constexpr int kSyncFontHeight = 120;

// The ids that stand for an empty list key: the default style's.
Uuid UuidOf(const Value& v) { return IsNull(v) ? RichStyle::GetDefaultId() : v.To<Uuid>(); }

// Adds c at a place in layout units under its layout id and returns c, so the caller can chain on
// the control.
template <class C>
C& Place(TopWindow& w, C& c, int x, int cx, int y, int cy, const char* id) {
  w.Add(c.LeftPosZ(x, cx).TopPosZ(y, cy));
  c.LayoutId(id);
  return c;
}

} // namespace

StyleManager::StyleManager() {
  // Height limits in points.
  height.MinMax(kMinFontHeightPoints, kMaxFontHeightPoints);
  Title(t_("Styles"));
  LayoutSize(kSize);
  Sizeable();

  list.NoHeader();
  list.AddIndex();
  // The single column is edited in place by name_edit; a rename reaches the working copy only when
  // SaveStyle runs.
  list.AddColumn(String()).Edit(name_edit);
  Place(*this, list, 8, 196, 8, 508, "list");
  Place(*this, para, 204, 496, 0, 380, "para");
  character_box.SetLabel(t_("Character"));
  Place(*this, character_box, 212, 472, 388, 96, "dv___2");
  font_label.SetText(t_("Font"));
  Place(*this, font_label, 224, 52, 408, 20, "dv___3");
  Place(*this, face, 280, 172, 409, 19, "face");
  height_label.SetText(t_("Height"));
  Place(*this, height_label, 476, 104, 408, 20, "dv___5");
  Place(*this, height, 580, 64, 408, 19, "height");
  Place(*this, italic.SetLabel(t_("Italic")), 224, 64, 437, 18, "italic");
  Place(*this, bold.SetLabel(t_("Bold")), 224, 64, 456, 18, "bold");
  Place(*this, underline.SetLabel(t_("Underline")), 292, 76, 436, 18, "underline");
  Place(*this, strikeout.SetLabel(t_("Strikeout")), 292, 74, 456, 18, "strikeout");
  Place(*this, capitals.SetLabel(t_("Capitals")), 372, 88, 436, 18, "capitals");
  ink_label.SetText(t_("Ink"));
  Place(*this, ink_label, 476, 104, 432, 20, "dv___12");
  Place(*this, ink.NotNull(), 580, 92, 432, 19, "ink");
  paper_label.SetText(t_("Paper"));
  Place(*this, paper_label, 476, 104, 456, 20, "dv___14");
  Place(*this, paper.WithNull(), 580, 92, 456, 19, "paper");
  next_label.SetText(t_("Style of next paragraph"));
  Place(*this, next_label, 212, 152, 496, 20, "dv___16");
  Place(*this, next, 368, 132, 496, 19, "next");
  ok.SetLabel(t_("OK")).Ok();
  cancel.SetLabel(t_("Cancel")).Cancel();
  Place(*this, ok, 560, 64, 492, 24, "ok");
  Place(*this, cancel, 628, 64, 492, 24, "cancel");
  ok.WhenAction = Acceptor(IDOK);
  cancel.WhenAction = Rejector(IDCANCEL);
  ArrangeOKCancel(ok, cancel);

  // Entering a row loads its style into the controls. Leaving it stores them back first, so each
  // row's edits are in the working copy before the cursor moves on.
  list.WhenEnterRow = [this] { EnterStyle(); };
  list.WhenLeaveRow = [this] { SaveStyle(); };
  // A finished rename rebuilds the next-style list so it shows the new name.
  list.WhenAcceptEdit = [this] { ReloadNextStyles(); };
  list.WhenBar = [this](Bar& bar) { ListMenu(bar); };
  // Only face, height and the four font flags change the preview font; capitals, ink and paper do
  // not trigger SyncFont.
  for (Ctrl* c :
       {static_cast<Ctrl*>(&face), static_cast<Ctrl*>(&height), static_cast<Ctrl*>(&bold),
        static_cast<Ctrl*>(&italic), static_cast<Ctrl*>(&underline), static_cast<Ctrl*>(&strikeout)})
    c->WhenAction = [this] { SyncFont(); };

  // Defaults only; ManageStyles calls Setup again with the editor's faces and unit.
  Setup({Font::SANSSERIF, Font::SERIF, Font::MONOSPACE}, 0);
  para.page.Disable();
}

void StyleManager::Setup(const Vector<int>& faces, int unit) {
  this->unit = unit;
  height.ClearList();
  // Heights are listed as doubles in points.
  for (int h : CommonFontHeights())
    height.AddList(Value(double(h)));
  face.ClearList();
  for (int f : faces)
    face.Add(f, Font::GetFaceName(f));
  SetupFaceList(face);
}

Uuid StyleManager::KeyOf(int row) const { return UuidOf(list.Get(row, kKeyIndex)); }

// List and working copy are cleared and then filled in the same sorted order. This keeps the
// invariant that a map position equals a list row.
void StyleManager::Set(const RichText& text, const Uuid& current) {
  list.Clear();
  style.Clear();
  const RichStyles& styles = text.GetStyles();
  const SortedStyles sorted = SortStyles(styles);
  for (size_t i = 0; i < sorted.ids.size(); i++) {
    const Uuid& id = sorted.ids[i];
    list.Add({Value(id), Value(sorted.names[i])});
    style.Add(id, styles.Get(id));
    if (id == RichStyle::GetDefaultId())
      list.SetDisplay(list.GetCount() - 1, kNameColumn, RichEdit::DisplayDefault());
  }
  ReloadNextStyles();
  // SetCursorKey fails when current is not listed, and the default style is chosen instead.
  if (!list.SetCursorKey(Value(current)))
    list.SetCursorKey(Value(RichStyle::GetDefaultId()));
}

// The choices come from the list rows, so created styles appear, removed ones drop out, and names
// are the shown ones.
void StyleManager::ReloadNextStyles() {
  next.ClearList();
  for (int row = 0; row < list.GetCount(); row++)
    next.Add(list.Get(row, kKeyIndex), list.Get(row, kNameIndex));
}

bool StyleManager::ControlsChanged() const {
  if (IsModified() || para.IsChanged())
    return true;
  for (const Ctrl* c :
       {static_cast<const Ctrl*>(&face), static_cast<const Ctrl*>(&height), static_cast<const Ctrl*>(&italic),
        static_cast<const Ctrl*>(&bold), static_cast<const Ctrl*>(&underline),
        static_cast<const Ctrl*>(&strikeout), static_cast<const Ctrl*>(&capitals),
        static_cast<const Ctrl*>(&ink), static_cast<const Ctrl*>(&paper), static_cast<const Ctrl*>(&next)})
    if (c->IsModifiedDeep())
      return true;
  return false;
}

void StyleManager::ClearControlsChanged() {
  ClearModify();
  for (Ctrl* c : {static_cast<Ctrl*>(&face), static_cast<Ctrl*>(&height), static_cast<Ctrl*>(&italic),
                  static_cast<Ctrl*>(&bold), static_cast<Ctrl*>(&underline), static_cast<Ctrl*>(&strikeout),
                  static_cast<Ctrl*>(&capitals), static_cast<Ctrl*>(&ink), static_cast<Ctrl*>(&paper),
                  static_cast<Ctrl*>(&next), static_cast<Ctrl*>(&para)})
    c->ClearModifyDeep();
  // para.changed is reset separately, because ControlsChanged also reads para.IsChanged().
  para.changed = false;
}

void StyleManager::EnterStyle() {
  const int row = list.GetCursor();
  // Nothing happens when there is no cursor row or its id is not in the working copy.
  const int i = row < 0 ? -1 : style.Find(KeyOf(row));
  if (i < 0)
    return;
  const RichStyle& s = style[i];
  RichText::FormatInfo fi;
  fi.Set(s.format);
  para.LoadFormat(unit, fi, false);
  // Heights are kept in dots and shown in points.
  height.SetData(Value(DotsToPoints(s.format.GetHeight())));
  face.SetData(Value(s.format.GetFace()));
  bold.Set(s.format.IsBold());
  italic.Set(s.format.IsItalic());
  underline.Set(s.format.IsUnderline());
  strikeout.Set(s.format.IsStrikeout());
  capitals.Set(s.format.capitals);
  ink.SetData(s.format.ink);
  paper.SetData(s.format.paper);
  next.SetData(Value(s.next));
  // Only what the user changes afterwards makes this style dirty.
  ClearControlsChanged();
  // The preview font is set after the flags are cleared, so setting it does not count as a change.
  para.parafont = s.format;
  para.RefreshAutoIndent();
}

void StyleManager::GetFont(Font& f) const {
  const Value fv = face.GetData();
  if (!IsNull(fv))
    f.Face(fv.To<int>());
  // An invalid height entry leaves f's height as it was.
  if (height.IsValidHeight())
    f.Height(PointsToDots(height.GetPoints()));
  f.Bold(bold.Get());
  f.Italic(italic.Get());
  f.Underline(underline.Get());
  f.Strikeout(strikeout.Get());
}

void StyleManager::SyncFont() {
  // When the face list is empty and the height is invalid, the preview stays sans-serif at 120
  // dots.
  Font f(kSyncFontFace, kSyncFontHeight);
  GetFont(f);
  para.parafont = f;
  para.RefreshAutoIndent();
}

void StyleManager::SaveStyle() {
  const int row = list.GetCursor();
  const int i = row < 0 ? -1 : style.Find(KeyOf(row));
  if (i < 0)
    return;
  const Uuid id = KeyOf(row);
  RichStyle& s = style[i];
  // The format is rebuilt only when a control changed. Merely visiting a row leaves the style, and
  // the dirty set, alone.
  if (ControlsChanged()) {
    dirty.FindAdd(id);
    // Start from the style's own format, so what the dialog does not show (script, link,
    // index entry, dashed underline, label) stays.
    RichText::FormatInfo fi;
    fi.Set(s.format);
    para.StoreFormat(fi);
    RichPara::Format f = fi;
    // The style's own height is read before GetFont overwrites it.
    const int own_height = f.GetHeight();
    GetFont(f);
    // The height shown in points may not give the dots back; unchanged means unchanged.
    if (height.GetPoints() == DotsToPoints(own_height))
      f.Height(own_height);
    f.capitals = capitals.Get();
    f.ink = ink.Get();
    f.paper = paper.Get();
    s.format = f;
  }
  String name = AsString(list.Get(row, kNameIndex));
  // An empty name is restored only for rows created in this run; an emptied name on an older style
  // is stored as empty.
  if (name.empty() && created_.Find(id) >= 0) {
    name = s.name; // the new row's name edit was cancelled
    list.Set(row, kNameIndex, Value(name));
  }
  if (name != s.name) {
    dirty.FindAdd(id);
    s.name = name;
  }
  // An empty next choice means the default style.
  const Uuid n = UuidOf(next.GetData());
  if (n != s.next) {
    dirty.FindAdd(id);
    s.next = n;
  }
}

void StyleManager::ListMenu(Bar& bar) {
  // Insert, Delete and Ctrl+Enter are the menu's keys.
  bar.Add(t_("Create new style.."), [this] { Create(); }).Key(K_INSERT);
  bar.Add(t_("Remove style"), [this] { Remove(); }).Key(K_DELETE);
  bar.Add(t_("Rename.."), [this] { list.StartEdit(list.GetCursor()); }).Key(K_CTRL | K_ENTER);
}

// Creating needs a cursor row; the new style starts as a copy of that row's style.
void StyleManager::Create() {
  const int row = list.GetCursor();
  const int i = row < 0 ? -1 : style.Find(KeyOf(row));
  if (i < 0)
    return;
  const Uuid id = Uuid::Create();
  RichStyle copy = style[i];
  copy.next = id;
  // Add appends to the map just as list.Add appends a row, which keeps positions and rows aligned.
  style.Add(id, copy);
  dirty.FindAdd(id);
  // The id is marked both dirty and created, so SaveStyle can restore the copied name if the
  // rename is cancelled.
  created_.FindAdd(id);
  list.Add({Value(id), Value(String())});
  ReloadNextStyles();
  list.SetCursor(list.GetCount() - 1);
  // The new row gets an empty name and its rename starts at once.
  list.StartEdit(list.GetCount() - 1);
}

void StyleManager::Remove() {
  const int row = list.GetCursor();
  // The default style, and the last remaining style, are never removed.
  if (list.GetCount() < 2 || row < 0 || KeyOf(row) == RichStyle::GetDefaultId())
    return;
  // The id stays in dirty after removal, so Get finds no style for it and removes it from the
  // text.
  dirty.FindAdd(KeyOf(row));
  // Removal by position depends on map positions equalling list rows.
  style.Remove(row);
  list.Remove(row);
  ReloadNextStyles();
}

void StyleManager::Get(RichText& text) {
  // The cursor row is stored first so its pending edits count.
  SaveStyle();
  // Each dirty id is written in the order of its first change: SetStyle when it is still in the
  // working copy, RemoveStyle when not.
  for (int i = 0; i < dirty.GetCount(); i++) {
    const Uuid& id = dirty[i];
    const int s = style.Find(id);
    if (s >= 0)
      text.SetStyle(id, style[s]);
    else
      text.RemoveStyle(id);
  }
}

void RichEdit::ManageStyles() {
  if (IsReadOnly())
    return;
  // A new undo step starts before the dialog, so the style changes are undone apart from earlier
  // edits.
  NextUndo();
  StyleManager dlg;
  // The dialog offers the editor's faces and shows lengths in the editor's unit.
  dlg.Setup(tools_.GetFontFaces(), unit);
  dlg.Set(core.Get(), core.GetFormatInfo().style);
  // Cancel discards the working copy and leaves the document untouched.
  if (dlg.Execute() != IDOK)
    return;
  // The cursor row counts too, a rename of it included.
  dlg.SaveStyle();
  // With nothing dirty, the document is not touched.
  if (!dlg.IsChanged())
    return;
  core.ChangeStyles([&](RichText& t) { dlg.Get(t); });
}

namespace {

// The default style's name in a list: bold, at the cell's left top; a text that starts
// with byte 1 is QTF.
class DefaultStyleDisplay : public Display {
 public:
  void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword) const override {
    // The whole cell is filled with paper before clipping and drawing the text.
    w.DrawRect(r, paper);
    const String text = DisplayText(q);
    w.Clip(r);
    // Text that starts with byte 1 is parsed as QTF without that byte and painted across the
    // cell's width. Any other text is drawn in the standard font, made bold.
    if (!text.empty() && text[0] == '\1') {
      ParseQTF(std::string_view(text).substr(1)).Paint(w, r.left, r.top, r.Width());
    } else {
      Font font = StandardFont();
      font.Bold();
      w.DrawText(r.left, r.top, std::string_view(text), font, ink);
    }
    // End closes the clip opened above.
    w.End();
  }
};

} // namespace

const Display& RichEdit::DisplayDefault() {
  // A single shared instance lives for the rest of the program, so the returned reference stays
  // valid.
  static const DefaultStyleDisplay display;
  return display;
}

} // namespace quibo
