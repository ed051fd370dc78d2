// Painting one paragraph onto the pages of a PageDraw: ruler, highlight, text runs
// with their backgrounds, underlines, links and tab leaders, objects, bullet or
// number, spelling marks, selection and the formatting marks of an editor.
#include "richtext/layout/para_paint.h"

#include <algorithm>
#include <optional>
#include <climits>
#include <cstring>

#include "richtext/layout/line_layout.h"
#include "richtext/layout/para_geometry.h"
#include "richtext/layout/rich_text_icons.h"

namespace quibo {

namespace {

// Most leader glyphs drawn in one call.
constexpr int64_t kLeaderBatch = 1024;

int Z(const Zoom& z, int64_t v) { return z.Scale((int)std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Floor division for the leader grid (x may lie left of the origin).
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

void FillSelection(const PaintInfo& pi, Draw& w, const Rect& page, int top, int bottom) {
  const Zoom& z = pi.zoom;
  int zt = Z(z, top);
  int zl = Z(z, page.left);
  pi.DrawSelection(w, zl, zt, Z(z, page.right) - zl, Z(z, bottom) - zt);
}

} // namespace

RichObjectImageMaker::RichObjectImageMaker(const RichObject& object, Size sz, void* context)
    : object_(object), size_(sz), context_(context) {}

String RichObjectImageMaker::Key() const {
  // serial (8 bytes), width and height (4 each), context pointer (8): 24 raw bytes
  String k(24, '\0');
  int64_t serial = object_.GetSerialId();
  int32_t cx = size_.cx, cy = size_.cy;
  uint64_t ctx = (uint64_t)(uintptr_t)context_;
  std::memcpy(&k[0], &serial, 8);
  std::memcpy(&k[8], &cx, 4);
  std::memcpy(&k[12], &cy, 4);
  std::memcpy(&k[16], &ctx, 8);
  return k;
}

Image RichObjectImageMaker::Make() const { return object_.ToImage(size_, context_); }

Image PaintObjectImage(const RichObject& object, Size sz, void* context) {
  return MakeImage(RichObjectImageMaker(object, sz, context));
}

void RichPara::PaintRun(Draw& w, const PaintInfo& pi, WString& text, const CharFormat* f, const int* za,
                        int from, int count, int x0, int x1, int baseline, int top, int lineheight,
                        int lineascent, Zoom z, bool highlight) {
  if (!f)
    return;
  int zx = Z(z, x0);
  int zw = Z(z, x1) - zx;
  int zb = Z(z, baseline);
  int zt = Z(z, top);
  int zh = Z(z, (int64_t)top + lineheight) - zt;

  if (!f->indexentry.empty() && !IsNull(pi.indexentry)) {
    if (pi.indexentrybg)
      w.DrawRect(zx, zt, zw, zh, pi.ResolvePaper(pi.indexentry));
    else
      w.DrawRect(zx, zb, zw, 2, pi.indexentry);
  }
  if (!IsNull(f->paper) && !highlight && IsNull(pi.coloroverride))
    w.DrawRect(zx, zt, zw, zh, pi.ResolvePaper(f->paper));

  Font font = *f;
  font.Height(z.Scale(std::abs(f->GetHeight())));
  int sascent = 0, sdescent = 0;
  bool script = f->script == 1 || f->script == 2;
  if (script) {
    FontMetrics m = font.GetMetrics();
    sascent = m.ascent;
    sdescent = m.descent;
    font.Height(font.GetHeight() * 3 / 5);
  }
  if (font.GetHeight() == 0)
    font.Height(1);
  Color ink = pi.ResolveInk(f->ink);
  FontMetrics fm = font.GetMetrics();

  if (f->dashed) {
    int step = std::max(fm.ascent / 5, 2);
    for (int s = 0; s < zw; s += step)
      w.DrawRect(zx + s, zb + fm.descent / 2, step / 2, std::max(fm.descent / 3, 1), ink);
  }
  bool link = !f->link.empty();
  if (link) {
    if (!IsNull(pi.hyperlink) && !font.IsUnderline() && !f->dashed) {
      font.Underline();
      if (!pi.darktheme)
        ink = IsNull(pi.coloroverride) ? pi.hyperlink : pi.coloroverride;
    }
    w.Escape("url:" + f->link);
  }

  // Formatting marks and tab leaders; tabs are drawn as spaces.
  std::vector<std::pair<int, char32_t>> restore;
  WString leaders;
  std::vector<int> leader_dx;
  int64_t x = zx;
  int imgmax = z.Scale(lineascent);
  for (int k = from; k < from + count; k++) {
    char32_t c = text[k];
    const Image* img = nullptr;
    if (c == 32)
      img = &RichTextImg::SpaceChar();
    else if (c == 160)
      img = &RichTextImg::HardSpaceChar();
    else if (c >= RICHTAB_NOFILL && c <= RICHTAB_UNDERLINE) {
      if (c >= RICHTAB_DOTS) {
        char32_t leader = U" .-_"[c - RICHTAB_NOFILL];
        int lw = font.GetWidth((int)leader);
        // A leader glyph of no width would never advance along the tab. The glyphs sit
        // on a grid of their width and go to the target a batch per call, not a call
        // per glyph (an operation each, of which a PDF page would have thousands).
        if (lw > 0) {
          int64_t end = x + za[k];
          for (int64_t lx = FloorDiv(x + lw - 1, lw) * lw; lx + lw <= end;) {
            int n = (int)std::min<int64_t>((end - lx) / lw, kLeaderBatch);
            leaders.assign(n, leader);
            leader_dx.assign(n, lw);
            w.DrawText((int)lx, zb - fm.ascent, leaders.data(), n, font, pi.ResolveInk(Black()),
                       leader_dx.data());
            lx += int64_t(n) * lw;
          }
        }
      }
      img = &RichTextImg::TabChar();
      restore.emplace_back(k, c);
      text[k] = ' ';
    }
    if (img && !IsNull(pi.showcodes) && img->GetHeight() < imgmax)
      w.DrawImage(int(x + (za[k] - img->GetWidth()) / 2), zb - img->GetHeight(), *img, pi.showcodes);
    x += za[k];
  }

  int ty;
  if (f->script == 1)
    ty = zb - sascent;
  else if (f->script == 2)
    ty = zb + sdescent - fm.ascent - fm.descent;
  else
    ty = zb - fm.ascent;
  w.DrawText(zx, ty, text.data() + from, count, font, ink, za + from);
  for (const auto& r : restore)
    text[r.first] = r.second;
  if (link)
    w.Escape("url:");
}

void RichPara::Paint(PageDraw& pw, RichLayoutContext& rc, const PaintInfo& pi, const Number& n,
                     const BitSet& spellerror, bool baselevel) const {
  LineLayout pl = BreakLines(rc.page.Width());
  PaintLaidOut(LaidOutPara{format, GetLength(), pl, *this}, pw, rc, pi, n, spellerror, baselevel);
}

void PaintLaidOut(const LaidOutPara& para, PageDraw& pw, RichLayoutContext& rc, const PaintInfo& pi,
                  const RichPara::Number& n, const BitSet& spellerror, bool baselevel) {
  using Line = RichPara::Line;
  using HeightInfo = RichPara::HeightInfo;
  using CharFormat = RichPara::CharFormat;
  const RichPara::Format& format = para.format;
  RichPara::LineLayout& pl = para.lines;
  const Zoom z = pi.zoom;
  pl.Justify(format);
  const int y0 = rc.py.y;
  const int page0 = rc.py.page;
  rc.py.y += format.ruler + format.before;
  const int len = para.length;

  // The paragraph end belongs to the paragraph, so an empty paragraph can be
  // highlighted by position too.
  bool highlight = pi.highlightpara >= 0 && pi.highlightpara <= len
                       ? true
                       : pi.WhenHighlight && pi.WhenHighlight(format.label);

  if (format.ruler && y0 >= 0 && (int64_t)y0 + format.ruler < rc.page.bottom) {
    Draw& w = pw.Page(page0);
    int zl = Z(z, rc.page.left);
    DrawHorzLineStyled(w, zl + Z(z, format.lm), Z(z, y0),
                       Z(z, rc.page.right) - zl - Z(z, format.rm) - Z(z, format.lm),
                       std::max(Z(z, format.ruler), 1), pi.ResolveInk(format.rulerink), format.rulerstyle);
  }

  if (pi.sell < 0 && pi.selh > 0)
    for (int p = page0; p <= rc.py.page; p++)
      FillSelection(pi, pw.Page(p), rc.page, p == page0 ? y0 : rc.page.top,
                    p == rc.py.page ? rc.py.y : rc.page.bottom);

  const int nlines = pl.GetLineCount();
  bool firstreached = false;
  PagePos firstpos;
  int firstascent = 0;
  int lastline = -1; // last line painted
  PagePos lastpos;
  WString linetext;
  std::vector<int> za;

  int first_line = 0;
  // Of a long paragraph, a line is drawn only where the draw paints within this of it (its
  // tallest line: what a line may draw past its own height), as a short paragraph is only
  // where the draw paints it: a key repaints a line or two of a view of the paragraph.
  int64_t overhang = -1;
  if (pl.windowed && nlines > 0 && pi.top <= pi.bottom) {
    // The lines that end above the painted top are passed by the marks of the placement
    // before it; none of them may take a selection on to the next page.
    using Placement = RichPara::LineLayout::Placement;
    const Placement& place = PlaceLines(pl, format.orphan, rc);
    overhang = place.tallest;
    const auto above = std::partition_point(place.marks.begin() + 1, place.marks.end(),
                                            [&](const Placement::Mark& m) { return m.py < pi.top; });
    int k = int(above - place.marks.begin()) - 1;
    if (pi.sell < pi.selh) {
      const std::size_t selected =
          pl.lines.PartitionPoint(0, [&](std::size_t i) { return pl.lines[i].pos <= pi.sell; });
      if (selected < pl.lines.size() && pl.lines[selected].pos < pi.selh)
        k = std::min(k, int(selected) / Placement::kStep);
    }
    if (k > 0) {
      RichLayoutContext top = rc;
      if (LineNeedsNewPage(pl, 0, format, top))
        top.Page();
      firstreached = true;
      firstpos = top.py;
      firstascent = pl.lines[0].ascent;
      MoveToMark(rc, place.marks[std::size_t(k)]);
      first_line = k * Placement::kStep;
    }
  }
  for (int i = first_line; i < nlines; i++) {
    const Line& l = pl.lines[i];
    const int h = l.Height();
    if (LineNeedsNewPage(pl, i, format, rc)) {
      if (l.pos > pi.sell && l.pos < pi.selh)
        FillSelection(pi, pw.Page(rc.py.page), rc.page, rc.py.y, rc.page.bottom);
      rc.Page();
    }
    if (rc.py > pi.bottom)
      break;
    if (i == 0) {
      firstreached = true;
      firstpos = rc.py;
      firstascent = l.ascent;
    }
    if (rc.py.page < pi.top.page || (rc.py.page == pi.top.page && (int64_t)rc.py.y + h < pi.top.y)) {
      rc.py.y += h;
      continue;
    }
    lastline = i;
    lastpos = rc.py;
    Draw& w = pw.Page(rc.py.page);
    // A target that links to labels (a PDF) places this one at what the line draws first.
    if (i == 0 && !format.label.empty())
      w.Escape("label:" + format.label);
    const int y = rc.py.y;
    if (overhang >= 0 && !w.IsPainting(Rect(Z(z, rc.page.left), Z(z, y - overhang), Z(z, rc.page.right),
                                            Z(z, y + h + overhang)))) {
      rc.py.y += h;
      continue;
    }
    const int64_t x0 = (int64_t)rc.page.left + l.xpos;
    const int baseline = y + l.ascent;
    const int start = l.start;
    const int count = std::max(0, std::min(l.len, pl.clen - start));
    pl.Realize(para.chars, i);

    za.assign(count, 0);
    linetext.assign(count, U' ');
    {
      int64_t x = x0;
      for (int k = 0; k < count; k++) {
        int a = pl.Advance(start + k);
        za[k] = Z(z, x + a) - Z(z, x);
        x += a;
        linetext[k] = (char32_t)pl.Text(start + k);
      }
    }

    int zy = Z(z, y);
    int zyb = Z(z, (int64_t)y + h);
    if (highlight) {
      int zl = Z(z, rc.page.left);
      w.DrawRect(zl, zy, Z(z, rc.page.right) - zl, zyb - zy, pi.highlight);
    }

    // Runs and objects; note the x of the selection ends on the way.
    int64_t selx_l = INT64_MIN, selx_h = INT64_MIN;
    int64_t x = x0;
    int k = 0;
    while (k < count) {
      int ci = start + k;
      int p = pl.Pos(ci);
      if (p == pi.sell && selx_l == INT64_MIN)
        selx_l = x;
      if (p == pi.selh && selx_h == INT64_MIN)
        selx_h = x;
      const HeightInfo& hi = pl.Height(ci);
      if (hi.object) {
        const RichObject& o = *hi.object;
        Size osz = o.GetSize();
        int zx = Z(z, x);
        int zw = Z(z, osz.cx);
        int zh = Z(z, osz.cy);
        int clipw = zw;
        if (pi.shrink_oversized_objects && (int64_t)zx + zw > Z(z, rc.page.right))
          clipw = Z(z, rc.page.right) - zx;
        const CharFormat* of = pl.FormatAt(ci);
        if (of && !IsNull(of->paper) && IsNull(pi.coloroverride))
          w.DrawRect(zx, zy, clipw, zyb - zy, pi.ResolvePaper(of->paper));
        if (!IsNull(o.GetData()) && clipw > 0 && zh > 0) {
          // The object is drawn at its full zoomed size; the clip cuts what does not fit.
          w.Clipoff(zx, Z(z, (int64_t)baseline - hi.ascent), clipw, zh);
          if (pi.sizetracking)
            w.DrawRect(0, 0, zw, zh, SFaceColor());
          else if (pi.usecache)
            w.DrawImage(0, 0, PaintObjectImage(o, Size(zw, zh), pi.context));
          else
            o.Paint(w, Size(zw, zh), pi.context);
          w.End();
        }
        x += pl.Advance(ci);
        k++;
        continue;
      }
      int e = k;
      int64_t xe = x;
      while (e < count && pl.FormatAt(start + e) == pl.FormatAt(ci) && !pl.Height(start + e).object) {
        int pe = pl.Pos(start + e);
        if (pe == pi.sell && selx_l == INT64_MIN)
          selx_l = xe;
        if (pe == pi.selh && selx_h == INT64_MIN)
          selx_h = xe;
        xe += pl.Advance(start + e);
        e++;
      }
      RichPara::PaintRun(w, pi, linetext, pl.FormatAt(ci), za.data(), k, e - k, (int)x, (int)xe, baseline, y,
                         h, l.ascent, z, highlight);
      x = xe;
      k = e;
    }

    if (i == 0) {
      int b = l.ascent;
      int s = b / 2;
      int bl = rc.page.left + format.lm;
      int bt = y + ((b - s) * 4) / 5;
      int pen = std::max(Z(z, b / 8), 1);
      Color ink = pi.ResolveInk(format.ink);
      Rect r(Z(z, bl), Z(z, bt), Z(z, (int64_t)bl + s), Z(z, (int64_t)bt + s));
      Color white = pi.ResolvePaper(White());
      switch (format.bullet) {
        case 1: w.DrawEllipse(r, ink); break;
        case 2:
          w.DrawEllipse(r, ink);
          w.DrawEllipse(r.Deflated(pen), white);
          break;
        case 3: w.DrawRect(r, ink); break;
        case 4:
          w.DrawRect(r, ink);
          w.DrawRect(r.Deflated(pen), white);
          break;
        default: {
          String t = n.GetText(format);
          if (!t.empty()) {
            const CharFormat& nf = count > 0 && pl.FormatAt(start) ? *pl.FormatAt(start)
                                                                   : static_cast<const CharFormat&>(format);
            Font font = nf;
            font.Height(z.Scale(std::abs(nf.GetHeight())));
            if (font.GetHeight() == 0)
              font.Height(1);
            w.DrawText(Z(z, bl), Z(z, baseline) - font.GetAscent(), t, font, pi.ResolveInk(nf.ink));
          }
          break;
        }
      }
    }

    if (pi.spellingchecker && zyb - zy >= 4) {
      // One mark under each run of misspelt characters, not one per character: a word
      // being typed is misspelt until it is whole, and each mark costs a fill.
      auto mark = [&](int64_t from, int64_t to) {
        const int zx = Z(z, from);
        if (zyb - zy > 16)
          w.DrawRect(zx, zyb - 3, Z(z, to) - zx, 1, Color(128, 0, 0));
        w.DrawRect(zx, zyb - 2, Z(z, to) - zx, 1, Color(255, 0, 0));
      };
      int64_t sx = x0;
      std::optional<int64_t> run; // where the run of misspelt characters began
      for (int k2 = 0; k2 < count; k2++) {
        const bool misspelt = spellerror.Get(pl.Pos(start + k2));
        if (misspelt && !run)
          run = sx;
        else if (!misspelt && run) {
          mark(*run, sx);
          run.reset();
        }
        sx += pl.Advance(start + k2);
      }
      if (run)
        mark(*run, sx);
    }

    const int lp = l.pos;
    const int le = l.pos + l.plen;
    if (pi.selh > lp && pi.sell < pi.selh) {
      int64_t lineend = (int64_t)rc.page.left + l.xpos + l.width;
      int64_t lx = pi.sell < lp          ? rc.page.left
                   : pi.sell == le       ? lineend
                   : selx_l != INT64_MIN ? selx_l
                                         : rc.page.right;
      int64_t rx = pi.selh > le          ? rc.page.right
                   : pi.selh == le       ? lineend
                   : selx_h != INT64_MIN ? selx_h
                                         : rc.page.right;
      int zl = Z(z, lx);
      pi.DrawSelection(w, zl, zy, Z(z, rx) - zl, zyb - zy);
    }
    rc.py.y += h;
  }

  if (lastline >= 0 && !IsNull(pi.showcodes)) {
    const Line& l = pl.lines[lastline];
    const Image& img = RichTextImg::EndParaChar();
    if (img.GetHeight() < z.Scale(l.ascent)) {
      Draw& w = pw.Page(lastpos.page);
      int64_t ex = (int64_t)rc.page.left + l.xpos + l.width;
      Color c = format.indexentry.empty() ? pi.showcodes : pi.indexentry;
      w.DrawImage(Z(z, ex), Z(z, (int64_t)lastpos.y + l.ascent) - img.GetHeight(), img, c);
    }
  }

  if (format.newpage && !IsNull(pi.showcodes) && firstreached) {
    Draw& w = pw.Page(firstpos.page);
    // Just below the ruler and the spacing before; where the first line itself moved
    // to a later page, at its top there.
    int my = firstpos.page == page0 ? y0 + format.ruler + format.before : firstpos.y;
    int period = w.Dots() ? 50 : 8;
    int zy = Z(z, my);
    int zl = Z(z, rc.page.left);
    int zr = Z(z, rc.page.right);
    for (int xx = zl; xx < zr; xx += period)
      w.DrawRect(xx, zy, std::min(period / 2, zr - xx), std::max(period / 8, 1), pi.showcodes);
  }

  if (pi.sell <= len && len < pi.selh && rc.py < pi.bottom) {
    int bottom = (int)std::min<int64_t>((int64_t)rc.py.y + format.after, rc.page.bottom);
    FillSelection(pi, pw.Page(rc.py.page), rc.page, rc.py.y, bottom);
  }

  if (pi.showlabels && !IsNull(pi.showcodes) && firstreached) {
    Draw& w = pw.Page(firstpos.page);
    auto icon = [&](const Image& img) {
      w.DrawImage(-7 - img.GetWidth(), Z(z, firstpos.y) + (z.Scale(firstascent) - img.GetHeight()) / 2, img,
                  pi.showcodes);
    };
    if (!format.label.empty())
      icon(RichTextImg::Label());
    if (format.newhdrftr && baselevel)
      icon(RichTextImg::HdrFtr());
  }
}

} // namespace quibo
