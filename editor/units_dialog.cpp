#include "editor/units_dialog.h"

#include "platform/core/format.h"
#include "platform/core/translate.h"
#include "platform/gui/gui_start.h"

namespace quibo {

UnitsDialog::UnitsDialog() {
  Title(t_("Units"));
  LayoutSize(kSize);
  units_box.SetLabel(t_("Units"));
  unit.SetLabel(t_("dot\npoint\ninch\nmm\ncm"));
  unit.Horizontal();
  showcodes_label.SetText(t_("Reveal codes"));
  showcodes.NullText();
  zoom_label.SetText(t_("Zoom"));
  for (int i = 1; i <= kZoomEntryCount; ++i)
    zoom.Add(i * kZoomEntryStep, Format(FormatText::Translated("%d%% of width"), i * kZoomEntryStep));
  accels.SetLabel(t_("Style keys"));
  ok.SetLabel(t_("OK"));
  cancel.SetLabel(t_("Cancel"));
  ok.Ok();
  cancel.Cancel();
  ok.WhenAction = Acceptor(IDOK);
  cancel.WhenAction = Rejector(IDCANCEL);
  units_box.LayoutId("dv___0");
  unit.LayoutId("unit");
  showcodes_label.LayoutId("dv___2");
  showcodes.LayoutId("showcodes");
  zoom_label.LayoutId("dv___4");
  zoom.LayoutId("zoom");
  accels.LayoutId("accels");
  ok.LayoutId("ok");
  cancel.LayoutId("cancel");
  Add(units_box.LeftPosZ(8, 228).TopPosZ(4, 40));
  Add(unit.LeftPosZ(16, 216).TopPosZ(20, 16));
  Add(showcodes_label.LeftPosZ(8, 76).TopPosZ(52, 20));
  Add(showcodes.LeftPosZ(92, 144).TopPosZ(52, 19));
  Add(zoom_label.LeftPosZ(8, 76).TopPosZ(80, 19));
  Add(zoom.LeftPosZ(92, 144).TopPosZ(80, 19));
  Add(accels.LeftPosZ(8, 76).TopPosZ(108, 24));
  Add(ok.LeftPosZ(104, 64).TopPosZ(108, 24));
  Add(cancel.LeftPosZ(172, 64).TopPosZ(108, 24));
  ArrangeOKCancel(ok, cancel);
}

} // namespace quibo
