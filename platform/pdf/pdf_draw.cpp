/*
 * Turns Draw calls into PDF content-stream operators, in dots, for pages that are either drawn on
 * the owner's thread or queued to PageWorkers and painted beside it. A page opens on demand with a
 * base matrix from dots to points. Its drawing goes into content_, while gs_ mirrors the colours
 * and widths the stream has set, so that repeats are skipped. TakePage closes the page into a
 * PageOutput, and PutPage writes that output in its turn: it commits or repaints a worker's page,
 * then writes its pictures, content stream, page dictionary and link annotations. EndDocument
 * waits for the queue, writes the fonts, the page tree, the catalog with label destinations, the
 * info and the trailer.
 */
#include "platform/pdf/pdf_draw.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <thread>

#include "platform/draw/font_engine.h"
#include "platform/pdf/pdf_document.h"
#include "platform/pdf/pdf_font.h"

namespace quibo {

namespace {

// Equals 0.12, the scale OpenPage writes literally into each page's base matrix.
constexpr double kPointsPerDot = 72.0 / 600.0;
// Control point distance of a quarter circle drawn as one cubic curve, per radius.
constexpr double kCircleKappa = 0.5522847498;
// Rectangles no thicker than this (dots: a pixel at 75 dpi) are drawn as strokes.
constexpr int kThinRect = 8;
// Content streams are compressed fast: they are most of the bytes and written once.
constexpr int kContentLevel = 1;
// Threads painting queued pages by default: half the cores, at most four. Printing
// records the pages on the calling thread, and that walk is the pace: painting the
// recorded pages takes about half its time, so a few threads keep up with it, and more
// would only take cores from it.
constexpr int kMaxThreads = 4;

// Each component is divided by 255, so 255 becomes 1 and 0 becomes 0, as the rg and RG operators
// take values from 0 to 1.
void PutColor(String& out, Color c) {
  pdf::PutFixed(out, c.GetR() / 255.0);
  out += ' ';
  pdf::PutFixed(out, c.GetG() / 255.0);
  out += ' ';
  pdf::PutFixed(out, c.GetB() / 255.0);
}

// A URI as PDF wants it: 7-bit, with the bytes that are no URI characters as %XX.
String PercentEncoded(std::string_view uri) {
  static const char hex[] = "0123456789ABCDEF";
  String out;
  for (unsigned char b : uri) {
    // Space, control bytes, DEL and every byte of a non-ASCII (UTF-8) character are escaped: byte
    // 0xC3 gives b >> 4 = 12 and b & 15 = 3, written as %C3.
    if (b <= 32 || b >= 127 || std::strchr("\"<>\\^`{|}", b)) {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    } else {
      out += char(b);
    }
  }
  return out;
}

// A date as PDF writes it, in UTC.
String PdfDate(std::time_t t) {
  std::tm tm{};
  // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1 below.
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// The file's identifier: 16 bytes that differ between files made at other times, by
// other processes, or of other content.
String FileId(const String& date, int pages, int objects) {
  // The atomic counter makes two files built in the same second, by the same process and with
  // equal counts, still get different seeds.
  static std::atomic<unsigned> serial{0};
  String seed = date + '/' + std::to_string(getpid()) + '/' + std::to_string(serial++) + '/' +
                std::to_string(pages) + '/' + std::to_string(objects);
  String id;
  // The second pass starts from the first pass's hash, with 'x' appended to the seed, and each
  // pass contributes its 8 bytes low byte first, giving 16 bytes.
  std::uint64_t h = 14695981039346656037ull; // FNV-1a, run twice with other seeds
  for (int half = 0; half < 2; half++) {
    for (unsigned char b : seed)
      h = (h ^ b) * 1099511628211ull;
    for (int i = 0; i < 8; i++)
      id += char((h >> (8 * i)) & 255);
    seed += 'x';
  }
  return id;
}

} // namespace

namespace pdf {

Color PaperColor(Color c) {
  // Special colours that mean something on screen get fixed paper colours; ordinary colours pass
  // through unchanged.
  if (c == DefaultInk())
    return Black();
  if (c == InvertColor())
    return LtGray();
  if (c.IsSpecial())
    return STextColor();
  return c;
}

} // namespace pdf

PdfDraw::PdfDraw(Size page) : PdfDraw(page, nullptr) {}

PdfDraw::PdfDraw(Size page, Stream& out) : PdfDraw(page, &out) {}

// Each side is clamped to at least 1 dot. The page tree's object number is reserved first, so
// every page dictionary can name its /Parent before the tree itself is written in EndDocument.
PdfDraw::PdfDraw(Size page, Stream* out)
    : page_(std::max(1, page.cx), std::max(1, page.cy)),
      own_doc_(std::make_unique<pdf::Document>(out)),
      doc_(*own_doc_),
      clip_(page_) {
  doc_.pages_id = doc_.writer.NewObject();
}

// A worker's painter shares the owner's document, owns none, and reserves no object numbers.
PdfDraw::PdfDraw(pdf::Document& doc, Size page) : page_(page), doc_(doc), worker_(true), clip_(page_) {}

// Ending here writes the document even when Finish is never called; a worker's painter returns at
// once.
PdfDraw::~PdfDraw() { EndDocument(); }

void PdfDraw::PlaceOnSheet(Size sheet, int scale_per_mille, Point origin) {
  // Every value is clamped to at least 1; while sheet.cx stays 0, Sheet() falls back to the page
  // itself.
  doc_.sheet = Size(std::max(1, sheet.cx), std::max(1, sheet.cy));
  doc_.sheet_scale_per_mille = std::max(1, scale_per_mille);
  doc_.sheet_origin = origin;
}

Size PdfDraw::Sheet() const { return doc_.sheet.cx > 0 ? doc_.sheet : page_; }

double PdfDraw::SheetX(double x) const {
  // Example: origin.x 100, 500 per mille, x 1000 gives (100 + 500) * 0.12 = 72 points.
  return (doc_.sheet_origin.x + x * doc_.sheet_scale_per_mille / 1000) * kPointsPerDot;
}

double PdfDraw::SheetY(double y) const {
  // This flips y, which counts down from the top in dots, into PDF's upward y: with a 7015-dot
  // sheet, origin y 0, 1000 per mille and y 0, the result is 7015 * 0.12 = 841.8 points, the top
  // edge.
  return (Sheet().cy - doc_.sheet_origin.y - y * doc_.sheet_scale_per_mille / 1000) * kPointsPerDot;
}

void PdfDraw::OpenPage() {
  page_open_ = true;
  content_.clear();
  // The base matrix scales dots to points and negates y, moving the origin to the sheet's top, so
  // every later coordinate is written in dots counted down from the top.
  content_ += "0.12 0 0 -0.12 0 ";
  pdf::PutFixed(content_, Sheet().cy * kPointsPerDot);
  content_ += " cm\n";
  // The sheet's placement is concatenated after the base matrix, so page dots land scaled at
  // origin in sheet dots.
  if (doc_.sheet.cx > 0) {
    // From the page's dots to the sheet's: thousandths, as PDF numbers are written.
    const double scale = doc_.sheet_scale_per_mille / 1000.0;
    pdf::PutFixed(content_, scale);
    content_ += " 0 0 ";
    pdf::PutFixed(content_, scale);
    content_ += ' ';
    pdf::PutInt(content_, doc_.sheet_origin.x);
    content_ += ' ';
    pdf::PutInt(content_, doc_.sheet_origin.y);
    content_ += " cm\n";
  }
  out_ = std::make_unique<pdf::PageOutput>();
  out_->worker = worker_;
  // Resource numbers restart on every page, since each page has its own resource dictionary.
  names_.clear();
}

bool PdfDraw::Ready() {
  if (page_open_)
    return true;
  if (worker_ || doc_.finished)
    return false;
  // Pages queued before are written first, so that a page drawn here follows them in order.
  WaitPages();
  OpenPage();
  return true;
}

void PdfDraw::StartPage() {
  // Drawing that reaches Ready without an open page returns false on a worker's painter, whose
  // pages are opened only by PaintPage.
  if (worker_ || doc_.finished)
    return;
  if (page_open_)
    EndPage();
  Ready();
}

void PdfDraw::EndPage() {
  if (worker_ || doc_.finished || !page_open_)
    return;
  PutPage(TakePage(), nullptr);
}

std::unique_ptr<pdf::PageOutput> PdfDraw::TakePage() {
  // The link closes first, so its annotation stays on this page. The unwinding writes a Q for each
  // saved q, leaving the stream balanced, and the reset state means the next page begins as a
  // fresh PDF page does.
  CloseLink();
  while (!stack_.empty())
    EndOp();
  EndText();
  offset_ = Point();
  clip_ = Rect(page_);
  gs_ = State();
  pdf::Deflate(content_, kContentLevel, out_->content);
  // Each used glyph's note moves into the output and is cleared (0 for characters, -1 for widths),
  // so this painter's next page starts with no notes.
  for (auto& [key, local] : local_) {
    for (unsigned g : local.used) {
      if (local.font) {
        out_->chars.push_back({local.font, g, local.unicode[g]});
        local.unicode[g] = 0;
      } else {
        out_->widths.push_back({local.sized, g, local.widths[g]});
        local.widths[g] = -1;
      }
    }
    local.used.clear();
  }
  page_open_ = false;
  return std::move(out_);
}

std::unique_ptr<pdf::PageOutput> PdfDraw::PaintPage(const std::function<void(Draw&)>& paint) {
  OpenPage();
  paint(*this);
  return TakePage();
}

void PdfDraw::PutPage(std::unique_ptr<pdf::PageOutput> out, const std::function<void(Draw&)>* paint) {
  if (out->worker) {
    // Every note is checked before any is committed, so a disagreeing page leaves the fonts as the
    // pages before left them. The && also stops further Agrees calls after the first failure.
    bool agrees = !out->redo;
    for (const auto& n : out->chars)
      agrees = agrees && n.font->Agrees(n.glyph, n.c);
    for (const auto& n : out->widths)
      agrees = agrees && n.font->Agrees(n.glyph, n.width);
    if (agrees) {
      for (const auto& n : out->chars)
        n.font->Use(n.glyph, n.c);
      for (const auto& n : out->widths)
        n.font->Note(n.glyph, n.width);
    } else {
      // This repaint happens on the owner's painter, whose output has worker false, so PutPage
      // does not check it again.
      out = PaintPage(*paint); // as the pages before decided
    }
  }
  pdf::Writer& w = doc_.writer;
  bool masked = false;
  for (const auto& r : out->resources) {
    // Fonts get object numbers in order of first use across pages and are written at the end;
    // pictures are written here, before the first page that shows them.
    if (r.font && !r.font->id)
      r.font->id = w.NewObject();
    if (r.picture) {
      WritePicture(*r.picture);
      masked = masked || r.picture->masked;
    }
  }
  int contents = w.NewObject(), page = w.NewObject();
  w.WriteDeflatedStream(contents, "", out->content);
  String p = "<< /Type /Page /Parent ";
  pdf::PutInt(p, doc_.pages_id);
  p += " 0 R /MediaBox [0 0 ";
  pdf::PutFixed(p, Sheet().cx * kPointsPerDot);
  p += ' ';
  pdf::PutFixed(p, Sheet().cy * kPointsPerDot);
  p += "] /Resources <<";
  // Fonts are listed in the first pass and pictures in the second. Both use the index + 1 that
  // PutResource gave, so a font, a picture and a font become /F1, /I2 and /F3.
  for (bool fonts : {true, false}) {
    bool any = false;
    for (std::size_t i = 0; i < out->resources.size(); i++) {
      const auto& r = out->resources[i];
      if (fonts != (r.font != nullptr))
        continue;
      if (!any)
        p += fonts ? " /Font <<" : " /XObject <<";
      any = true;
      p += fonts ? " /F" : " /I";
      pdf::PutInt(p, std::int64_t(i + 1));
      p += ' ';
      pdf::PutInt(p, fonts ? r.font->id : r.picture->id);
      p += " 0 R";
    }
    if (any)
      p += " >>";
  }
  p += " >> /Contents ";
  pdf::PutInt(p, contents);
  p += " 0 R";
  // Soft masks are blended in a group of the page's own, as readers draw them alike then.
  if (masked)
    p += " /Group << /Type /Group /S /Transparency /CS /DeviceRGB >>";
  if (!out->annotations.empty()) {
    p += " /Annots [";
    for (const String& a : out->annotations) {
      int id = w.NewObject();
      w.WriteObject(id, a);
      pdf::PutInt(p, id);
      p += " 0 R ";
    }
    // This replaces the last trailing space with the closing bracket.
    p.back() = ']';
  }
  p += " >>";
  w.WriteObject(page, p);
  for (const auto& [name, y] : out->labels)
    doc_.labels.try_emplace(name, pdf::Document::Place{int(doc_.page_ids.size()), y});
  doc_.page_ids.push_back(page);
}

void PdfDraw::AddPage(std::function<void(Draw&)> paint, std::size_t bytes) {
  if (worker_ || doc_.finished)
    return;
  if (page_open_)
    EndPage();
  if (!doc_.workers) {
    int cores = int(std::thread::hardware_concurrency());
    // With 12 cores this gives 6, clamped to 4. With 1 core, or 0 when the count is unknown, it
    // gives 1.
    int n = doc_.threads > 0 ? doc_.threads : std::clamp(cores / 2, 1, kMaxThreads);
    doc_.workers = std::make_unique<pdf::PageWorkers>(*this, n);
  }
  doc_.workers->Add(std::move(paint), bytes);
}

void PdfDraw::WaitPages() {
  if (doc_.workers)
    doc_.workers->Wait();
}

void PdfDraw::SetThreads(int n) {
  if (worker_)
    return;
  WaitPages();
  // Dropping the workers means the next AddPage builds them again with the new count.
  doc_.workers.reset();
  doc_.threads = std::clamp(n, 0, 64);
}

int PdfDraw::GetPageCount() const {
  // Queued pages count before they are written.
  return int(doc_.page_ids.size()) + (doc_.workers ? doc_.workers->Pending() : 0);
}

// ---- state ----

void PdfDraw::BeginOp() {
  State s = gs_;
  s.offset = offset_;
  s.clip = clip_;
  // Only ClipOp writes a q, so the flag starts false and an offset alone costs nothing in the
  // stream.
  s.saved = false;
  stack_.push_back(s);
}

void PdfDraw::EndOp() {
  if (stack_.empty())
    return; // an unpaired End changes nothing
  const State& s = stack_.back();
  offset_ = s.offset;
  clip_ = s.clip;
  // Q returns the PDF state to what it was at the matching q, so the mirror takes back the values
  // saved then.
  if (s.saved) {
    EndText();
    content_ += "Q\n";
    gs_.fill = s.fill;
    gs_.stroke = s.stroke;
    gs_.line_width = s.line_width;
    gs_.font = s.font;
    gs_.render_mode = s.render_mode;
  }
  stack_.pop_back();
}

void PdfDraw::OffsetOp(Point p) {
  BeginOp();
  offset_ += p;
}

bool PdfDraw::ClipOp(const Rect& r) {
  BeginOp();
  Rect q = r;
  q.Normalize();
  q.Offset(offset_);
  clip_ = clip_ & q;
  // The clip is tracked even where no page can be opened, so that visibility answers stay right.
  if (Ready()) {
    stack_.back().saved = true;
    // q may not appear inside a text object, so the text object ends first.
    EndText();
    content_ += "q ";
    PutRect(q.left, q.top, q.Width(), q.Height());
    content_ += " re W n\n";
  }
  return !clip_.IsEmpty();
}

bool PdfDraw::ClipoffOp(const Rect& r) {
  bool visible = ClipOp(r);
  // ClipOp already moved r by the offset; drawing inside now also counts from r's top left.
  offset_ += r.TopLeft();
  return visible;
}

bool PdfDraw::IsPaintingOp(const Rect& r) const { return r.Offseted(offset_).Intersects(clip_); }

// ---- output helpers ----

void PdfDraw::PutPoint(double x, double y) {
  pdf::PutFixed(content_, x);
  content_ += ' ';
  pdf::PutFixed(content_, y);
}

void PdfDraw::PutRect(double x, double y, double cx, double cy) {
  PutPoint(x, y);
  content_ += ' ';
  PutPoint(cx, cy);
}

void PdfDraw::SetFill(Color c) {
  c = pdf::PaperColor(c);
  if (c == gs_.fill)
    return;
  gs_.fill = c;
  PutColor(content_, c);
  content_ += " rg\n";
}

void PdfDraw::SetStroke(Color c) {
  c = pdf::PaperColor(c);
  if (c == gs_.stroke)
    return;
  gs_.stroke = c;
  PutColor(content_, c);
  content_ += " RG\n";
}

void PdfDraw::SetLineWidth(double width) {
  if (width == gs_.line_width)
    return;
  gs_.line_width = width;
  pdf::PutFixed(content_, width);
  content_ += " w\n";
}

void PdfDraw::BeginText() {
  if (!in_text_)
    content_ += "BT\n";
  in_text_ = true;
}

void PdfDraw::EndText() {
  if (in_text_)
    content_ += "ET\n";
  in_text_ = false;
}

void PdfDraw::Touch(const Rect& r) {
  // A waiting label takes the top of the first thing drawn after its escape.
  if (!pending_label_.empty()) {
    out_->labels.emplace_back(pending_label_, r.top);
    pending_label_.clear();
  }
  if (link_open_)
    link_area_ = link_area_.IsEmpty() ? r : link_area_ | r;
}

// ---- shapes ----

void PdfDraw::DrawRectOp(int x, int y, int cx, int cy, Color color) {
  if (!Ready() || IsNull(color))
    return;
  EndText();
  x += offset_.x;
  y += offset_.y;
  Touch(RectC(x, y, cx, cy));
  // A rectangle thinner than a screen pixel (a border, a rule) is a stroke along its
  // middle: readers draw a stroke at least one device pixel wide, where so thin a fill
  // fades or vanishes. A hairline of a dot gets the width 0, the thinnest line a device
  // draws.
  const int thin = std::min(cx, cy);
  // Example: cx 400, cy 4 is drawn as a stroke 4 wide from (x, y+2) to (x+400, y+2); cx 1, cy 100
  // gives a vertical stroke of width 0.
  if (thin > 0 && thin <= kThinRect) {
    SetStroke(color);
    SetLineWidth(thin <= 1 ? 0 : thin);
    const bool across = cx >= cy;
    const double mx = across ? 0 : cx / 2.0, my = across ? cy / 2.0 : 0;
    PutPoint(x + mx, y + my);
    content_ += " m ";
    PutPoint(across ? x + cx : x + mx, across ? y + my : y + cy);
    content_ += " l S\n";
    return;
  }
  SetFill(color);
  PutRect(x, y, cx, cy);
  content_ += " re f\n";
}

void PdfDraw::DrawLineOp(int x1, int y1, int x2, int y2, int width, Color color) {
  if (!Ready() || IsNull(color))
    return;
  EndText();
  SetStroke(color);
  SetLineWidth(width);
  // Odd widths sit on pixel centres, as on the screen, so that both draw alike.
  double h = (width & 1) ? 0.5 : 0.0;
  // A horizontal line shifts only in y and a vertical one only in x; a diagonal line shifts in
  // both. A width of 3 moves it by 0.5, a width of 2 not at all.
  double hx = x1 == x2 || y1 != y2 ? h : 0.0;
  double hy = y1 == y2 || x1 != x2 ? h : 0.0;
  PutPoint(x1 + offset_.x + hx, y1 + offset_.y + hy);
  content_ += " m ";
  PutPoint(x2 + offset_.x + hx, y2 + offset_.y + hy);
  content_ += " l S\n";
  // The +1 makes even a zero-length line cover one dot.
  Rect r(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
  Touch(r.Offseted(offset_).Inflated(width / 2));
}

void PdfDraw::DrawPolygonOp(const Point* points, int count, Color fill, int width, Color outline) {
  if (!Ready() || count < 2)
    return;
  bool stroke = width > 0 && !IsNull(outline);
  if (!stroke && IsNull(fill))
    return;
  EndText();
  if (!IsNull(fill))
    SetFill(fill);
  if (stroke) {
    SetStroke(outline);
    SetLineWidth(width);
  }
  // The bounds start as an empty rectangle at the first point and grow by a 1x1 cell per point.
  Rect bounds(points[0], Size(0, 0));
  for (int i = 0; i < count; i++) {
    PutPoint(points[i].x + offset_.x, points[i].y + offset_.y);
    content_ += i == 0 ? " m " : " l ";
    bounds = bounds | Rect(points[i], Size(1, 1));
  }
  // "h S" strokes only, "h B" fills then strokes, and "h f" fills only.
  content_ += IsNull(fill) ? "h S\n" : stroke ? "h B\n" : "h f\n";
  Touch(bounds.Offseted(offset_).Inflated(width / 2));
}

void PdfDraw::DrawEllipseOp(const Rect& r, Color fill, int pen, Color pencolor) {
  if (!Ready())
    return;
  EndText();
  // Four cubic quarters approximate the ellipse. The stroke's path is inset by half the pen, so it
  // stays inside r: a pen of 10 on a width of 100 strokes at radius 45, covering 40 to 50. Nothing
  // is written when the inset leaves no radius.
  auto path = [&](double inset) {
    double rx = r.Width() / 2.0 - inset, ry = r.Height() / 2.0 - inset;
    if (rx <= 0 || ry <= 0)
      return false;
    double cx = r.left + offset_.x + r.Width() / 2.0, cy = r.top + offset_.y + r.Height() / 2.0;
    double kx = rx * kCircleKappa, ky = ry * kCircleKappa;
    PutPoint(cx + rx, cy);
    content_ += " m ";
    auto curve = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
      PutPoint(x1, y1);
      content_ += ' ';
      PutPoint(x2, y2);
      content_ += ' ';
      PutPoint(x3, y3);
      content_ += " c ";
    };
    curve(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    curve(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    curve(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    curve(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    return true;
  };
  if (!IsNull(fill)) {
    SetFill(fill);
    if (path(0))
      content_ += "h f\n";
  }
  if (pen > 0 && !IsNull(pencolor)) {
    SetStroke(pencolor);
    SetLineWidth(pen);
    if (path(pen / 2.0))
      content_ += "h S\n";
  }
  Touch(r.Offseted(offset_));
}

// ---- resources of the page ----

void PdfDraw::PutResource(pdf::SizedFont* font, pdf::Picture* picture) {
  const void* key = font ? static_cast<const void*>(font) : picture;
  // The pointer is the key, so a font or picture used again on the page keeps the number it got at
  // its first use.
  auto [it, fresh] = names_.try_emplace(key, int(out_->resources.size()) + 1);
  if (fresh)
    out_->resources.push_back({font, picture});
  content_ += font ? "/F" : "/I";
  pdf::PutInt(content_, it->second);
}

// ---- links ----

void PdfDraw::EscapeOp(std::string_view data) {
  if (data.substr(0, 6) == "label:") {
    // The label is kept only where a page is open or can be opened; Touch places it later.
    if (Ready())
      pending_label_ = String(data.substr(6));
    return;
  }
  if (data.substr(0, 4) != "url:" || !Ready())
    return;
  CloseLink();
  // Whatever link was open ends first; an empty target only ends it.
  std::string_view target = data.substr(4);
  if (target.empty())
    return;
  link_open_ = true;
  link_target_ = String(target);
  link_area_ = Rect();
}

void PdfDraw::CloseLink() {
  if (!link_open_)
    return;
  link_open_ = false;
  // A link over which nothing was drawn makes no annotation.
  if (link_area_.IsEmpty())
    return;
  String a = "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [";
  pdf::PutFixed(a, SheetX(link_area_.left));
  a += ' ';
  // PDF rectangles list the lower left corner first, so bottom comes before top here.
  pdf::PutFixed(a, SheetY(link_area_.bottom));
  a += ' ';
  pdf::PutFixed(a, SheetX(link_area_.right));
  a += ' ';
  pdf::PutFixed(a, SheetY(link_area_.top));
  if (link_target_[0] == '#') {
    // Resolved through the document's names when it ends: the label may come later.
    a += "] /Dest ";
    pdf::PutLiteral(a, link_target_.substr(1));
    a += " >>";
  } else {
    a += "] /A << /S /URI /URI ";
    pdf::PutLiteral(a, PercentEncoded(link_target_));
    a += " >> >>";
  }
  out_->annotations.push_back(std::move(a));
}

// ---- the document ----

void PdfDraw::WriteFonts() {
  int seq = 0;
  // Only fonts marked ok are written, numbered 1, 2 and so on in key order.
  for (auto& [key, font] : doc_.fonts)
    if (font->ok)
      font->Write(doc_.writer, ++seq);
  // In the order of their numbers; a font no page shows is left out.
  std::vector<pdf::SizedFont*> sized;
  // A sized font gets an id only from PutPage, so one never shown on a page stays out.
  for (auto& [key, s] : doc_.sized)
    if (s->id)
      sized.push_back(s.get());
  std::sort(sized.begin(), sized.end(), [](auto* a, auto* b) { return a->id < b->id; });
  for (pdf::SizedFont* s : sized)
    s->Write(doc_.writer);
}

void PdfDraw::EndDocument() {
  if (worker_ || doc_.finished)
    return;
  // Queued pages are written first. An open page, or a missing first page, is then made and ended,
  // so the document has at least one page. finished is set before the fonts are written, so later
  // drawing does nothing.
  WaitPages();
  doc_.workers.reset();
  if (page_open_ || doc_.page_ids.empty()) {
    Ready();
    EndPage();
  }
  doc_.finished = true;
  WriteFonts();
  String p = "<< /Type /Pages /Kids [";
  for (int id : doc_.page_ids) {
    pdf::PutInt(p, id);
    p += " 0 R ";
  }
  p += "] /Count ";
  pdf::PutInt(p, std::int64_t(doc_.page_ids.size()));
  p += " >>";
  doc_.writer.WriteObject(doc_.pages_id, p);
  int catalog = doc_.writer.NewObject(), info = doc_.writer.NewObject();
  String c = "<< /Type /Catalog /Pages ";
  pdf::PutInt(c, doc_.pages_id);
  c += " 0 R";
  // CFF fonts go in as OpenType font programs.
  if (std::any_of(doc_.fonts.begin(), doc_.fonts.end(),
                  [](const auto& f) { return f.second->ok && f.second->cff; }))
    c += " /Version /1.6";
  if (!doc_.labels.empty()) {
    c += " /Names << /Dests << /Names [";
    for (const auto& [name, place] : doc_.labels) {
      pdf::PutLiteral(c, name);
      c += " [";
      // The page index is clamped to the last page written; each destination shows its page at
      // left 0, with the label's top at the top of the view.
      pdf::PutInt(c, doc_.page_ids[std::size_t(std::min<int>(place.page, int(doc_.page_ids.size()) - 1))]);
      c += " 0 R /XYZ 0 ";
      pdf::PutFixed(c, SheetY(place.y));
      c += " null] ";
    }
    c += "] >> >>";
  }
  c += " >>";
  doc_.writer.WriteObject(catalog, c);
  String date = PdfDate(std::time(nullptr));
  String i = "<< /Creator (quibo) /Producer (quibo) /CreationDate ";
  pdf::PutLiteral(i, date);
  i += " >>";
  doc_.writer.WriteObject(info, i);
  // The identifier's seed uses the creation date, the page count and the info object's number.
  doc_.writer.Finish(catalog, info, FileId(date, int(doc_.page_ids.size()), info));
  doc_.result = doc_.writer.Take();
}

String PdfDraw::Finish() {
  EndDocument();
  return doc_.result;
}

String PdfDraw::TakeResult() {
  EndDocument();
  // The bytes are moved out, and the clear leaves an empty result for any later Finish.
  String out = std::move(doc_.result);
  doc_.result.clear();
  return out;
}

} // namespace quibo
