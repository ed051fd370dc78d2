// "Store as style": the cursor paragraph's format stored over an existing style or as a
// new one, and the paragraph then of that style, in one undo step.
#include "editor/formatting/store_style.h"

#include "editor/rich_edit.h"
#include "editor/style_list.h"
#include "platform/core/printf_format.h"
#include "platform/core/translate.h"
#include "platform/gui/edit_text.h"

namespace quibo {

namespace {

// The codes a new style's name may hold.
constexpr int kNameFirstCode = 32;
constexpr int kNameLastCode = 127;

} // namespace

// Returns c unchanged when it lies in the inclusive range 32 to 127 and 0 otherwise, so 'A' (65)
// passes while a tab (9) or any code above 127 gives 0.
int StyleNameFilter(int c) { return c >= kNameFirstCode && c <= kNameLastCode ? c : 0; }

SetStyleDlg::SetStyleDlg() {
  Title(t_("Set style"));
  LayoutSize(kSize);
  style.LayoutId("style");
  style.NoHeader();
  style.AddIndex();
  style.AddColumn(String());
  Add(style.LeftPosZ(8, 200).TopPosZ(8, 232));
  newstyle.SetLabel(t_("New")).LayoutId("newstyle");
  ok.SetLabel(t_("OK")).Ok().LayoutId("ok");
  cancel.SetLabel(t_("Cancel")).Cancel().LayoutId("cancel");
  // "New" ends Execute with kNewStyle rather than accepting, so StoreStyle can tell it apart from
  // IDOK and take the new-style branch.
  newstyle.WhenAction = Breaker(kNewStyle);
  ok.WhenAction = Acceptor(IDOK);
  cancel.WhenAction = Rejector(IDCANCEL);
  Add(newstyle.LeftPosZ(8, 64).TopPosZ(248, 24));
  Add(ok.LeftPosZ(76, 64).TopPosZ(248, 24));
  Add(cancel.LeftPosZ(144, 64).TopPosZ(248, 24));
  ArrangeOKCancel(ok, cancel);
}

void RichEdit::StoreStyle() {
  if (IsSelection() || IsReadOnly())
    return;
  // The undo boundary is set before anything changes, so the whole store becomes one step of its
  // own.
  NextUndo();
  SetStyleDlg dlg;
  const SortedStyles sorted = SortStyles(core.Get().GetStyles());
  for (size_t i = 0; i < sorted.ids.size(); i++) {
    dlg.style.Add({Value(sorted.ids[i]), Value(sorted.names[i])});
    if (sorted.ids[i] == RichStyle::GetDefaultId())
      dlg.style.SetDisplay(dlg.style.GetCount() - 1, 0, DisplayDefault());
  }
  // The list opens on the style the cursor paragraph already has.
  dlg.style.SetCursorKey(Value(core.GetFormatInfo().style));

  RichStyle s;
  s.format = core.GetFormatInfo();
  // Script, link, index entry and label belong to this spot of the text, so they are reset and
  // never become part of the stored style.
  s.format.script = SCRIPT_NORMAL;
  s.format.link.clear();
  s.format.indexentry.clear();
  s.format.label.clear();
  // Only a placeholder: both accepted branches overwrite next before the store.
  s.next = RichStyle::GetDefaultId();

  Uuid id;
  const int result = dlg.Execute();
  if (result == IDOK) {
    const int row = dlg.style.GetCursor();
    if (row < 0)
      return;
    const Value key = dlg.style.Get(row, 0);
    // An empty key stands for the default style.
    id = IsNull(key) ? RichStyle::GetDefaultId() : key.To<Uuid>();
    const RichStyle& old = core.Get().GetStyle(id);
    s.name = old.name;
    s.next = old.next;
  } else if (result == SetStyleDlg::kNewStyle) {
    String name;
    // The proposed name counts the present styles, so with 5 styles it reads "New style no. 5".
    if (!EditText(name, Format(FormatText::Translated("New style no. %d"), core.Get().GetStyles().GetCount()),
                  t_("Name"), StyleNameFilter))
      return;
    s.name = name;
    id = Uuid::Create();
    // A new style names itself as the style of the next paragraph.
    s.next = id;
  } else
    return;
  // The last argument is true exactly when the style was created here, since result is then
  // kNewStyle.
  core.StoreStyle(id, s, result != IDOK);
}

} // namespace quibo
