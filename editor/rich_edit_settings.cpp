// RichEdit: the settings record (collected into and applied from EditorSettings) and the
// units dialog.
#include "editor/rich_edit.h"
#include "editor/units_dialog.h"

#include "platform/core/stream.h"

namespace quibo {

namespace {

void SetList(WithDropChoice<EditField>& field, const std::vector<Value>& list) {
  field.ClearList();
  for (const Value& v : list)
    field.AddList(v);
}

} // namespace

EditorSettings RichEdit::GetSettings() const {
  EditorSettings st;
  st.unit = unit;
  st.showcodes = view_.GetShowCodes();
  st.zoom = view_.GetZoomPercent();
  st.spellcheck = spellcheck;
  st.findtext = find_.window.find.GetData();
  st.findhistory = find_.window.find.GetList();
  st.replacetext = find_.window.replace.GetData();
  st.replacehistory = find_.window.replace.GetList();
  st.wholeword = find_.window.wholeword.GetData();
  st.ignorecase = find_.window.ignorecase.GetData();
  st.imagefolder = imagefiles.GetActiveDir();
  st.imagetype = imagefiles.GetActiveType();
  for (int i = 0; i < kStyleKeyCount; ++i)
    st.stylekey[i] = stylekey[i];
  return st;
}

void RichEdit::ApplySettings(const EditorSettings& st) {
  unit = st.unit;
  view_.SetShowCodes(st.showcodes);
  view_.SetZoomPercent(st.zoom);
  spellcheck = st.spellcheck;
  find_.window.find.SetData(st.findtext);
  SetList(find_.window.find, st.findhistory);
  find_.window.replace.SetData(st.replacetext);
  SetList(find_.window.replace, st.replacehistory);
  find_.window.wholeword.SetData(st.wholeword);
  find_.window.ignorecase.SetData(st.ignorecase);
  imagefiles.ActiveDir(st.imagefolder);
  imagefiles.ActiveType(st.imagetype);
  for (int i = 0; i < kStyleKeyCount; ++i)
    stylekey[i] = st.stylekey[i];
  Refresh();
  Finish();
}

void RichEdit::SerializeSettings(Stream& s) {
  if (s.IsStoring()) {
    StoreEditorSettings(s, GetSettings());
  } else {
    EditorSettings st = GetSettings();
    // The bar shows the loaded spelling state; posted before a fault can throw.
    RefreshBar();
    if (LoadEditorSettings(s, st, kImageFileTypes))
      ApplySettings(st);
    return;
  }
  RefreshBar();
}

void RichEdit::AdjustUnits() {
  UnitsDialog dlg;
  // The style keys are stored as soon as their own dialog says OK: cancelling the units
  // afterwards does not take them back.
  dlg.accels.WhenAction = [this] { StyleKeys(); };
  dlg.unit.SetData(unit);
  dlg.showcodes.SetData(view_.GetShowCodes());
  dlg.SetZoom(view_.GetZoomPercent());
  if (dlg.Execute() != IDOK)
    return;
  // Null (no case chosen) or a value out of range keeps the field as it was; Null is a
  // real choice of the mark colour (no marks).
  Value u = dlg.unit.GetData(), z = dlg.zoom.GetData();
  if (!u.IsNullInstance() && u.IsNumber() && u.GetInt() >= 0 && u.GetInt() < EditorSettings::kUnitCount)
    unit = u.GetInt();
  if (!z.IsNullInstance() && z.IsNumber() && z.GetInt() >= EditView::kMinZoom &&
      z.GetInt() <= EditView::kMaxZoom)
    view_.SetZoomPercent(z.GetInt());
  Color c = dlg.showcodes.Get();
  if (IsNull(c) || !c.IsSpecial())
    view_.SetShowCodes(c);
  Refresh();
  Finish();
}

} // namespace quibo
