#include "editor/units_dialog.h"

#include "platform/core/printf_format.h"
#include "platform/core/translate.h"
#include "platform/draw/font.h"
#include "platform/gui/gui_start.h"

#include <algorithm>
#include <vector>

namespace quibo {

namespace {

// What GTK adds around a text, in layout units: the radio's indicator and its gap, a
// button's frame and padding, the gap after a label.
constexpr int kRadioExtra = 36;
constexpr int kButtonExtra = 40;
constexpr int kLabelExtra = 8;
// The layout's sizes where the texts are short (layout units).
constexpr int kMargin = 8;
constexpr int kGap = 4;
constexpr int kLabelWidth = 76;
constexpr int kFieldWidth = 144;
constexpr int kAccelsWidth = 76;
constexpr int kOkWidth = 64;

// GTK's theme font may set a text a little wider than our standard font measures it.
constexpr int kTextSlackPercent = 115;

int TextWidth(const String& text) {
  return StdFont(GetStdFontHeight()).GetTextWidth(std::string_view(text)) * kTextSlackPercent / 100;
}

int WidestLine(const String& lines) {
  int w = 0;
  for (size_t start = 0; start <= lines.size();) {
    size_t end = std::min(lines.find('\n', start), lines.size());
    w = std::max(w, TextWidth(lines.substr(start, end - start)));
    start = end + 1;
  }
  return w;
}

} // namespace

UnitsDialog::UnitsDialog() {
  Title(t_("Units"));
  units_box.SetLabel(t_("Units"));
  const String unit_cases = t_("dot\npoint\ninch\nmm\ncm");
  unit.SetLabel(unit_cases);
  unit.Horizontal();
  showcodes_label.SetText(t_("Reveal codes"));
  showcodes.NullText();
  zoom_label.SetText(t_("Zoom"));
  for (int i = 1; i <= kZoomEntryCount; ++i)
    AddZoomEntry(i * kZoomEntryStep);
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
  PlaceControls(unit_cases);
  ArrangeOKCancel(ok, cancel);
}

void UnitsDialog::AddZoomEntry(int percent) {
  zoom.Add(percent, Format(FormatText::Translated("%d%% of width"), percent));
}

void UnitsDialog::SetZoom(int percent) {
  if (zoom.FindKey(percent) < 0 && percent > 0) {
    std::vector<int> keys;
    for (int i = 0; i < zoom.GetCount(); ++i)
      keys.push_back(zoom.GetKey(i).GetInt());
    keys.push_back(percent);
    std::sort(keys.begin(), keys.end());
    zoom.ClearList();
    for (int k : keys)
      AddZoomEntry(k);
  }
  zoom.SetData(percent);
}

// The layout's cells are widened to what the texts ask for in the GUI's font, so that
// GTK's radio buttons and buttons (larger than the cells of a small font) neither get
// cut off nor overlap.
void UnitsDialog::PlaceControls(const String& unit_cases) {
  const int margin = Zx(kMargin), gap = Zx(kGap);
  const int cases = std::max(1, int(std::count(unit_cases.begin(), unit_cases.end(), '\n')) + 1);
  const int case_width = WidestLine(unit_cases) + Zx(kRadioExtra);
  const int label_width = std::max({Zx(kLabelWidth), TextWidth(showcodes_label.GetText()) + Zx(kLabelExtra),
                                    TextWidth(zoom_label.GetText()) + Zx(kLabelExtra)});
  const int accels_width = std::max(Zx(kAccelsWidth), TextWidth(accels.GetLabel()) + Zx(kButtonExtra));
  const int ok_width = std::max({Zx(kOkWidth), TextWidth(ok.GetLabel()) + Zx(kButtonExtra),
                                 TextWidth(cancel.GetLabel()) + Zx(kButtonExtra)});
  const int inner =
      std::max({Zx(kSize.cx) - 2 * margin, cases * case_width + 2 * margin,
                label_width + Zx(kMargin) + Zx(kFieldWidth), accels_width + 2 * gap + 2 * ok_width + gap});
  const int width = inner + 2 * margin;
  const int field_x = margin + label_width + Zx(kMargin);

  Add(units_box.LeftPos(margin, inner).TopPosZ(4, 40));
  Add(unit.LeftPos(2 * margin, inner - 2 * margin).TopPosZ(20, 16));
  Add(showcodes_label.LeftPos(margin, label_width).TopPosZ(52, 20));
  Add(showcodes.LeftPos(field_x, width - margin - field_x).TopPosZ(52, 19));
  Add(zoom_label.LeftPos(margin, label_width).TopPosZ(80, 19));
  Add(zoom.LeftPos(field_x, width - margin - field_x).TopPosZ(80, 19));
  Add(accels.LeftPos(margin, accels_width).TopPosZ(108, 24));
  const int cancel_x = width - margin - ok_width;
  Add(ok.LeftPos(cancel_x - gap - ok_width, ok_width).TopPosZ(108, 24));
  Add(cancel.LeftPos(cancel_x, ok_width).TopPosZ(108, 24));
  const Size size(width, Zy(kSize.cy));
  SetMinViewSize(size);
  SetViewSize(size);
}

} // namespace quibo
