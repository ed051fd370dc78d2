// RichTextView: value, geometry, layout, painting and scrolling. The mouse, the selection
// and the clipboard are in rich_text_view_select.cpp.
#include "views/rich_text_view.h"

#include "formats/qtf_writer.h"
#include "platform/draw/draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/launch.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace quibo {

RichTextView::RichTextView() {
  background = SPaperColor();
  textcolor = Null;
  highlight = SYellow();
  // The y stays Null until the first Paint, so Scroll refreshes the whole view instead of moving
  // pixels that were never painted.
  scroll_origin = Point(0, Null);
  SetFrame(ViewFrame());
  AddFrame(sb);
  // Each scroll-bar line step is 100 dots; SetText rescales this step by the document's zoom.
  sb.SetLine(100);
  sb.WhenScroll = [this] { Scroll(); };
  // Tabbing passes the view by; a click gives it the focus.
  NoWantFocus();
  WhenLink = [](const String& link) { LaunchWebBrowser(link); };
}

RichTextView::~RichTextView() {
  // The bar leaves while the document is still here: its own destructor would lay this
  // view out again after the document's.
  sb.WhenScroll = nullptr;
  // Without this, the pending size-tracking callback could run after the view is gone.
  KillTimeCallback(kSizeTrackingTimer);
  RemoveFrame(sb);
}

RichTextView& RichTextView::HighlightLabel(std::function<bool(const String&)> accept) {
  // An empty function clears the filter; Paint copies the stored function into each PaintInfo.
  highlightlabel = accept ? std::make_shared<std::function<bool(const String&)>>(std::move(accept)) : nullptr;
  Refresh();
  return *this;
}

// ----- value -----

void RichTextView::SetData(const Value& v) { SetQTF(v.GetString(), Zoom(1, 1)); }

Value RichTextView::GetData() const {
  if (text.IsEmpty())
    return Value();
  return Value(RichTextToQtf(text, 255, QTF_DEFAULT));
}

void RichTextView::SetQTF(const String& qtf, Zoom z) { SetText(ParseQTF(qtf), z); }

void RichTextView::SetText(RichText t, Zoom z) {
  // A zoom such as 1/1 leaves the document untouched.
  if (z.m != z.d)
    t.ApplyZoom(z);
  // The scroll position and the selection are reset before the new text comes in, so no old
  // positions point into it.
  sb.Set(0);
  sell = selh = anchor = cursor = 0;
  text = std::move(t);
  UpdateLayout();
  SetModify();
  Refresh();
  highlightpos = -1;
  // For example, Zoom(3, 2) makes a line step of 150.
  sb.SetLine(z.Scale(100));
}

// ----- geometry -----

int RichTextView::GetUsableWidth() const {
  int w = GetSize().cx;
  // A hidden auto-hiding bar is counted as shown, so that the layout does not change
  // when it appears.
  if (sb.IsAutoHide() && !sb.IsVisible())
    w -= sb.GetBarSize();
  return std::max(w - margin.left - margin.right, 0);
}

Zoom RichTextView::GetEffectiveZoom() const {
  // If either part of the fixed zoom is non-zero, it wins. Otherwise the usable width is fitted to
  // cx: 496 usable pixels over 3968 dots gives 1/8 pixel per dot, and a width of 0 gives m == 0.
  if (zoom.m != 0 || zoom.d != 0)
    return zoom;
  return Zoom(GetUsableWidth(), cx);
}

int RichTextView::GetPageDots() const {
  // When fitting, the layout width is cx itself; under a fixed zoom it is the usable pixels
  // converted back to dots.
  if (zoom.m == 0 && zoom.d == 0)
    return cx;
  return std::max(zoom.Unscale(GetUsableWidth()), 0);
}

int RichTextView::GetCenterOffset() const {
  // Both the page and text_cy are in dots, so the offset is half the empty space below a short
  // text.
  if (!vcenter || text_cy >= sb.GetPage())
    return 0;
  return (sb.GetPage() - text_cy) / 2;
}

Rect RichTextView::PageRect() const { return Rect(0, 0, GetPageDots(), INT_MAX); }

Rect RichTextView::TextArea() const {
  Size sz = GetSize();
  return Rect(margin.left, margin.top, std::max(margin.left, sz.cx - margin.right),
              std::max(margin.top, sz.cy - margin.bottom));
}

int RichTextView::PixelsToDots(int pixels) const {
  // This is the inverse of the effective zoom: in fit mode 120 pixels at 496/3968 give 960 dots,
  // and a zero width gives 0 instead of dividing by zero.
  if (zoom.m != 0 || zoom.d != 0)
    return std::max(zoom.Unscale(pixels), 0);
  int w = GetUsableWidth();
  return w == 0 ? 0 : std::max(Zoom(cx, w).Scale(pixels), 0);
}

Point RichTextView::ViewToDots(Point p) const {
  Zoom z = GetEffectiveZoom();
  int x = p.x - margin.left;
  // The arithmetic is done in 64 bits and clamped to half the int range, so a large scroll plus
  // the centring and unscaling cannot overflow.
  int64_t y = int64_t(p.y) - margin.top + z.Scale(sb.Get());
  y = std::clamp<int64_t>(y, INT_MIN / 2, INT_MAX / 2);
  // At zoom 0 there is nothing to unscale by.
  if (z.m == 0)
    return Point(x, int(y) - GetCenterOffset());
  return Point(z.Unscale(x), z.Unscale(int(y)) - GetCenterOffset());
}

