// The style-keys dialog and the command that runs it. The keys change no document: no undo
// record, no modification.
#include "editor/formatting/style_keys.h"

#include "editor/font_heights.h"
#include "platform/core/translate.h"

namespace quibo {

namespace {

// Column lefts and widths (layout units), as the list's "117 160 160 75 90 90".
constexpr int kColumnWidth[] = {117, 160, 160, 75, 90, 90};
constexpr int kListLeft = 8;
constexpr int kListTop = 8;
constexpr int kRowHeight = 24;
constexpr int kCellGap = 2;
constexpr int kKeysPerRow = 10;

int ColumnLeft(int c) {
  int x = kListLeft;
  for (int i = 0; i < c; i++)
    x += kColumnWidth[i];
  return x;
}

// Selects key in list, adding an entry (key, text) first when none has it.
void SelectAdding(DropList& list, const Value& key, const String& text) {
  if (list.FindKey(key) < 0)
    list.Add(key, text);
  list.SetData(key);
}

} // namespace

String StyleKeyName(int i) {
  return i < kKeysPerRow ? "Alt+" + std::to_string(i) : "Shift+Alt+" + std::to_string(i - kKeysPerRow);
}

StyleKeysDlg::StyleKeysDlg() {
  Title(t_("Styling keys"));
  LayoutSize(kSize);
  const char* titles[] = {"Key", "Paragraph style", "Font", "Height", "Ink", "Paper"};
  for (int c = 0; c < 6; c++) {
    header[c].SetText(t_(titles[c]));
    Add(header[c].LeftPosZ(ColumnLeft(c), kColumnWidth[c] - kCellGap).TopPosZ(kListTop, kRowHeight));
  }
  for (int i = 0; i < kRows; i++) {
    Row& r = rows[i];
    const String n = std::to_string(i);
    r.style.LayoutId("style" + n);
    r.face.LayoutId("face" + n);
    r.height.LayoutId("height" + n);
    r.ink.LayoutId("ink" + n);
    r.paper.LayoutId("paper" + n);
    r.ink.NullText(String()).WithNull();
    r.paper.NullText(String()).WithNull();
    Ctrl* cells[] = {&r.key, &r.style, &r.face, &r.height, &r.ink, &r.paper};
    const int y = kListTop + (i + 1) * kRowHeight;
    for (int c = 0; c < 6; c++)
      Add(cells[c]->LeftPosZ(ColumnLeft(c), kColumnWidth[c] - kCellGap).TopPosZ(y, kRowHeight - kCellGap));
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
  const RichStyles& styles = editor.text.GetStyles();
  for (int i = 0; i < kRows; i++) {
    Row& r = rows[i];
    const RichEdit::StyleKey& k = keys[i];
    r.key.SetText(StyleKeyName(i));

    r.style.ClearList();
    r.style.Add(Value(), String());
    for (int s = 0; s < styles.GetCount(); s++)
      if (r.style.FindKey(Value(styles.GetKey(s))) < 0)
        r.style.Add(Value(styles.GetKey(s)), styles[s].name);
    SelectAdding(r.style, Value(k.styleid), k.stylename);

    r.face.ClearList();
    r.face.Add(Value(), String());
    for (int f = 0; f < editor.face.GetCount(); f++) {
      const String name = Font::GetFaceName(editor.face.GetKey(f).GetInt());
      r.face.Add(Value(name), name);
    }
    if (k.face.empty())
      r.face.SetData(Value());
    else
      SelectAdding(r.face, Value(k.face), k.face);

    r.height.ClearList();
    r.height.Add(Value(), String());
    for (int h : CommonFontHeights())
      r.height.Add(Value(h), std::to_string(h));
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
    k.styleid = IsNull(s) ? Uuid() : s.To<Uuid>();
    const int row = r.style.GetIndex();
    k.stylename = row >= 0 ? r.style.GetValueText(row) : String();
    const Value f = r.face.GetData();
    k.face = IsNull(f) ? String() : f.GetString();
    const Value h = r.height.GetData();
    k.height = IsNull(h) ? int(Null) : h.GetInt();
    k.ink = r.ink.Get();
    k.paper = r.paper.Get();
  }
}

void RichEdit::StyleKeys() {
  StyleKeysDlg dlg;
  dlg.Load(*this, stylekey);
  if (dlg.Execute() == IDOK)
    dlg.Save(stylekey);
}

} // namespace quibo
