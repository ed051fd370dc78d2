// Ctrl: the base of quibo's controls.
//
// A painted control (the editor, the ruler, the read-only views) lies over a GtkDrawingArea
// and gets the virtual handlers below; a control that wraps a real GTK widget (buttons,
// edit fields, lists) derives from Ctrl too, so that dialogs place, find and read all of
// them alike. Each control has a box (a GTK container of our own) that holds its frames
// (a view edge, a scroll bar, a ruler, spin buttons), its drawing area or wrapped widget,
// which takes the view, and its child controls; the box places children by their anchored
// positions (LeftPos, HSizePos, ...).
//
// Coordinates given to handlers are pixels of the view: the area inside the frames, with
// (0, 0) at its top left. This header includes no GTK header, so that code above the
// platform can hold controls without depending on GTK.
#pragma once

#include "platform/core/text.h"
#include "platform/core/value.h"
#include "platform/gui/cursor.h"
#include "platform/draw/font.h"
#include "platform/draw/geometry.h"
#include "platform/draw/image.h"
#include "platform/core/keys.h"
#include "platform/gui/paste_clip.h"

#include <functional>
#include <memory>
#include <vector>

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo cairo_t;

namespace quibo {

class Ctrl;
class Draw;
class TopWindow;

// A frame takes a border of a control's rectangle: the view edge, a scroll bar, a ruler.
// Frames are laid out in order, the first outermost.
class CtrlFrame {
 public:
  virtual ~CtrlFrame() = default;
  // Takes the frame's part of r (shrinking it); a frame with a control places it with
  // Ctrl::SetFrameRect.
  virtual void FrameLayout(Rect& r) = 0;
  // Paints the frame's border; r is the rectangle the frame got in FrameLayout.
  virtual void FramePaint(cairo_t* cr, const Rect& r) {}
  // Adds to a minimal size what the frame needs.
  virtual void FrameAddSize(Size& sz) {}
  // The control that the frame places, if any.
  virtual Ctrl* GetFrameCtrl() { return nullptr; }
};

// The frame that takes nothing.
class NullFrameClass : public CtrlFrame {
 public:
  void FrameLayout(Rect&) override {}
};
CtrlFrame& NullFrame();

// The sunken edge around a view, drawn by the GTK theme.
class ViewFrameClass : public CtrlFrame {
 public:
  void FrameLayout(Rect& r) override;
  void FramePaint(cairo_t* cr, const Rect& r) override;
  void FrameAddSize(Size& sz) override;
};
CtrlFrame& ViewFrame();

// A one-pixel line along the top edge (between a window's menu bar and tool bar).
class SeparatorFrameClass : public CtrlFrame {
 public:
  void FrameLayout(Rect& r) override;
  void FramePaint(cairo_t* cr, const Rect& r) override;
  void FrameAddSize(Size& sz) override;
};
CtrlFrame& SeparatorFrame();

// How a child is anchored in its parent's view, per axis.
struct LogPos {
  enum Align { LEFT, RIGHT, SIZE, CENTER };
  struct Axis {
    Align align = SIZE;
    int a = 0; // LEFT: offset from the left edge; RIGHT: from the right; SIZE: left offset; CENTER: delta
    int b = 0; // LEFT, RIGHT, CENTER: size; SIZE: right offset
  };
  Axis x, y;
};

class Ctrl {
 public:
  Ctrl();
  virtual ~Ctrl();
  Ctrl(const Ctrl&) = delete;
  Ctrl& operator=(const Ctrl&) = delete;

  // ----- value (a value control shows Null as empty) -----
  virtual void SetData(const Value& v);
  virtual Value GetData() const;

