// RichTextView: a document shown read-only in a scrolling control. The text is laid out on
// one endless page, either at a fixed zoom or scaled so that a fixed layout width fills
// the view; the user selects with the mouse (click, drag, double click for a word, triple
// click for a paragraph), copies the selection as plain text and follows hyperlinks. The
// control's value is the document as QTF.
//
// RichTextCtrl is the variant for dialogs: transparent, without a frame, with a scroll bar
// that hides itself, taking its QTF at the standard screen zoom so that the document is
// converted to pixels once and painted 1:1. Message boxes show their texts in one
// (InstallRichTextViews).
//
// Geometry: the scroll bar's position, page and total are in document dots; the view's
// handlers get pixels. A view narrower than its margins has the zoom 0: it paints nothing
// and every point of it is position 0.
#pragma once

#include "platform/draw/color.h"
#include "platform/gui/ctrl.h"
#include "platform/gui/widgets/scroll_bar.h"
#include "richtext/model/richtext.h"

#include <functional>
#include <memory>

namespace quibo {

class Bar;

class RichTextView : public Ctrl {
 public:
  RichTextView();
  ~RichTextView() override;

  // ----- Ctrl -----
  // The value as text goes to SetQTF at zoom 1/1.
  void SetData(const Value& v) override;
  // Null for an empty document, else the document as QTF.
  Value GetData() const override;
  void Paint(Draw& w) override;
  void MouseMove(Point p, dword keyflags) override;
  void LeftDown(Point p, dword keyflags) override;
  void LeftDouble(Point p, dword keyflags) override;
  void LeftTriple(Point p, dword keyflags) override;
  void LeftRepeat(Point p, dword keyflags) override;
  void RightDown(Point p, dword keyflags) override;
  void MouseWheel(Point p, int zdelta, dword keyflags) override;
  String GetSelectionData(const String& format) const override;
  Cursor CursorImage(Point p, dword keyflags) override;
  bool Key(dword key, int count) override;
  void Layout() override;

  // ----- the document -----
  // Parses qtf, zooms it by z (unless z is m/m), scrolls to the top and clears the
  // selection; the scroll bar's line becomes 100 dots zoomed by z.
  void SetQTF(const String& qtf, Zoom z = Zoom(1, 1));
  // The same with a document read otherwise (RTF, plain text).
  void SetText(RichText t, Zoom z = Zoom(1, 1));
  const RichText& Get() const { return text; }
  // Recomputes the text height and the scroll bar.
  void UpdateLayout();

  // ----- settings -----
  RichTextView& Margins(const Rect& m) {
    margin = m;
    UpdateAndRefresh();
    return *this;
  }
  RichTextView& Background(Color c) {
    background = c;
    Refresh();
    return *this;
  }
  RichTextView& TextColor(Color c) {
    textcolor = c;
    Refresh();
    return *this;
  }
  RichTextView& Highlight(Color c) {
    highlight = c;
    Refresh();
    return *this;
  }
  // A fixed zoom (pixels per dot); Zoom(0, 0) fits PageWidth into the view.
  RichTextView& SetZoom(Zoom z) {
    zoom = z;
    UpdateAndRefresh();
    return *this;
  }
  RichTextView& PageWidth(int dots) {
    cx = dots;
    UpdateAndRefresh();
    return *this;
  }
  RichTextView& VCenter(bool b = true) {
    vcenter = b;
    Refresh();
    return *this;
  }
  RichTextView& Hyperlinks(bool b = true) {
    hyperlinks = b;
    Refresh();
    return *this;
  }
  RichTextView& HighlightPos(int pos) {
    highlightpos = pos;
    Refresh();
    return *this;
  }
  RichTextView& HighlightLabel(std::function<bool(const String&)> accept);
  RichTextView& Lazy(bool b = true) {
    lazy = b;
    return *this;
  }
  RichTextView& ClipObjects(bool b = true) {
    clipobjects = b;
    Refresh();
    return *this;
  }
  RichTextView& AutoHideSb(bool b = true) {
    sb.AutoHide(b);
    return *this;
  }
  Zoom GetZoom() const { return zoom; }
  int GetPageWidthDots() const { return cx; }

