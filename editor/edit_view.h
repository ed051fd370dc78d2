// EditView: the editor's page view. It shows the editor's document as a vertical strip of
// zoomed pages (EditPageGeometry), paints them with the selection and the editor's
// overlays (EditPageDraw), keeps the scroll bar, the caret rectangle, the selected
// object's frame and the ruler's scale in step with the document, and repaints after an
// edit only the band the edit and the selection change touched.
//
// It reads the document, the cursor and the selection from the editing core and draws
// through an EditViewHost, the window that shows it; it holds no document state of its
// own.
#pragma once

#include "editor/page_geometry.h"
#include "platform/draw/color.h"
#include "platform/gui/widgets/scroll_bar.h"
#include "richtext/layout/page.h"
#include "richtext/layout/paint_info.h"
#include "richtext/model/page_setup.h"

#include <functional>
#include <optional>

namespace quibo {

class Draw;
class EditCore;
class RichRuler;

// What the view needs from the window that shows it.
class EditViewHost {
 public:
  virtual ~EditViewHost() = default;
  // The view's size in pixels.
  virtual Size ViewSize() const = 0;
  // Repaints all of the view, or a rectangle of it (view pixels).
  virtual void ViewRefresh() = 0;
  virtual void ViewRefresh(const Rect& r) = 0;
  // Moves what is painted by dy pixels.
  virtual void ViewScroll(int dy) = 0;
  // Runs fn once after delay milliseconds, replacing a call pending under the same id;
  // and drops a pending call.
  virtual void ViewSetTimer(int id, int delay, std::function<void()> fn) = 0;
  virtual void ViewKillTimer(int id) = 0;
  // The ruler whose scale follows the cursor's column, and its unit (0 dots, 1 points,
  // 2 inches, 3 mm, 4 cm).
  virtual RichRuler& ViewRuler() = 0;
  virtual int ViewUnit() const = 0;
  // Whether misspelt words are marked.
  virtual bool ViewSpellCheck() const = 0;
};

class EditView {
 public:
  // Zoom limits and step in percent.
  static constexpr int kMinZoom = 10;
  static constexpr int kMaxZoom = 100;
  static constexpr int kZoomStep = 10;
  // The host's timer ids the view uses, and the pause after the last resize before the
  // objects are painted again.
  static constexpr int kSizeTrackingTimer = 1;
  static constexpr int kLayoutTimer = 3;
  static constexpr int kSizeTrackingDelay = 250;
  EditView(EditCore& core, EditViewHost& host);
  EditView(const EditView&) = delete;
  EditView& operator=(const EditView&) = delete;

  // ----- geometry: view pixels and page positions -----
  EditPageGeometry GetGeometry() const;
  // The page column in view pixels.
  Rect GetTextRect() const;
  Zoom GetZoom() const;
  int GetPosY(PagePos pp) const;
  PagePos GetPageY(int y) const;
  int GetDotX(int x) const;
  int GetSnapDotX(int x) const;
  // A view point as a page position and x in dots.
  void GetTextPoint(Point p, PagePos& pp, int& x) const;
  // The document position nearest a view point.
  int GetMousePos(Point p) const;
  int GetNearestPos(int x, PagePos pp) const;
  // The page the document is laid out on: its own, else the default page size.
  Size GetPageSize() const;
  Rect GetPageRect() const { return Rect(GetPageSize()); }

  // ----- caret and the selected object -----
  Rect CaretToView(const RichCaret& c) const;
  // The cursor's caret as Finish last found it.
  Rect GetCaretRect() const;
  // Sets the caret shown by the window; answers the cursor's caret in unscrolled pixels.
  Rect PlaceCaret();
  // The caret rectangle in view coordinates, Null when none is shown.
  Rect GetCaret() const { return caret; }
  // The object at pos in unscrolled view pixels, the column's offset not applied.
  Rect GetObjectRect(int pos) const;
  void SyncObjectRect();
  // The resize handle of the selected object under a view point, -1 for none.
  int GetObjectHandle(Point p) const;
  // The selected object's frame taken anew from the layout; the caller repaints.
  void FrameSelectedObject();
  // The selected object's frame in view pixels, as painted; Null when none is framed.
  Rect GetObjectFrame() const;