  // ----- handlers of painted controls (default: nothing, keys unused) -----
  virtual void Paint(Draw& w);
  virtual void LeftDown(Point p, dword keyflags);
  // The second press of a double click comes here only, not also to LeftDown.
  virtual void LeftDouble(Point p, dword keyflags);
  virtual void LeftTriple(Point p, dword keyflags);
  // Repeatedly while the left button is held (after a short delay).
  virtual void LeftRepeat(Point p, dword keyflags);
  // Once, when the pointer moved beyond the drag threshold with the left button held; p is
  // where the button was pressed.
  virtual void LeftDrag(Point p, dword keyflags);
  virtual void LeftUp(Point p, dword keyflags);
  virtual void RightDown(Point p, dword keyflags);
  virtual void RightUp(Point p, dword keyflags);
  virtual void MiddleDown(Point p, dword keyflags);
  virtual void MiddleUp(Point p, dword keyflags);
  virtual void MouseMove(Point p, dword keyflags);
  virtual void MouseEnter(Point p, dword keyflags);
  virtual void MouseLeave();
  // zdelta: 120 per wheel step, positive away from the user.
  virtual void MouseWheel(Point p, int zdelta, dword keyflags);
  virtual Cursor CursorImage(Point p, dword keyflags);
  // The platform ends a mouse mode (capture lost, window closed).
  virtual void CancelMode();
  // A key press (see keys.h); true when used. Unused keys go to the parent.
  virtual bool Key(dword key, int count);
  virtual void GotFocus();
  virtual void LostFocus();
  // The view's size changed (and once when the control is first placed).
  virtual void Layout();
  // Data of the X11 primary selection in a format, when this control offered it.
  virtual String GetSelectionData(const String& format) const;
  // Drag and drop: data dragged over the view (clip.IsQuery(): accept to show that a drop is
  // possible) and dropped (clip.IsPaste()); set the clip's action to DND_COPY when a moved
  // text must not be removed by its source.
  virtual void DragAndDrop(Point p, PasteClip& clip);
  // Repeatedly while a drag hovers over the view (for scrolling toward the pointer).
  virtual void DragRepeat(Point p);
  virtual void DragLeave();
  // Input method: where the composition is shown (view coordinates).
  virtual Point GetPreedit();
  // Input method: the font of the composition (pixels).
  virtual Font GetPreeditFont();
  // The caret in view coordinates, Null for none. The platform asks after every event and
  // timer, repaints the old and the new place and draws it, blinking, over Paint while the
  // control has the focus and its window is active.
  virtual Rect GetCaret() const;
  // A key that no focused control used, offered to every control of the window (buttons
  // take Enter and Escape, bars their accelerators); true when used. The default asks the
  // children and the frames' controls.
  virtual bool HotKey(dword key);
  // The acceptance check of dialogs (OK): false keeps the dialog open.
  virtual bool Accept();
  // A dialog was cancelled.
  virtual void Reject();

  // ----- children and placement -----
  void Add(Ctrl& child);
  Ctrl& operator<<(Ctrl& child) {
    Add(child);
    return *this;
  }
  void RemoveChild(Ctrl& child);
  void Remove(); // from the parent
  Ctrl* GetParent() const { return parent_; }
  const std::vector<Ctrl*>& GetChildren() const { return children_; }
  TopWindow* GetTopWindow() const;
  // Finds a control of this subtree by its layout id (this one included).
  Ctrl* FindById(const String& id);
  // The same, only when the control found is a T.
  template <class T>
  T* FindById(const String& id) {
    return dynamic_cast<T*>(FindById(id));
  }

  Ctrl& SetPos(const LogPos& pos);
  const LogPos& GetPos() const { return pos_; }
  Ctrl& LeftPos(int a, int size);
  Ctrl& RightPos(int a, int size);
  Ctrl& TopPos(int a, int size);
  Ctrl& BottomPos(int a, int size);
  Ctrl& HSizePos(int left = 0, int right = 0);
  Ctrl& VSizePos(int top = 0, int bottom = 0);
  Ctrl& SizePos() { return HSizePos().VSizePos(); }
  // The same in layout units of dialogs (scaled by the GUI font zoom, Zx and Zy).
  Ctrl& LeftPosZ(int a, int size);
  Ctrl& RightPosZ(int a, int size);
  Ctrl& TopPosZ(int a, int size);
  Ctrl& BottomPosZ(int a, int size);
  Ctrl& HSizePosZ(int left = 0, int right = 0);
  Ctrl& VSizePosZ(int top = 0, int bottom = 0);
  Ctrl& HCenterPos(int size, int delta = 0);
  Ctrl& VCenterPos(int size, int delta = 0);
  Ctrl& SetRect(const Rect& r) { return LeftPos(r.left, r.Width()).TopPos(r.top, r.Height()); }
  Ctrl& SetRect(int x, int y, int cx, int cy) { return SetRect(Rect(x, y, x + cx, y + cy)); }
  // The rectangle in the parent's view, as placed by the last layout.
  Rect GetRect() const { return rect_; }
  // Size of the view (inside the frames).
  Size GetSize() const { return view_.GetSize(); }
  // The view inside the control's rectangle (frames excluded).
  Rect GetView() const { return view_; }
  // Computes a child's rectangle in a view of the given size from its anchors.
  static Rect ComputeRect(const LogPos& pos, Size view);
  // Sets the size of the control's box as if the window had laid it out; for controls that
  // are not in a shown window (tests, off-screen painting).
  void SetOffscreenSize(Size sz);
  // The smallest size the control asks for (frames included).
  virtual Size GetMinSize() const;

