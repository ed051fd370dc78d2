#include "editor/object_size_layout.h"

#include "platform/core/translate.h"
#include "platform/gui/gui_start.h"

namespace quibo {

namespace {

// A row's label and field in layout units: label x and width, field x and width, the row's y.
struct Row {
  Label& label;
  Ctrl& field;
  const char* text;
  const char* label_id;
  const char* field_id;
  int label_x, label_cx, field_x, y;
};
// The labels' cells hold their texts in the theme font; the fields give up two units for it.
constexpr int kFieldWidth = 78;
constexpr int kRowHeight = 19;

} // namespace

void ObjectSizeLayout::InitLayout(Ctrl& parent, ObjectSizeLayout& l) {
  const Row rows[] = {
      {l.dv___0, l.width, "Wi&dth:", "dv___0", "width", 4, 56, 60, 4},
      {l.dv___2, l.height, "H&eight:", "dv___2", "height", 148, 60, 208, 4},
      {l.dv___4, l.widthp, "&Width (%):", "dv___4", "widthp", 4, 56, 60, 26},
      {l.dv___6, l.heightp, "Height (%):", "dv___6", "heightp", 148, 60, 208, 26},
      {l.dv___8, l.ydelta, "&Descent:", "dv___8", "ydelta", 148, 60, 208, 48},
  };
  for (const Row& r : rows) {
    r.label.SetText(t_(r.text));
    r.label.LayoutId(r.label_id);
    r.field.LayoutId(r.field_id);
    parent.Add(r.label.LeftPosZ(r.label_x, r.label_cx).TopPosZ(r.y, kRowHeight));
    parent.Add(r.field.LeftPosZ(r.field_x, kFieldWidth).TopPosZ(r.y, kRowHeight));
  }
  l.widthp.NotNull().WithSpin();
  l.heightp.NotNull().WithSpin();
  l.keepratio.SetLabel(t_("Keep aspect ratio"));
  l.keepratio.LayoutId("keepratio");
  parent.Add(l.keepratio.LeftPosZ(4, 112).BottomPosZ(6, 18));
  l.ok.SetLabel(t_("OK"));
  l.ok.LayoutId("ok");
  parent.Add(l.ok.RightPosZ(78, 64).BottomPosZ(4, 24));
  l.cancel.SetLabel(t_("Cancel"));
  l.cancel.LayoutId("cancel");
  parent.Add(l.cancel.RightPosZ(4, 64).BottomPosZ(4, 24));
}

} // namespace quibo
