// RichTextView: links, the mouse, the selection, the clipboard and the context menu.
#include "views/rich_text_view.h"

#include "formats/plain_text.h"
#include "platform/core/text_array_ops.h"
#include "platform/core/translate.h"
#include "platform/gui/widgets/bar.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/image_gtk.h"
#include "richtext/layout/page.h"
#include "richtext/model/richpos.h"

#include <algorithm>
#include <climits>

namespace quibo {

namespace {

// Words end where the editor's do: letters, digits and '_'.
bool IsWordChar(char32_t c) { return TextArrayOps::IsWordChar(int(c)); }

// The selection's ends lie in the same paragraph of the same cell: only the lines
// between the old and the new end need painting.
bool SamePara(const RichPos& a, const RichPos& b) {
  return a.para == b.para && a.table == b.table && a.cell_col == b.cell_col && a.cell_row == b.cell_row;
}

// The text from l to h as a document. Where the ends lie in one text (a cell's, or the
// document's), the range as it is; else the parts of the document they reach into, a
// table whole, as the editor's selection takes it.
RichText RangeDocument(const RichText& text, int l, int h) {
  int in_l = l, in_h = h;
  if (&text.GetText(in_l) == &text.GetText(in_h))
    return text.Copy(l, h - l);
  RichText doc;
  doc.SetStyles(text.GetStyles());
  const int last = std::min(text.PartOfPos(h), text.GetPartCount() - 1);
  for (int i = text.PartOfPos(l); i <= last; i++) {
    if (text.IsTable(i)) {
      doc.SetPartTable(doc.GetPartCount(), RichTable(text.GetPartTable(i)));
      continue;
    }
    const int start = text.GetPartPos(i);
    const int from = std::max(l, start), to = std::min(h, start + text.GetPartLength(i));
    RichText para = text.Copy(from, std::max(to - from, 0));
    doc.AppendMove(para);
  }
  return doc;
}

} // namespace

// ----- links -----

String RichTextView::GetLink(int pos, Point p) const {
  if (pos < 0 || pos > text.GetLength() || GetEffectiveZoom().m == 0)
    return String();
  Point d = ViewToDots(p);
  RichPos rp = text.GetRichPos(pos);
  String link;
  if (rp.chr == -1 && !rp.object.IsNullInstance()) {
    // The object stands on the line's baseline; its link may depend on where it is hit.
    RichCaret c = text.GetCaret(pos, PageRect());
    Size osz = rp.object.GetSize();
    Point top_left(c.left, c.top + c.lineascent - c.objectcy);
    link = rp.object.GetLink(Point(d.x - top_left.x, d.y - top_left.y), osz);
  }
  if (link.empty() && rp.chr != '\n') {
    RichCaret c = text.GetCaret(pos, PageRect());
    if (d.x >= c.left && d.x < c.right && d.y >= c.top && d.y < c.bottom)
      link = rp.chr == -2 && !rp.fieldformat.link.empty() ? rp.fieldformat.link : rp.format.link;
  }
  return link;
}

Cursor RichTextView::CursorImage(Point p, dword) {
  if (WhenLink && !GetLink(GetPointPos(p), p).empty())
    return Cursor::Hand();
  if (HasCapture())
    return Cursor::IBeam();
  return Cursor::Arrow();
}

// ----- the mouse -----

void RichTextView::LeftDown(Point p, dword keyflags) {
  int pos = GetPointPos(p);
  if (pos < 0) {
    cursor = anchor = 0;
  } else {
    String link = GetLink(pos, p);
    // A link nobody follows is text like any other: it can be selected.
    if (!link.empty() && WhenLink) {
      WhenLink(link);
    } else {
      cursor = pos;
      if (!(keyflags & K_SHIFT))
        anchor = pos;
      RefreshSel();
      SetFocus();
      SetCapture();
    }
  }
  if (WhenLeftClick)
    WhenLeftClick();
}

void RichTextView::DragTo(Point p) {
  int pos = GetPointPos(p);
  if (pos < 0 || !HasCapture())
    return;
  cursor = pos;
  // Keep the end being dragged in sight.
  RichCaret c = text.GetCaret(pos, PageRect());
  if (c.bottom > sb.Get() + sb.GetPage())
    sb.Set(c.bottom - sb.GetPage());
  if (c.top < sb.Get())
    sb.Set(c.top);
  RefreshSel();
}

void RichTextView::MouseMove(Point p, dword) {
  if (WhenMouseMove)
    WhenMouseMove(GetPointPos(p));
  DragTo(p);
}

void RichTextView::LeftRepeat(Point p, dword) { DragTo(p); }

void RichTextView::LeftDouble(Point p, dword) {
  int pos = GetPointPos(p);
  WString plain = text.GetPlainText();
  int len = std::min<int>(int(plain.size()), text.GetLength());
  if (pos < 0 || pos >= len || !IsWordChar(plain[pos]))
    return;
  int a = pos;
  while (a > 0 && IsWordChar(plain[a - 1]))
    --a;
  int c = pos;
  while (c < len && IsWordChar(plain[c]))
    ++c;
  while (c < len && plain[c] == ' ')
    ++c;
  anchor = a;
  cursor = c;
  RefreshSel();
  SetFocus();
}

void RichTextView::LeftTriple(Point p, dword) {
  int pos = GetPointPos(p);
  if (pos < 0)
    return;
  RichPos rp = text.GetRichPos(pos);
  anchor = pos - rp.pos_in_para;
  cursor = anchor + rp.para_len + 1;
  RefreshSel();
  SetFocus();
}

void RichTextView::RightDown(Point, dword) {
  MenuBar::Execute([this](Bar& bar) { ContextMenu(bar); });
}

void RichTextView::ContextMenu(Bar& bar) {
  bar.Add(IsSelection(), t_("Copy"), ThemeIconImage("edit-copy", 16), [this] { Copy(); }).Key(K_CTRL_C);
}

// ----- the selection -----

void RichTextView::Select(int anchor_pos, int cursor_pos) {
  anchor = anchor_pos;
  cursor = cursor_pos;
  RefreshSel();
}

void RichTextView::RefreshSel() {
  int len = text.GetLength();
  int l = std::min(len, std::max(0, std::min(anchor, cursor)));
  int h = std::min(len, std::max(0, std::max(anchor, cursor)));
  if ((l == sell && h == selh) || (l == h && sell == selh)) {
    sell = l;
    selh = h;
    return;
  }
  if (SamePara(text.GetRichPos(l), text.GetRichPos(sell)) &&
      SamePara(text.GetRichPos(h), text.GetRichPos(selh))) {
    RefreshRange(l, sell);
    RefreshRange(h, selh);
  } else {
    Refresh();
  }
  sell = l;
  selh = h;
  if (anchor != cursor)
    SetSelectionSource(ClipboardTextFormat);
}

void RichTextView::RefreshRange(int a, int b) {
  int len = text.GetLength();
  int l = std::max(std::min(a, b) - 1, 0);
  int h = std::min(std::max(a, b) + 1, len);
  if (l == h)
    return;
  Rect page = PageRect();
  int top = DotsToViewY(text.GetCaret(l, page).top);
  int bottom = DotsToViewY(text.GetCaret(h, page).bottom);
  Refresh(Rect(0, std::max(top, 0), GetSize().cx, std::min(bottom + 1, GetSize().cy)));
}

WString RichTextView::GetSelectionText() const {
  // The editor's plain text: a table's rows on lines, its cells between TABs, lines ended
  // with LF as X11 programs end them.
  if (anchor == cursor)
    return DocumentPlainText(text, LineEnd::kLf);
  const int n = text.GetLength();
  const int l = std::clamp(sell, 0, n), h = std::clamp(selh, l, n);
  return DocumentPlainText(RangeDocument(text, l, h), LineEnd::kLf);
}

String RichTextView::GetSelectionData(const String& format) const {
  if (format != ClipboardTextFormat)
    return String();
  return ToUtf8(GetSelectionText());
}

void RichTextView::Copy() {
  RefreshSel();
  ClearClipboard();
  AppendClipboardText(GetSelectionText());
}

} // namespace quibo