  // ----- frames -----
  // A frame control held as a member of its owner is destroyed after the owner's own
  // destructor has run, and leaving lays the owner out again; an owner whose Layout reads
  // other members removes such a frame in its destructor (RemoveFrame).
  Ctrl& SetFrame(CtrlFrame& frame) { return SetFrame(0, frame); }
  Ctrl& SetFrame(int i, CtrlFrame& frame);
  Ctrl& AddFrame(CtrlFrame& frame);
  Ctrl& InsertFrame(int i, CtrlFrame& frame);
  void RemoveFrame(CtrlFrame& frame);
  int GetFrameCount() const { return static_cast<int>(frames_.size()); }
  CtrlFrame& GetFrame(int i) const { return *frames_[i]; }
  // A frame's control: its place in the owner's box.
  void SetFrameRect(const Rect& r) { frame_rect_ = r; }
  Rect GetFrameRect() const { return frame_rect_; }
  Ctrl* GetFrameOwner() const { return frame_owner_; }
  // Recomputes frames and children (after a frame changed its mind, e.g. a scroll bar hid).
  void RefreshLayout();

  // ----- painting -----
  void Refresh();
  void Refresh(const Rect& r);
  // Scrolls the pixels of r by (dx, dy); may simply repaint r.
  void ScrollView(const Rect& r, int dx, int dy);
  // Paints the pending areas now.
  void Sync();
  Ctrl& Transparent(bool b = true) {
    transparent_ = b;
    return *this;
  }
  bool IsTransparent() const { return transparent_; }
  // Paint, then what the platform draws over it (the caret, the input method's text, a
  // tracked rectangle), as the screen shows the view; for painting into an image.
  void PaintView(Draw& w);
  // Number of Paint calls so far (tests check that refreshes reach the screen).
  int GetPaintCount() const { return paint_count_; }

  // ----- state -----
  Ctrl& Show(bool b = true);
  Ctrl& Hide() { return Show(false); }
  bool IsShown() const { return shown_; }
  Ctrl& Enable(bool b = true);
  Ctrl& Disable() { return Enable(false); }
  bool IsEnabled() const { return enabled_; }
  bool IsOpen() const; // placed in an open window
  Ctrl& WantFocus(bool b = true);
  Ctrl& NoWantFocus() { return WantFocus(false); }
  bool IsWantFocus() const { return want_focus_; }
  // The layout id: the control's name in dialogs, set as its GTK widget name too.
  Ctrl& LayoutId(const String& id);
  const String& GetLayoutId() const { return layout_id_; }
  Ctrl& Tip(const String& text);
  // Whether the user may change the control's value (default true).
  Ctrl& SetEditable(bool b = true);
  Ctrl& SetReadOnly() { return SetEditable(false); }
  bool IsEditable() const { return editable_; }

  // ----- focus and capture -----
  bool SetFocus();
  bool HasFocus() const { return focus_ctrl == this; }
  static Ctrl* GetFocusCtrl() { return focus_ctrl; }
  bool SetCapture();
  bool ReleaseCapture();
  bool HasCapture() const { return capture_ctrl == this; }
  static Ctrl* GetCaptureCtrl() { return capture_ctrl; }
  // Ends any composition of the input method.
  void CancelPreedit();

  // ----- drag and drop out of this control -----
  // Drags this control's data away in the formats (';'-separated; the data comes from
  // GetSelectionData) with `sample` under the pointer; call from LeftDrag. Returns the
  // action the target took (DND_COPY, DND_MOVE) or DND_NONE.
  int DoDragAndDrop(const String& formats, const Image& sample, int actions = DND_COPY | DND_MOVE);
  // The control whose drag is running, if any.
  static Ctrl* GetDragAndDropSource() { return drag_source; }

  // ----- timers (keyed by this control and an id; setting an id again replaces it) -----
  void SetTimeCallback(int delay_ms, std::function<void()> fn, int id = 0);
  void KillTimeCallback(int id = 0);
  bool ExistsTimeCallback(int id = 0) const;

