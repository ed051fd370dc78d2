// The style-keys dialog and the command that runs it. The keys change no document: no undo
// record, no modification.
#include "editor/formatting/style_keys.h"

#include "editor/font_heights.h"
#include "platform/core/translate.h"
#include "platform/gui/gui_start.h"
#include "platform/draw/color.h"

namespace quibo {

namespace {

// The list's column widths (proportional) and the colour of its odd rows: 220/255 of
// the way from the highlight to the paper.
constexpr const char* kColumnWidths = "117 160 160 75 90 90";
// Blend weight out of 255 towards the paper colour.
constexpr int kOddRowBlend = 220;
// A row is as high as an edit field (layout units) and this many pixels more.
constexpr int kEditFieldHeight = 19;
constexpr int kRowPadding = 4;
// Keys 0 to 9 are Alt keys and keys 10 and up are Shift+Alt keys.
constexpr int kKeysPerRow = 10;

// Selects key in list, adding an entry (key, text) first when none has it.
void SelectAdding(DropList& list, const Value& key, const String& text) {
  // Adding the missing entry lets a key keep a style, face or height that the current lists do not
  // offer.
  if (list.FindKey(key) < 0)
    list.Add(key, text);
  list.SetData(key);
}

} // namespace

String StyleKeyName(int i) {
  // i = 3 gives "Alt+3" and i = 13 gives "Shift+Alt+3".
  return i < kKeysPerRow ? "Alt+" + std::to_string(i) : "Shift+Alt+" + std::to_string(i - kKeysPerRow);
}

StyleKeysDlg::StyleKeysDlg() {
  Title(t_("Styling keys"));
  LayoutSize(kSize);
  const char* titles[] = {"Key", "Paragraph style", "Font", "Height", "Ink", "Paper"};
  for (const char* t : titles)
    list.AddColumn(t_(t));
  list.ColumnWidths(kColumnWidths);
  // Row height is an edit field's height scaled to the screen, plus kRowPadding pixels.
  list.SetLineCy(Zy(kEditFieldHeight) + kRowPadding);
  list.OddRowColor(Blend(SHighlight(), SPaperColor(), kOddRowBlend));
  list.LayoutId("list");
  Add(list.LeftPosZ(8, 720).TopPosZ(8, 508));
  for (int i = 0; i < kRows; i++) {
    Row& r = rows[i];
    const String n = std::to_string(i);
    r.style.LayoutId("style" + n);
    r.face.LayoutId("face" + n);
    r.height.LayoutId("height" + n);
    r.ink.LayoutId("ink" + n);
    r.paper.LayoutId("paper" + n);
    // Both colours accept null, shown as empty text, which stands for leaving that colour alone.
    r.ink.NullText(String()).WithNull();
    r.paper.NullText(String()).WithNull();
    // Column 0 of row i holds the key's name, and the loop below puts the five controls in columns
    // 1 to 5.
    list.Add({Value(StyleKeyName(i))});
    Ctrl* cells[] = {&r.style, &r.face, &r.height, &r.ink, &r.paper};
    for (int c = 0; c < 5; c++)
      list.SetCtrl(i, c + 1, *cells[c]);
  }
  ok.SetLabel(t_("OK")).Ok().LayoutId("ok");
  cancel.SetLabel(t_("Cancel")).Cancel().LayoutId("cancel");
  ok.WhenAction = Acceptor(IDOK);
  cancel.WhenAction = Rejector(IDCANCEL);
  Add(ok.LeftPosZ(596, 64).TopPosZ(524, 24));
  Add(cancel.LeftPosZ(664, 64).TopPosZ(524, 24));
  ArrangeOKCancel(ok, cancel);
}

void StyleKeysDlg::Load(const RichEdit& editor, const RichEdit::StyleKey (&keys)[kRows]) {
  const RichStyles& styles = editor.Get().GetStyles();
  for (int i = 0; i < kRows; i++) {
    Row& r = rows[i];
    const RichEdit::StyleKey& k = keys[i];
    r.style.ClearList();
    // The empty first entry means "no style"; duplicate keys are skipped when the document's
    // styles are listed.
    r.style.Add(Value(), String());
    for (int s = 0; s < styles.GetCount(); s++)
      if (r.style.FindKey(Value(styles.GetKey(s))) < 0)
        r.style.Add(Value(styles.GetKey(s)), styles[s].name);
    // A stored style that the document lacks is added under the name saved with the key, so it
    // still shows and survives Save.
    SelectAdding(r.style, Value(k.styleid), k.stylename);

    r.face.ClearList();
    r.face.Add(Value(), String());
    for (int f : editor.Tools().GetListedFaces()) {
      const String name = Font::GetFaceName(f);
      r.face.Add(Value(name), name);
    }
    // An empty face selects the empty entry; any other face is selected, and added first when it
    // is not among the listed faces.
    if (k.face.empty())
      r.face.SetData(Value());
    else
      SelectAdding(r.face, Value(k.face), k.face);

    r.height.ClearList();
    r.height.Add(Value(), String());
    for (int h : CommonFontHeights())
      r.height.Add(Value(h), std::to_string(h));
    // A Null height selects the empty entry. Otherwise a height missing from the common list is
    // added and selected, for example one that CommonFontHeights does not return.
    if (IsNull(k.height))
      r.height.SetData(Value());
    else
      SelectAdding(r.height, Value(k.height), std::to_string(k.height));

    r.ink.SetData(k.ink);
    r.paper.SetData(k.paper);
  }
}

void StyleKeysDlg::Save(RichEdit::StyleKey (&keys)[kRows]) const {
  for (int i = 0; i < kRows; i++) {
    const Row& r = rows[i];
    RichEdit::StyleKey& k = keys[i];
    const Value s = r.style.GetData();
    // The empty entry gives a null Uuid.
    k.styleid = IsNull(s) ? Uuid() : s.To<Uuid>();
    const int row = r.style.GetIndex();
    // The name is taken from the row's shown text, so the next Load can re-add a style the
    // document no longer has.
    k.stylename = row >= 0 ? r.style.GetValueText(row) : String();
    const Value f = r.face.GetData();
    k.face = IsNull(f) ? String() : f.GetString();
    const Value h = r.height.GetData();
    // An empty height is stored as int(Null), which Load turns back into the empty entry.
    k.height = IsNull(h) ? int(Null) : h.GetInt();
    k.ink = r.ink.Get();
    k.paper = r.paper.Get();
  }
}

void RichEdit::StyleKeys() {
  StyleKeysDlg dlg;
  dlg.Load(*this, stylekey);
  // Only OK writes back; Cancel leaves stylekey as it was.
  if (dlg.Execute() == IDOK)
    dlg.Save(stylekey);
}

} // namespace quibo