  // ----- geometry -----
  // Width in pixels that the text takes: the view less a hidden auto-hiding bar and the
  // side margins; never negative.
  int GetUsableWidth() const;
  // Pixels per dot: the fixed zoom, or the usable width over PageWidth.
  Zoom GetEffectiveZoom() const;
  // The layout width in dots.
  int GetPageDots() const;
  // Dots by which a short text is pushed down to be centred (VCenter).
  int GetCenterOffset() const;
  // The text position under a view point (0 while the zoom is 0).
  int GetPointPos(Point p) const;
  // The hyperlink under the view point p at the position pos, or "".
  String GetLink(int pos, Point p) const;
  // The vertical scroll position, page and total in dots.
  ScrollBar& GetScrollBar() { return sb; }
  const ScrollBar& GetScrollBar() const { return sb; }

  // ----- selection -----
  int GetCursor() const { return cursor; }
  int GetAnchor() const { return anchor; }
  // The painted selection [sell, selh).
  int GetSelStart() const { return sell; }
  int GetSelEnd() const { return selh; }
  bool IsSelection() const { return anchor != cursor; }
  // Selects [anchor, cursor) as if the user had dragged.
  void Select(int anchor_pos, int cursor_pos);
  // The selection as text with CR LF line ends, as the editor's Copy gives it (a table it
  // reaches into whole, a line a row with TABs between its cells; list labels shown); the
  // whole document when nothing is selected.
  WString GetSelectionText() const;
  // Recomputes the painted selection, repaints what changed and offers it as the primary
  // selection.
  void RefreshSel();
  // Repaints the lines from a to b.
  void RefreshRange(int a, int b);
  // Puts the selection (or the whole document) on the clipboard as plain text.
  void Copy();
  // The context menu.
  void ContextMenu(Bar& bar);

  // ----- events -----
  // A hyperlink was clicked. Default: the desktop's web browser (http, https, mailto and
  // ftp links only).
  std::function<void(const String& link)> WhenLink;
  // The text position under the mouse on every move (-1 when none).
  std::function<void(int pos)> WhenMouseMove;
  std::function<void()> WhenLeftClick;

  // Timer ids of the view.
  static constexpr int kSizeTrackingTimer = 1;
  static constexpr int kSizeTrackingDelay = 250;
  bool IsSizeTracking() const { return sizetracking; }
  // The pixel offset of the last painting or scroll (Null before the first).
  Point GetScrollOrigin() const { return scroll_origin; }

 protected:
  Rect margin;
  Color background;
  Color textcolor;
  Color highlight;
  Zoom zoom = Zoom(0, 0);
  int cx = 3968;
  ScrollBar sb;
  Point scroll_origin;
  RichText text;
  bool sizetracking = false;
  bool vcenter = false;
  bool hyperlinks = true;
  int highlightpos = -1;
  int sell = 0, selh = 0;
  int cursor = 0, anchor = 0;
  bool lazy = true;
  bool clipobjects = true;
  std::shared_ptr<std::function<bool(const String&)>> highlightlabel;

 private:
  void Scroll();
  void UpdateAndRefresh();
  // The endless page on which the text is laid out and queried.
  Rect PageRect() const;
  // A view point in dots of the page (margins, scrolling and centring taken off).
  Point ViewToDots(Point p) const;
  // A dot y of the page as a view pixel y.
  int DotsToViewY(int y) const;
  // The part of the view inside the margins.
  Rect TextArea() const;
  // Height in dots of `pixels` at the current zoom.
  int PixelsToDots(int pixels) const;
  void DragTo(Point p);
  int text_cy = 0;
};

class RichTextCtrl : public RichTextView {
 public:
  RichTextCtrl();
  // The value as QTF at the standard screen zoom.
  void SetData(const Value& v) override;
};

// Joins the views to the GUI floor; call once at start-up, after GuiInit: message boxes
// (Prompt, PromptOK, Exclamation, ...) show their QTF texts in a RichTextCtrl, and the
// standard screen zoom of rich text follows the screen's font scale.
void InstallRichTextViews();

} // namespace quibo