  // ----- action and modification -----
  // Fires on user input only; setting a value from the program never fires it.
  std::function<void()> WhenAction;
  void Action() {
    if (WhenAction)
      WhenAction();
  }
  void SetModify() { modified_ = true; }
  void ClearModify() { modified_ = false; }
  bool IsModified() const { return modified_; }
  // This control or any control inside it (children and frames) was modified.
  bool IsModifiedDeep() const;
  void ClearModifyDeep();
  // The update hook: runs after a modification by the user, before the action.
  virtual void Updated();
  std::function<void()> WhenUpdate;
  void Update() {
    Updated();
    if (WhenUpdate)
      WhenUpdate();
  }
  // The change sequence of user input: set modified, the update hook, then the action.
  void UpdateAction() {
    SetModify();
    Update();
    Action();
  }

  // ----- pointer and screen -----
  // The left button is held (as the control's input saw it).
  static bool GetMouseLeft();
  // The pointer in screen coordinates.
  static Point GetMousePos();
  // The control's rectangle and its view in screen coordinates.
  Rect GetScreenRect() const;
  Rect GetScreenView() const;

  // ----- X11 primary selection -----
  // Offers this control's selection in the given formats (';'-separated); the data is asked
  // for through GetSelectionData when another program pastes.
  void SetSelectionSource(const String& formats);

  // The wrapped GTK widget of a control over one (the entry, the button); the box otherwise.
  GtkWidget* GetWidget() const { return native_ ? native_ : widget_; }
  // The GTK widget that a parent places: the control's box, with its frames and children.
  GtkWidget* GetBox() const { return widget_; }
  // The drawing area of a painted control (null for wrappers and windows).
  GtkWidget* GetArea() const { return area_; }
  // The control whose drawing area or widget this is.
  static Ctrl* FromWidget(GtkWidget* w);

 protected:
  // The editable state changed (controls over GTK widgets pass it on).
  virtual void EditableChanged() {}

  enum Kind { PAINTED, WINDOW_BOX, WRAPPER };
  // WINDOW_BOX: a box without drawing area (windows); WRAPPER: the box holds `native`, which
  // takes the view as a painted control's drawing area does.
  Ctrl(Kind kind, GtkWidget* native);

 private:
  friend class TopWindow;
  friend struct CtrlEvents;
  friend struct CtrlBoxAccess;

  void Init(Kind kind, GtkWidget* native);
  void AttachFrame(CtrlFrame& frame);
  void DetachFrame(CtrlFrame& frame);
  void BoxAllocate(int x, int y, int cx, int cy); // from the box's size allocation
  void BoxDraw(cairo_t* cr);
  void AreaDraw(cairo_t* cr);
  void OffscreenPlace(const Rect& r);
  static void ChangeFocus(Ctrl* c);

  GtkWidget* widget_ = nullptr; // the box
  GtkWidget* area_ = nullptr;
  GtkWidget* native_ = nullptr; // the wrapped widget
  Kind kind_ = PAINTED;
  Ctrl* parent_ = nullptr;
  Ctrl* frame_owner_ = nullptr;
  std::vector<Ctrl*> children_;
  std::vector<CtrlFrame*> frames_;
  std::vector<Rect> frame_rects_;
  LogPos pos_;
  Rect rect_;
  Rect view_;
  Rect frame_rect_;
  CtrlFrame* frame_self_ = nullptr; // this control as the frame its owner holds
  Rect box_alloc_;                  // the box's last allocation
  bool offscreen_ = false;          // laid out by SetOffscreenSize, not by GTK
  bool in_allocate_ = false;
  bool relayout_again_ = false;
  Size laid_out_size_{-1, -1};
  String layout_id_;
  bool shown_ = true;
  bool enabled_ = true;
  bool want_focus_ = false;
  bool transparent_ = false;
  bool modified_ = false;
  bool editable_ = true;
  int paint_count_ = 0;

  static Ctrl* focus_ctrl;
  static Ctrl* capture_ctrl;
  static Ctrl* drag_source;
};

// How far a view scrolls while a drag hovers at p (view coordinates, for DragRepeat): in
// the band of kDragScrollBand pixels along the top edge, minus the depth into it; along
// the bottom edge, plus the depth; at most max either way; 0 elsewhere.
inline constexpr int kDragScrollBand = 16;
int GetDragScroll(const Ctrl& ctrl, Point p, int max);

} // namespace quibo
