#include "platform/gui/rect_tracker.h"

#include "platform/draw/draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/input.h"
#include "platform/gui/dialog_hooks.h"
#include "platform/gui/timer.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace quibo {

namespace {

constexpr int kDashLength = 4;
RectTracker* running_tracker = nullptr;

int Round(double v) { return static_cast<int>(std::lround(v)); }

} // namespace

// The event handler that runs while a tracker tracks: pointer moves, the release and Escape
// go to the tracker, every other event to GTK. The pointer is taken from each event, not
// asked of the server: on a busy machine it has moved on by the time an event is handled.
struct TrackerLoop {
  RectTracker* tracker;
  Point pointer0;
  bool done = false;

  static Point At(double x_root, double y_root) { return Point(Round(x_root), Round(y_root)); }

  // Where the press that starts the tracking was made.
  static Point PressPoint() {
    GdkEvent* e = gtk_get_current_event();
    Point p = e && e->type == GDK_BUTTON_PRESS ? At(e->button.x_root, e->button.y_root) : Ctrl::GetMousePos();
    if (e)
      gdk_event_free(e);
    return p;
  }

  static void Handle(GdkEvent* e, gpointer data) {
    auto* loop = static_cast<TrackerLoop*>(data);
    switch (e->type) {
      case GDK_MOTION_NOTIFY:
        loop->tracker->Move(At(e->motion.x_root, e->motion.y_root) - loop->pointer0);
        return;
      case GDK_BUTTON_RELEASE:
        if (e->button.button == 1) {
          loop->tracker->Move(At(e->button.x_root, e->button.y_root) - loop->pointer0);
          loop->done = true;
        }
        return;
      case GDK_BUTTON_PRESS: return;
      case GDK_KEY_PRESS:
        if (e->key.keyval == GDK_KEY_Escape) {
          loop->tracker->rect_ = loop->tracker->start_;
          loop->done = true;
        }
        return;
      case GDK_GRAB_BROKEN: loop->done = true; break;
      default: break;
    }
    gtk_main_do_event(e);
  }
};

RectTracker::~RectTracker() {
  KillTimeCallbacks(this);
  if (running_tracker == this)
    running_tracker = nullptr;
}

Rect RectTracker::Compute(const Rect& start, int edges, Point delta) const {
  Size s = start.GetSize();
  bool right = edges & RIGHT, bottom = edges & BOTTOM;
  double cx = s.cx + (right ? delta.x : 0);
  double cy = s.cy + (bottom ? delta.y : 0);
  auto limit = [](double v, int lo, int hi) {
    v = std::max<double>(v, lo);
    return hi > 0 ? std::min<double>(v, hi) : v;
  };
  if (keep_ratio_ && s.cx > 0 && s.cy > 0) {
    // One factor for both sides: the larger change of the edges that follow.
    double fx = cx / s.cx, fy = cy / s.cy;
    double f = right && bottom ? std::max(fx, fy) : right ? fx : fy;
    f = std::max({f, double(min_.cx) / s.cx, double(min_.cy) / s.cy});
    if (max_.cx > 0)
      f = std::min(f, double(max_.cx) / s.cx);
    if (max_.cy > 0)
      f = std::min(f, double(max_.cy) / s.cy);
    cx = s.cx * f;
    cy = s.cy * f;
  } else {
    cx = limit(cx, min_.cx, max_.cx);
    cy = limit(cy, min_.cy, max_.cy);
  }
  return RectC(start.left, start.top, Round(cx), Round(cy));
}

void RectTracker::Move(Point delta) {
  Rect r = Compute(start_, edges_, delta);
  if (r == rect_)
    return;
  master_.Refresh(OutlineArea());
  rect_ = r;
  master_.Refresh(OutlineArea());
}

void RectTracker::Animate() {
  phase_ = (phase_ + 1) % (2 * kDashLength);
  master_.Refresh(OutlineArea());
  SetTimeCallback(animation_, [this] { Animate(); }, {this, 0});
}

Rect RectTracker::Track(const Rect& start, int edges) {
  start_ = rect_ = start;
  edges_ = edges;
  // A mouse mode of another control ends here.
  if (Ctrl* c = Ctrl::GetCaptureCtrl(); c && c != &master_)
    CancelMouseMode();
  if (const RectTrackerHook& hook = GetRectTrackerHook())
    return rect_ = hook(RectTrackerCall{&master_, start, min_, max_, keep_ratio_, edges, cursor_});
  GtkWidget* area = master_.GetArea();
  GdkWindow* gw = area ? gtk_widget_get_window(area) : nullptr;
  if (!gw)
    return start;
  GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gw), cursor_.GetName());
  gdk_window_set_cursor(gw, cursor);
  running_tracker = this;
  master_.Refresh(OutlineArea());
  SetTimeCallback(animation_, [this] { Animate(); }, {this, 0});
  TrackerLoop loop{this, TrackerLoop::PressPoint()};
  gdk_event_handler_set(TrackerLoop::Handle, &loop, nullptr);
  RunEventLoop([&] { return loop.done; });
  gdk_event_handler_set([](GdkEvent* e, gpointer) { gtk_main_do_event(e); }, nullptr, nullptr);
  running_tracker = nullptr;
  KillTimeCallback({this, 0});
  master_.Refresh(OutlineArea());
  gdk_window_set_cursor(gw, nullptr);
  if (cursor)
    g_object_unref(cursor);
  // The release went to the tracker: the button is up, no capture is left.
  ForgetMouseButtons();
  return rect_;
}

void RectTracker::PaintOver(Ctrl& c, Draw& w) {
  RectTracker* t = running_tracker;
  if (!t || &t->master_ != &c)
    return;
  Rect r = t->rect_;
  // Dashes of alternating black and white, shifted by the phase along the outline.
  auto dashes = [&](int x0, int y0, int length, bool horizontal) {
    for (int i = -t->phase_; i < length; i += kDashLength) {
      int a = std::max(i, 0), b = std::min(i + kDashLength, length);
      if (a >= b)
        continue;
      Color color = ((i + t->phase_) / kDashLength) % 2 ? White() : Black();
      if (horizontal)
        w.DrawRect(x0 + a, y0, b - a, 1, color);
      else
        w.DrawRect(x0, y0 + a, 1, b - a, color);
    }
  };
  dashes(r.left, r.top, r.Width(), true);
  dashes(r.left, r.bottom - 1, r.Width(), true);
  dashes(r.left, r.top, r.Height(), false);
  dashes(r.right - 1, r.top, r.Height(), false);
}

} // namespace quibo
