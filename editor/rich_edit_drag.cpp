// Drag and drop: the selection dragged out of the editor (a move removes it), offers
// dropped into it (a move inside the editor leaves the text once), the drop marker, the
// automatic scroll near the view's edges, and the middle-button paste of the X selection.
#include "editor/rich_edit.h"
#include "platform/draw/image_draw.h"
#include "platform/draw/image_ops.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/paste_clip.h"

#include <algorithm>

namespace quibo {

namespace {

// The drag preview shows the selection at this fraction of its size.
constexpr Zoom kDragPreviewZoom(1, 8);
constexpr int kDragPreviewTextWidth = 128;
// The drop marker is this many pixels wide around the caret's x.
constexpr int kDropMarkerHalfWidth = 1;

} // namespace

bool RichEdit::IsDragSource() const { return GetDragAndDropSource() == this; }

void RichEdit::LeftDrag(Point p, dword) {
  const int a = GetMousePos(p);
  if (HasCapture())
    return;
  if (core.GetSelection().objectpos >= 0 && !IsSelection() &&
      GetObjectRect(core.GetSelection().objectpos)
          .Offseted(GetTextRect().left, -GetScrollPos())
          .Contains(p)) {
    // A picture pressed and dragged goes as the one character it is, as selected text does.
    const int pos = core.GetSelection().objectpos;
    MoveSetColumn(pos);
    MoveSetColumn(pos + 1, true);
  } else {
    if (!core.GetSelection().Holds(a))
      return;
  }
  RichText preview = GetSelectionText(kDragPreviewChars);
  preview.ApplyZoom(kDragPreviewZoom);
  ImageDraw iw(kDragPreviewSize);
  iw.DrawRect(Rect(kDragPreviewSize), White());
  preview.Paint(iw, 0, 0, kDragPreviewTextWidth);
  Image sample = MakeColorTransparent(iw.GetImage(), White());
  NextUndo();
  const int action = DoDragAndDrop(kSelectionFormats, sample, DND_COPY | DND_MOVE);
  if (action == DND_MOVE && IsEditable()) {
    NextUndo(); // the removal is a step of its own, whatever ran while the drag lasted
    RemoveSelection(false);
    Action();
  }
}

void RichEdit::DragAndDrop(Point p, PasteClip& clip) {
  int a = GetMousePos(p);
  RichText doc;
  String format;
  if (a >= 0 && AcceptClip(clip, doc, format)) {
    NextUndo();
    // Taking the text away and putting it in is one step for Undo.
    const OneUndoStep step(*this);
    const int scroll = GetScrollPos();
    const int lo = core.GetSelection().Low(), hi = core.GetSelection().High();
    if (core.GetSelection().Holds(a)) {
      // Dropped onto the selection itself: it is replaced by what was dropped.
      if (IsEditable())
        RemoveSelection(false);
      if (IsDragSource())
        clip.SetAction(DND_COPY); // the source must not remove the text again
      a = lo;
    }
    if (IsSelection() && clip.GetAction() == DND_MOVE && IsDragSource()) {
      // A move inside the editor: the text leaves here, and the source keeps its hands off.
      if (IsEditable())
        RemoveSelection(false);
      clip.SetAction(DND_COPY);
      if (a > lo)
        a -= hi - lo;
    }
    MoveSetColumn(a);
    doc.Normalize();
    const int len = doc.GetLength();
    PasteInsert(std::move(doc), format);
    view_.ScrollTo(scroll);
    find_.ForgetMatch();
    MoveSetColumn(a);
    MoveSetColumn(a + len, true);
    SetFocus();
    Action();
    return;
  }
  Rect marker = Null;
  if (a >= 0 && clip.IsAccepted() && a < core.Get().GetLength()) {
    Rect c = CaretToView(core.Get().GetCaret(a, GetPageRect()));
    const int x = c.left;
    marker =
        Rect(x - kDropMarkerHalfWidth, c.top, x + kDropMarkerHalfWidth, c.bottom).Offseted(0, GetScrollPos());
  }
  view_.ShowDropMarker(marker);
}

void RichEdit::DragRepeat(Point p) {
  if (int d = GetDragScroll(*this, p, kDragScrollMax))
    view_.ScrollTo(GetScrollPos() + d);
}

void RichEdit::DragLeave() { view_.ShowDropMarker(Null); }

void RichEdit::MiddleDown(Point p, dword keyflags) {
  if (IsReadOnly())
    return;
  PasteClip clip = GetSelectionPasteClip();
  RichText doc;
  String format;
  if (!AcceptClip(clip, doc, format))
    return;
  clickinselection = false;
  LeftDown(p, keyflags);
  // No left release follows this press: the capture the left press took must not stay.
  if (HasCapture())
    ReleaseCapture();
  PasteInsert(std::move(doc), format);
}

} // namespace quibo
