// The mouse: placing the cursor and extending the selection, selecting objects and resizing
// them by their handles, dragging table column borders and table edges, double and triple
// clicks, the wheel, the pointer's shape and the right press that opens the context menu.
#include "editor/object_size.h"
#include "editor/rich_edit.h"
#include "editor/core/text_edit.h"
#include "platform/gui/widgets/bar.h"
#include "platform/core/keys.h"
#include "platform/gui/rect_tracker.h"

#include <algorithm>
#include <numeric>

namespace quibo {

namespace {

// A table border is found this many pixels away from the pointer.
constexpr int kBorderTolerancePx = 4;
// A column keeps this many dots from its neighbouring borders while a border is dragged.
constexpr int kColumnGap = 12;
// A table dragged by its edges stays at least this wide (dots).
constexpr int kMinTableWidth = 120;
// The position record's code of an object.
constexpr int kObjectChar = -1;
// An object is resized to at least this many pixels.
constexpr Size kMinTrackSize(16, 16);

// v within [0, hi], hi itself never below 0.
int ClampMargin(int v, int hi) { return std::min(std::max(v, 0), std::max(hi, 0)); }

struct HandleShape {
  Cursor cursor;
  int edges;
};
HandleShape ShapeOfHandle(int handle) {
  switch (handle) {
    case 1: return {Cursor::SizeVert(), RectTracker::BOTTOM};
    case 2: return {Cursor::SizeHorz(), RectTracker::RIGHT};
    default: return {Cursor::SizeBottomRight(), RectTracker::RIGHT | RectTracker::BOTTOM};
  }
}

RichPara::FieldType* FieldTypeOf(const String& id) {
  if (id.empty())
    return nullptr;
  int i = RichPara::FieldTypeMap().Find(id);
  return i < 0 ? nullptr : RichPara::FieldTypeMap()[i];
}

} // namespace

int RichEdit::GetBorderTolerance() const {
  const int columncx = GetTextRect().Width();
  return columncx > 0 ? kBorderTolerancePx * view_.GetPageSize().cx / columncx : 0;
}

ColumnBorderPos RichEdit::GetBorderAt(Point p) const {
  PagePos pp;
  int x;
  GetTextPoint(p, pp, x);
  return core.Get().GetHotPos(x, pp, GetBorderTolerance(), GetPageRect());
}

void RichEdit::ResizeObject(int handle) {
  RichObject object = GetSelectedObject();
  if (IsNull(object.GetData()) || view_.GetPageSize().cx <= 0)
    return;
  const Rect view = GetTextRect();
  const double zoomfactor = double(view.Width()) / view_.GetPageSize().cx;
  if (zoomfactor <= 0)
    return;
  const Size sz = object.GetSize();
  const Rect frame = view_.GetObjectFrame();
  Rect start(frame.left, frame.top, 0, 0);
  start.right = start.left + SaturatedRound(sz.cx * zoomfactor);
  start.bottom = start.top + SaturatedRound(sz.cy * zoomfactor);
  const HandleShape shape = ShapeOfHandle(handle);
  RectTracker tracker(*this);
  tracker.MinSize(kMinTrackSize)
      .MaxSize(Size(SaturatedRound(view_.GetPageSize().cx * zoomfactor),
                    SaturatedRound(view_.GetPageSize().cy * zoomfactor)))
      .KeepRatio(object.IsKeepRatio())
      .SetCursorImage(shape.cursor)
      .Animation();
  const Rect r = tracker.Track(start, shape.edges);
  object.SetSize(ClampObjectSize(r.Width() / zoomfactor, r.Height() / zoomfactor));
  ReplaceObject(object);
}

void RichEdit::LeftDown(Point p, dword keyflags) {
  useraction = true;
  NextUndo();
  SetFocus();
  clickinselection = false;
  columndrag = GetBorderAt(p);
  if (columndrag.table > 0 && columndrag.column >= ColumnBorderPos::kRightEdge) {
    // The undo entry waits for the first move that changes the table, so that a click on a
    // border leaves the document alone.
    SetCapture();
    MoveSetColumn(core.Get().GetCellPos(columndrag.table, 0, std::max(columndrag.column, 0)).pos);
    return;
  }
  const int handle = GetObjectHandle(p);
  if (handle >= 0 && core.GetSelection().objectpos >= 0) {
    ResizeObject(handle);
    return;
  }
  const int c = GetMousePos(p);
  if (c < 0)
    return;
  if (core.GetSelection().Holds(c)) {
    clickinselection = true; // a drag from here moves the selection
    return;
  }
  MoveSetColumn(c, keyflags & K_SHIFT);
  dragpos = c;
  SetCapture();
  if (core.GetSelection().cursorpos.chr != kObjectChar)
    return;
  const Rect r = GetObjectRect(core.GetCursor());
  const Rect shown = r.Offseted(GetTextRect().left, -GetScrollPos());
  if (shown.Contains(p) && core.SelectObject(core.GetCursor())) {
    // No selection follows the pointer from a picture: dragging it moves it (LeftDrag).
    ReleaseCapture();
    view_.FrameSelectedObject();
    PlaceCaret();
    Refresh(shown);
  }
}

void RichEdit::LeftUp(Point p, dword) {
  useraction = true;
  NextUndo();
  const int c = GetMousePos(p);
  if (!HasCapture() && clickinselection && core.GetSelection().Holds(c)) {
    CollapseSelection();
    MoveSetColumn(c);
  }
  clickinselection = false;
}

void RichEdit::DragColumnBorder(Point p) {
  RichTable::Format fmt = core.Get().GetTableFormat(columndrag.table);
  const int col = columndrag.column;
  const int n = int(fmt.column.size());
  if (col >= n - 1)
    return;
  const int64 g = std::accumulate(fmt.column.begin(), fmt.column.end(), int64(0));
  const int64 h = std::accumulate(fmt.column.begin(), fmt.column.begin() + col, int64(0));
  const int64 o = int64(fmt.column[col]) + fmt.column[col + 1];
  const int64 left = columndrag.left, cx = columndrag.cx;
  if (g <= 0 || cx <= 0)
    return;
  const int64 lo = left + cx * h / g + kColumnGap;
  const int64 hi = left + cx * (h + o) / g - kColumnGap;
  if (lo >= hi)
    return;
  const int64 x = std::clamp<int64>(int64(GetSnapDotX(p.x)) - columndrag.delta, lo, hi);
  fmt.column[col] = int((x - left) * g / cx - h);
  fmt.column[col + 1] = int(o - fmt.column[col]);
  core.DragTableFormat(columndrag.table, fmt);
}

void RichEdit::DragTableEdge(Point p) {
  RichTable::Format fmt = core.Get().GetTableFormat(columndrag.table);
  const int textcx = columndrag.textcx;
  const int x = GetSnapDotX(p.x);
  if (columndrag.column == ColumnBorderPos::kLeftEdge) {
    fmt.rm = ClampMargin(fmt.rm, textcx - fmt.lm - kMinTableWidth);
    fmt.lm = ClampMargin(x - columndrag.textleft, textcx - fmt.rm - kMinTableWidth);
  } else {
    fmt.lm = ClampMargin(fmt.lm, textcx - fmt.rm - kMinTableWidth);
    fmt.rm = ClampMargin(columndrag.textleft + textcx - x, textcx - fmt.lm - kMinTableWidth);
  }
  core.DragTableFormat(columndrag.table, fmt);
}

void RichEdit::MouseMove(Point p, dword keyflags) {
  useraction = true;
  if (!(keyflags & K_MOUSELEFT) || !HasCapture())
    return;
  if (columndrag.table > 0 && columndrag.column >= 0) {
    DragColumnBorder(p);
    return;
  }
  if (columndrag.table > 0 && columndrag.column >= ColumnBorderPos::kRightEdge) {
    DragTableEdge(p);
    return;
  }
  const PagePos pp = GetPageY(SaturatedAdd(GetScrollPos(), p.y));
  const PagePos end = core.Get().GetHeight(GetPageRect());
  const int target = end < pp ? core.Get().GetLength() + 1 : GetNearestPos(GetDotX(p.x), pp);
  if (target != dragpos) {
    // The first real move turns the press into a selection; a wobble inside the pressed
    // character selects nothing.
    dragpos = -1;
    MoveSetColumn(target, true);
  }
}

void RichEdit::LeftRepeat(Point p, dword keyflags) {
  // A border drag is one undo step however long the button rests, and it scrolls nothing.
  if (HasCapture() && columndrag.table > 0 && columndrag.column >= ColumnBorderPos::kRightEdge)
    return;
  NextUndo();
  if (!(keyflags & K_MOUSELEFT) || !HasCapture())
    return;
  if (p.y < 0)
    MoveVertical(-1, true);
  if (p.y > GetSize().cy)
    MoveVertical(1, true);
}

void RichEdit::ReplaceField(int pos, const String& id, const String& param) {
  RichText::FormatInfo fi = core.Get().GetFormatInfo(pos, 1);
  Remove(pos, 1, false);
  RichPara para;
  para.format = fi;
  para.AppendField(id, param, fi);
  Insert(pos, MakeParagraphDoc(core.Get(), para, 1), false);
  Finish();
  UpdateFormatInfo();
}

void RichEdit::LeftDouble(Point p, dword) {
  NextUndo();
  const int c = GetMousePos(p);
  if (c < 0)
    return;
  if (c == core.GetSelection().objectpos) {
    RichObject object = GetSelectedObject();
    if (IsNull(object.GetData()))
      return;
    RichObject edited = object;
    object.GetType().DefaultAction(edited, nullptr);
    if (edited.GetSerialId() != object.GetSerialId())
      ReplaceObject(edited);
    return;
  }
  if (RichPara::FieldType* type = FieldTypeOf(core.GetSelection().cursorpos.field)) {
    String param = core.GetSelection().cursorpos.fieldparam;
    const String id = core.GetSelection().cursorpos.field;
    type->DefaultAction(&param);
    ReplaceField(core.GetCursor(), id, param);
    return;
  }
  int64 l, h;
  if (GetWordSelection(c, l, h)) {
    find_.ForgetMatch();
    MoveSetColumn(int(l));
    MoveSetColumn(int(h), true);
  }
}

void RichEdit::LeftTriple(Point p, dword) {
  NextUndo();
  const int c = GetMousePos(p);
  if (c < 0 || c == core.GetSelection().objectpos)
    return;
  const RichPos rp = core.Get().GetRichPos(c);
  find_.ForgetMatch();
  MoveSetColumn(c - rp.pos_in_para);
  MoveSetColumn(c - rp.pos_in_para + rp.para_len + 1, true);
}

void RichEdit::RightDown(Point p, dword keyflags) {
  useraction = true;
  NextUndo();
  const Rect oldcaret = GetCaretRect();
  if (!IsSelection()) {
    LeftDown(p, keyflags);
    // No left release follows this press: a border press must not keep the capture.
    if (HasCapture())
      ReleaseCapture();
  }
  RunContextMenu(oldcaret, nullptr);
}

void RichEdit::ContextMenuKey() {
  useraction = true;
  NextUndo();
  // Below the caret (the selection's moving end), kept within the view when scrolled away.
  const Rect view(GetSize());
  Rect r = CaretToView(core.GetCursorCaret());
  r.top = std::clamp(r.top, 0, std::max(view.bottom - 1, 0));
  r.bottom = std::clamp(r.bottom, r.top + 1, std::max(view.bottom, r.top + 1));
  r.left = std::clamp(r.left, 0, std::max(view.right - 1, 0));
  r.right = r.left + 1;
  const Rect at = r.Offseted(GetScreenView().TopLeft());
  RunContextMenu(GetCaretRect(), &at);
}

void RichEdit::RunContextMenu(const Rect& oldcaret, const Rect* at) {
  MenuBar menu;
  barobject.Clear();
  barparam.clear();
  int fieldpos = -1;
  String fieldid, fieldparam;
  RichObject kept;
  if (!IsSelection()) {
    if (core.GetSelection().objectpos >= 0) {
      barobject = GetSelectedObject();
      kept = barobject;
    } else {
      const RichPos rp = core.GetSelection().cursorpos;
      barparam = rp.fieldparam;
      if (FieldTypeOf(rp.field)) {
        fieldid = rp.field;
        fieldparam = barparam;
        fieldpos = core.GetCursor();
      }
    }
  }
  if (OnContextMenu)
    OnContextMenu(menu);
  Refresh(oldcaret);
  Refresh(GetCaretRect());
  view_.SetMenuOpen(true);
  if (at)
    menu.ExecuteAt(*at);
  else
    menu.Execute();
  view_.SetMenuOpen(false);
  Refresh(GetCaretRect());
  if (!IsNull(barobject.GetData()) && !IsNull(kept.GetData()) &&
      barobject.GetSerialId() != kept.GetSerialId())
    ReplaceObject(barobject);
  if (fieldpos >= 0 && barparam != fieldparam)
    ReplaceField(fieldpos, fieldid, barparam);
  barobject.Clear();
  barparam.clear();
}

void RichEdit::MouseWheel(Point, int zdelta, dword keyflags) {
  if (keyflags == K_CTRL)
    ZoomView(zdelta > 0 ? 1 : zdelta < 0 ? -1 : 0);
  else
    view_.ScrollWheel(zdelta);
}

Cursor RichEdit::CursorImage(Point p, dword) {
  if (core.GetSelection().tablesel)
    return Cursor::Arrow();
  const int handle = GetObjectHandle(p);
  if (handle >= 0)
    return ShapeOfHandle(handle).cursor;
  const int c = GetMousePos(p);
  if (c >= 0 && core.Get().GetRichPos(c).chr == kObjectChar)
    return Cursor::Arrow();
  if (HasCapture() && columndrag.table > 0 && columndrag.column >= ColumnBorderPos::kRightEdge)
    return Cursor::SizeHorz();
  const ColumnBorderPos hot = GetBorderAt(p);
  if (hot.table > 0 && hot.column >= ColumnBorderPos::kRightEdge)
    return Cursor::SizeHorz();
  if (core.GetSelection().Holds(c) && !HasCapture())
    return Cursor::Arrow();
  return Cursor::IBeam();
}

void RichEdit::CancelMode() {
  columndrag.table = 0;
  view_.ShowDropMarker(Null);
  clickinselection = false;
}

} // namespace quibo
