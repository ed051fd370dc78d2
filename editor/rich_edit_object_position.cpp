// The "Object position" command: the selected object's size, in length units or in percent
// of its physical size, and its descent, in the object size window.
#include "editor/object_size.h"
#include "editor/object_size_layout.h"
#include "editor/rich_edit.h"
#include "platform/core/translate.h"

namespace quibo {

namespace {

// The window's own exit codes: a size field changed, keep-ratio switched.
constexpr int kFieldChanged = 6;
constexpr int kKeepRatioChanged = 7;
// Percent fields step by this much and show one decimal.
constexpr double kPercentStep = 5.0;
constexpr const char* kPercentFormat = "%.1f";
// A physical side of 0 counts as this many dots.
constexpr int kNoPhysicalSide = 2000;

double Number(const Ctrl& c) {
  Value v = c.GetData();
  return IsNull(v) ? 0.0 : v.GetDouble();
}

} // namespace

void RichEdit::EditObjectPosition() {
  NextUndo();
  RichObject object = core.GetSelection().cursorpos.object;
  if (IsNull(object.GetData()))
    return;
  WithObjectSizeLayout<TopWindow> d;
  ObjectSizeLayout::InitLayout(d, d);
  d.LayoutSize(ObjectSizeLayout::kSize);
  d.Title(t_("Object position"));
  d.ok.Ok();
  d.ok.WhenAction = d.Acceptor(IDOK);
  d.cancel.Cancel();
  d.cancel.WhenAction = d.Rejector(IDCANCEL);
  ArrangeOKCancel(d.ok, d.cancel);

  const Size sz = object.GetSize();
  const Size physical = object.GetShownPhysicalSize();
  const double px = physical.cx ? physical.cx : kNoPhysicalSide;
  const double py = physical.cy ? physical.cy : kNoPhysicalSide;
  d.width.SetUnitAndValue(unit, sz.cx);
  d.height.SetUnitAndValue(unit, sz.cy);
  d.widthp.SetStep(kPercentStep).SetFormat(kPercentFormat);
  d.heightp.SetStep(kPercentStep).SetFormat(kPercentFormat);
  d.widthp.SetData(sz.cx * 100.0 / px);
  d.heightp.SetData(sz.cy * 100.0 / py);
  d.keepratio.Set(object.IsKeepRatio());
  d.ydelta.AllowNegative().SetUnitAndValue(unit, object.GetYDelta());

  // The spin buttons take no focus, so the field that changed says so itself.
  Ctrl* changed = nullptr;
  for (Ctrl* f : {static_cast<Ctrl*>(&d.width), static_cast<Ctrl*>(&d.height), static_cast<Ctrl*>(&d.widthp),
                  static_cast<Ctrl*>(&d.heightp)})
    f->WhenAction = [&d, &changed, f] {
      changed = f;
      d.Break(kFieldChanged);
    };
  d.keepratio.WhenAction = d.Breaker(kKeepRatioChanged);

  // Lengths are written as whole dots within what a saved document keeps.
  auto set_width = [&](double w) { d.width.SetData(ClampObjectSide(w)); };
  auto set_height = [&](double h) { d.height.SetData(ClampObjectSide(h)); };
  for (;;) {
    const int code = d.Run(true);
    if (code == IDOK) {
      Value w = d.width.GetData(), h = d.height.GetData(), yd = d.ydelta.GetData();
      Size nsz = object.GetSize();
      if (!IsNull(w) && int(w.GetInt()) > 0)
        nsz.cx = std::min(int(w.GetInt()), kMaxObjectDots);
      if (!IsNull(h) && int(h.GetInt()) > 0)
        nsz.cy = std::min(int(h.GetInt()), kMaxObjectDots);
      object.SetSize(nsz);
      if (!IsNull(yd))
        object.SetYDelta(ClampObjectYDelta(yd.GetInt()));
      object.KeepRatio(d.keepratio.Get());
      ReplaceObject(object);
      break;
    }
    if (code == IDCANCEL)
      break;
    const bool keep = d.keepratio.Get();
    if (code == kFieldChanged && changed && !IsNull(changed->GetData())) {
      const double v = Number(*changed);
      if (changed == &d.width) {
        d.widthp.SetData(v * 100 / px);
        if (keep) {
          set_height(v * py / px);
          d.heightp.SetData(d.widthp.GetData());
        }
      } else if (changed == &d.height) {
        d.heightp.SetData(v * 100 / py);
        if (keep) {
          set_width(v * px / py);
          d.widthp.SetData(d.heightp.GetData());
        }
      } else if (changed == &d.widthp) {
        const double w = v * px / 100;
        set_width(w);
        if (keep) {
          set_height(w * py / px);
          d.heightp.SetData(v);
        }
      } else if (changed == &d.heightp) {
        const double h = v * py / 100;
        set_height(h);
        if (keep) {
          set_width(h * px / py);
          d.widthp.SetData(v);
        }
      }
    } else if (code == kKeepRatioChanged && keep && !IsNull(d.width.GetData())) {
      const double w = Number(d.width);
      d.widthp.SetData(w * 100 / px);
      set_height(w * py / px);
      d.heightp.SetData(d.widthp.GetData());
    }
    changed = nullptr;
  }
  d.Close();
}

} // namespace quibo
