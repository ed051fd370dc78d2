// The "Units" dialog: the unit of lengths, the colour of the formatting marks, the zoom,
// and a button that opens the style keys. The editor fills and reads it (AdjustUnits).
#pragma once

#include "platform/gui/widgets/color_pusher.h"
#include "platform/gui/widgets/static_ctrls.h"
#include "platform/gui/widgets/switch_ctrl.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"

namespace quibo {

class UnitsDialog : public TopWindow {
 public:
  // Layout units (zoomed by the GUI font zoom); wider when the texts ask for it.
  static constexpr Size kSize = Size(244, 140);
  // The zoom entries: 10 %, 20 %, ... 100 % of the window's width.
  static constexpr int kZoomEntryStep = 10;
  static constexpr int kZoomEntryCount = 10;

  UnitsDialog();
  // Shows the zoom; a zoom between the entries (the main window starts at 94 %) gets an
  // entry of its own in order, so the list never shows blank.
  void SetZoom(int percent);

  LabelBox units_box; // the titled frame around the units

  Switch unit;
  Label showcodes_label;
  ColorPusher showcodes;
  Label zoom_label;
  DropList zoom;
  Button accels;
  Button ok;
  Button cancel;

 private:
  void PlaceControls(const String& unit_cases);
  void AddZoomEntry(int percent);
};

} // namespace quibo