int RichTextView::DotsToViewY(int y) const {
  Zoom z = GetEffectiveZoom();
  int64_t v = int64_t(z.Scale(y + GetCenterOffset())) - z.Scale(sb.Get()) + margin.top;
  return int(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2));
}

int RichTextView::GetPointPos(Point p) const {
  if (GetEffectiveZoom().m == 0)
    return 0;
  Point d = ViewToDots(p);
  return text.GetPos(d.x, PagePos(0, d.y), PageRect());
}

// ----- layout -----

void RichTextView::UpdateLayout() {
  text_cy = text.GetHeight(PageRect()).y;
  // The page the bar shows is the view's height less the margins, converted to dots.
  int page = PixelsToDots(std::max(GetSize().cy - margin.top - margin.bottom, 0));
  sb.Set(sb.Get(), page, text_cy);
}

void RichTextView::UpdateAndRefresh() {
  UpdateLayout();
  Refresh();
}

void RichTextView::Layout() {
  // Every layout starts out of tracking. While the view is open and lazy, each resize turns
  // tracking on and sets the timer kSizeTrackingTimer, after which painting returns to normal.
  sizetracking = false;
  if (IsOpen() && lazy) {
    // While the user drags the window's edge, objects are painted as rectangles; the
    // real painting comes back when the size has held still for a moment.
    sizetracking = true;
    SetTimeCallback(
        kSizeTrackingDelay,
        [this] {
          sizetracking = false;
          Refresh();
        },
        kSizeTrackingTimer);
  }
  UpdateLayout();
  Refresh();
}

// ----- painting -----

void RichTextView::Paint(Draw& w) {
  Size sz = GetSize();
  // The background covers the whole control, margins included, before drawing is clipped to the
  // text area.
  w.DrawRect(0, 0, sz.cx, sz.cy, background);
  Rect area = TextArea();
  w.Clipoff(area);
  Zoom z = GetEffectiveZoom();
  int o = z.Scale(sb.Get());
  // Scroll later compares against this pixel offset to decide how far to move what is already
  // painted.
  scroll_origin = Point(0, o);
  if (z.m != 0) {
    PaintInfo pi;
    if (!hyperlinks)
      pi.hyperlink = Null;
    // Only a non-empty selection is handed to the painter.
    if (sell < selh) {
      pi.sell = sell;
      pi.selh = selh;
    }
    pi.indexentry = Null;
    pi.highlightpara = highlightpos;
    if (highlightlabel)
      pi.WhenHighlight = *highlightlabel;
    pi.highlight = highlight;
    pi.zoom = z;
    pi.coloroverride = textcolor;
    // The visible band in dots, from the scroll position down one text-area height, limits what is
    // painted.
    pi.top = PagePos(0, sb.Get());
    pi.bottom = PagePos(0, sb.Get() + PixelsToDots(area.Height()));
    pi.usecache = true;
    pi.sizetracking = sizetracking;
    pi.shrink_oversized_objects = clipobjects;
    pi.darktheme = IsDarkTheme();
    // Shifting up by o pixels brings the scrolled-to dot row to the top of the text area; the page
    // rectangle starts at the centring offset.
    w.Offset(0, -o);
    SimplePageDraw pw(w);
    text.Paint(pw, Rect(0, GetCenterOffset(), GetPageDots(), INT_MAX), pi);
    // This closes the Offset; the next End closes the Clipoff.
    w.End();
  }
  w.End();
}

// ----- scrolling -----

void RichTextView::Scroll() {
  int o = GetEffectiveZoom().Scale(sb.Get());
  // A transparent view cannot move its own pixels, so it is repainted. Otherwise the pixels are
  // shifted by the change: an origin of 200 moving to 250 shifts them by -50.
  if (IsNull(scroll_origin.y) || IsTransparent())
    Refresh();
  else
    ScrollView(TextArea(), 0, scroll_origin.y - o);
  scroll_origin = Point(0, o);
}

void RichTextView::MouseWheel(Point, int zdelta, dword) { sb.Wheel(zdelta, GetWheelLines()); }

bool RichTextView::Key(dword key, int) {
  if (key == K_CTRL_C || key == K_SHIFT_INSERT) {
    Copy();
    return true;
  }
  // Every other key goes to the scroll bar's vertical key handling.
  return sb.VertKey(key);
}

// ----- RichTextCtrl -----

RichTextCtrl::RichTextCtrl() {
  // SetData has already converted the document to pixels at the standard screen zoom, so it is
  // painted at 1:1.
  zoom = Zoom(1, 1);
  sb.Set(0);
  background = Null;
  // With a Null background the control is transparent, so scrolling repaints the whole control.
  Transparent();
  SetFrame(NullFrame());
  sb.AutoHide();
  UpdateLayout();
}

void RichTextCtrl::SetData(const Value& v) { SetQTF(v.GetString(), GetRichTextStdScreenZoom()); }

} // namespace quibo