  // ----- scrolling -----
  int GetScrollPos() const { return scrollbar.Get(); }
  // Scrolls to y pixels down the strip, kept within the scroll bar's range.
  void ScrollTo(int y) { scrollbar.Set(y); }
  // Ctrl+Down and Ctrl+Up move the view by a line, the caret staying where it is.
  void ScrollLineDown() { scrollbar.NextLine(); }
  void ScrollLineUp() { scrollbar.PrevLine(); }
  // A turn of the mouse wheel (positive: up).
  void ScrollWheel(int zdelta) { scrollbar.Wheel(zdelta); }
  int GetScrollTotal() const { return scrollbar.GetTotal(); }
  // The scroll bar is a frame of the window beside the view: the window adds and removes
  // the frame itself, so it gets the bar as a frame.
  CtrlFrame& ScrollBarFrame() { return scrollbar; }
  // The scroll position in dots, kept across a zoom or a resize.
  int GetScrollDots() const { return scrolldots; }
  void StoreScrollPos();
  void SetScrollTotal();
  // The same with the document's end already at hand (Finish asks for it once).
  void SetScrollTotal(PagePos end);
  // The document's end as far as the layout has come: exact once every page is laid out;
  // until then an estimate, and the pages not yet laid out follow in idle time.
  PagePos GetEndSoFar();
  // True once every page is laid out (as of the last GetEndSoFar).
  bool IsLaidOut() const { return laid_out; }
  // The scroll bar moved: moves the painted view along.
  void Scroll();
  void ZoomView(int steps);
  void SetupRuler();

  // ----- after a change of text, cursor or selection -----
  // Scroll total, caret, scrolling the caret into view, the band to repaint, the object's
  // frame and the ruler.
  void ShowChange();
  // The document was replaced: nothing painted is worth keeping.
  void Reset();

  // ----- the window -----
  void Paint(Draw& w);
  void Layout();
  // While the view is being resized, objects paint as outlines.
  bool IsSizeTracking() const { return sizetracking; }
  void EndSizeTracking();

  // ----- settings of the editor and its owner -----
  // The blank border on each side of the column (pixels); page frames only with one.
  void SetViewBorder(int pixels) { viewborder = pixels; }
  // The column's width in percent of the view less the borders.
  int GetZoomPercent() const { return zoom; }
  void SetZoomPercent(int percent) { zoom = percent; }
  // The page of documents without their own; one taller than any paper (INT_MAX) makes
  // every document one endless page.
  Size GetDefaultPageSize() const { return pagesize; }
  void SetDefaultPageSize(Size sz) { pagesize = sz; }
  // The colour of the formatting marks; Null: none.
  Color GetShowCodes() const { return showcodes; }
  void SetShowCodes(Color c) { showcodes = c; }

  // ----- overlays -----
  // Where a drop over the view would land (unscrolled pixels; Null: nowhere). A change
  // repaints the old and the new place.
  void ShowDropMarker(const Rect& marker);
  Rect GetDropMarker() const { return dropcaret; }
  // While the context menu is open it has the focus: the caret stays painted.
  void SetMenuOpen(bool open) { menucaret = open; }

 private:
  // The repaint after a change: the band the last edit and the selection change touched;
  // end is where the document ends.
  void RefreshChangedBand(PagePos end);
  // One slice of the idle-time layout: a few milliseconds of parts, then the scroll bar.
  void LayOutSlice();

  EditCore& core;
  EditViewHost& host;
  int viewborder = 16;                // blank border on each side of the column (pixels)
  int zoom = kMaxZoom;                // column width in percent of the view less the borders
  Size pagesize;                      // the page of documents without their own
  Color showcodes = Color(0, 0, 255); // formatting marks; Null: none
  PaintInfo paintinfo;                // the template of every paint record
  ScrollBar scrollbar;
  Rect objectrect = Null;      // the selected object's frame in unscrolled pixels
  Rect dropcaret = Null;       // the drop marker of a drag over the view
  bool menucaret = false;      // the caret stays painted while the context menu is open
  std::optional<int> scroller; // the scroll position of the last painting
  int scrolldots = 0;
  Size lastsize = Size(-1, -1);
  bool sizetracking = true;
  int paintedsel_lo = 0, paintedsel_hi = 0;
  Rect caret = Null;
  bool laid_out = false;
};

} // namespace quibo
