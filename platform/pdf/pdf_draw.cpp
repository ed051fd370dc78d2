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

#include <cairo.h>

#include "platform/draw/cairo_draw.h"
#include "platform/draw/font_engine.h"
#include "platform/pdf/pdf_document.h"
#include "platform/draw/metafile_svg.h"
#include "platform/pdf/pdf_font.h"

namespace quibo {

namespace {

constexpr double kPointsPerDot = 72.0 / 600.0;
// Control point distance of a quarter circle drawn as one cubic curve, per radius.
constexpr double kCircleKappa = 0.5522847498;
// Rectangles no thicker than this (dots: a pixel at 75 dpi) are drawn as strokes.
constexpr int kThinRect = 8;
// Slant of synthesised oblique text, as x shift per unit of height.
constexpr double kObliqueSlant = 0.2;
// Synthesised bold: outlines stroked with this fraction of the em besides being filled.
constexpr double kBoldStroke = 1.0 / 24;
// Colour glyphs are drawn as pictures up to this height in dots (two inches).
constexpr int kMaxColorGlyph = 1200;
// Content streams are compressed fast: they are most of the bytes and written once.
constexpr int kContentLevel = 1;
// Pictures are compressed well: they are stored once.
constexpr int kPictureLevel = 6;
// Threads painting queued pages by default: half the cores, at most four. Printing
// records the pages on the calling thread, and that walk is the pace: painting the
// recorded pages takes about half its time, so a few threads keep up with it, and more
// would only take cores from it.
constexpr int kMaxThreads = 4;

// Bytes of a literal string that need a backslash: the parentheses, the backslash, and
// CR, which a reader would take for a line end.
constexpr bool NeedsEscape(unsigned b) { return b == '(' || b == ')' || b == '\\' || b == '\r'; }

// A glyph id as the two bytes of a literal string (a simple font's code as one).
void PutGlyph(String& out, unsigned gid, bool one_byte) {
  char buf[4];
  int n = 0;
  for (unsigned b : {(gid >> 8) & 255, gid & 255}) {
    if (one_byte) {
      one_byte = false;
      continue;
    }
    if (NeedsEscape(b)) {
      buf[n++] = '\\';
      b = b == '\r' ? 'r' : b;
    }
    buf[n++] = char(b);
  }
  out.append(buf, std::size_t(n));
}

void PutColor(String& out, Color c) {
  pdf::PutFixed(out, c.GetR() / 255.0);
  out += ' ';
  pdf::PutFixed(out, c.GetG() / 255.0);
  out += ' ';
  pdf::PutFixed(out, c.GetB() / 255.0);
}

// Colours as paper shows them: no inversion, the default ink black.
Color Resolve(Color c) {
  if (c == DefaultInk())
    return Black();
  if (c == InvertColor())
    return LtGray();
  if (c.IsSpecial())
    return STextColor();
  return c;
}

// The components of a baseline or progressive JPEG (0 when no frame header is found),
// and whether an Adobe marker says its CMYK is stored inverted.
int JpegComponents(std::string_view s, bool& adobe) {
  adobe = false;
  std::size_t at = 2;
  while (at + 4 <= s.size()) {
    if (std::uint8_t(s[at]) != 0xFF)
      return 0;
    unsigned marker = std::uint8_t(s[at + 1]);
    if (marker == 0xFF) {
      at++;
      continue;
    }
    std::size_t length = (std::size_t(std::uint8_t(s[at + 2])) << 8) | std::uint8_t(s[at + 3]);
    if (marker == 0xEE && s.substr(at + 4, 5) == "Adobe")
      adobe = true;
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame)
      return at + 9 < s.size() ? std::uint8_t(s[at + 9]) : 0;
    if (marker == 0xDA || length < 2)
      return 0;
    at += 2 + length;
  }
  return 0;
}

// A URI as PDF wants it: 7-bit, with the bytes that are no URI characters as %XX.
String PercentEncoded(std::string_view uri) {
  static const char hex[] = "0123456789ABCDEF";
  String out;
  for (unsigned char b : uri) {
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
  gmtime_r(&t, &tm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "D:%04d%02d%02d%02d%02d%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// The file's identifier: 16 bytes that differ between files made at other times, by
// other processes, or of other content.
String FileId(const String& date, int pages, int objects) {
  static std::atomic<unsigned> serial{0};
  String seed = date + '/' + std::to_string(getpid()) + '/' + std::to_string(serial++) + '/' +
                std::to_string(pages) + '/' + std::to_string(objects);
  String id;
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

PdfDraw::PdfDraw(Size page) : PdfDraw(page, nullptr) {}

PdfDraw::PdfDraw(Size page, Stream& out) : PdfDraw(page, &out) {}

PdfDraw::PdfDraw(Size page, Stream* out)
    : page_(std::max(1, page.cx), std::max(1, page.cy)),
      own_doc_(std::make_unique<pdf::Document>(out)),
      doc_(*own_doc_),
      clip_(page_) {
  doc_.pages_id = doc_.writer.NewObject();
}

PdfDraw::PdfDraw(pdf::Document& doc, Size page) : page_(page), doc_(doc), worker_(true), clip_(page_) {}

PdfDraw::~PdfDraw() { EndDocument(); }

void PdfDraw::PlaceOnSheet(Size sheet, int scale_per_mille, Point origin) {
  doc_.sheet = Size(std::max(1, sheet.cx), std::max(1, sheet.cy));
  doc_.sheet_scale_per_mille = std::max(1, scale_per_mille);
  doc_.sheet_origin = origin;
}

Size PdfDraw::Sheet() const { return doc_.sheet.cx > 0 ? doc_.sheet : page_; }

double PdfDraw::SheetX(double x) const {
  return (doc_.sheet_origin.x + x * doc_.sheet_scale_per_mille / 1000) * kPointsPerDot;
}

double PdfDraw::SheetY(double y) const {
  return (Sheet().cy - doc_.sheet_origin.y - y * doc_.sheet_scale_per_mille / 1000) * kPointsPerDot;
}

void PdfDraw::OpenPage() {
  page_open_ = true;
  content_.clear();
  content_ += "0.12 0 0 -0.12 0 ";
  pdf::PutFixed(content_, Sheet().cy * kPointsPerDot);
  content_ += " cm\n";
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
  names_.clear();
}

bool PdfDraw::Ready() {
  if (page_open_)
    return true;
  if (worker_ || doc_.finished)
    return false;
  WaitPages();
  OpenPage();
  return true;
}

void PdfDraw::StartPage() {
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
  CloseLink();
  while (!stack_.empty())
    EndOp();
  EndText();
  offset_ = Point();
  clip_ = Rect(page_);
  gs_ = State();
  pdf::Deflate(content_, kContentLevel, out_->content);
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
      out = PaintPage(*paint); // as the pages before decided
    }
  }
  pdf::Writer& w = doc_.writer;
  bool masked = false;
  for (const auto& r : out->resources) {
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
  doc_.workers.reset();
  doc_.threads = std::clamp(n, 0, 64);
}

int PdfDraw::GetPageCount() const {
  return int(doc_.page_ids.size()) + (doc_.workers ? doc_.workers->Pending() : 0);
}

// ---- state ----

void PdfDraw::BeginOp() {
  State s = gs_;
  s.offset = offset_;
  s.clip = clip_;
  s.saved = false;
  stack_.push_back(s);
}

void PdfDraw::EndOp() {
  if (stack_.empty())
    return; // an unpaired End changes nothing
  const State& s = stack_.back();
  offset_ = s.offset;
  clip_ = s.clip;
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
  if (Ready()) {
    stack_.back().saved = true;
    EndText();
    content_ += "q ";
    PutRect(q.left, q.top, q.Width(), q.Height());
    content_ += " re W n\n";
  }
  return !clip_.IsEmpty();
}

bool PdfDraw::ClipoffOp(const Rect& r) {
  bool visible = ClipOp(r);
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
  c = Resolve(c);
  if (c == gs_.fill)
    return;
  gs_.fill = c;
  PutColor(content_, c);
  content_ += " rg\n";
}

void PdfDraw::SetStroke(Color c) {
  c = Resolve(c);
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
  double hx = x1 == x2 || y1 != y2 ? h : 0.0;
  double hy = y1 == y2 || x1 != x2 ? h : 0.0;
  PutPoint(x1 + offset_.x + hx, y1 + offset_.y + hy);
  content_ += " m ";
  PutPoint(x2 + offset_.x + hx, y2 + offset_.y + hy);
  content_ += " l S\n";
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
  Rect bounds(points[0], Size(0, 0));
  for (int i = 0; i < count; i++) {
    PutPoint(points[i].x + offset_.x, points[i].y + offset_.y);
    content_ += i == 0 ? " m " : " l ";
    bounds = bounds | Rect(points[i], Size(1, 1));
  }
  content_ += IsNull(fill) ? "h S\n" : stroke ? "h B\n" : "h f\n";
  Touch(bounds.Offseted(offset_).Inflated(width / 2));
}

void PdfDraw::DrawEllipseOp(const Rect& r, Color fill, int pen, Color pencolor) {
  if (!Ready())
    return;
  EndText();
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

// ---- text ----

pdf::EmbeddedFont* PdfDraw::GetFont(cairo_font_face_t* face) {
  if (face == last_face_)
    return last_font_;
  pdf::EmbeddedFont* font = nullptr;
  auto it = font_by_face_.find(face);
  if (it != font_by_face_.end()) {
    font = it->second;
  } else {
    font_engine::FaceSource source;
    if (font_engine::GetFaceSource(face, source)) {
      String key = source.path + '\n' + AsString(source.index) + (source.synth_bold ? "b" : "") +
                   (source.synth_oblique ? "i" : "");
      std::lock_guard lock(doc_.mutex);
      auto& slot = doc_.fonts[key];
      if (!slot) {
        slot = std::make_unique<pdf::EmbeddedFont>(source.path, source.index);
        slot->synth_bold = source.synth_bold;
        slot->synth_oblique = source.synth_oblique;
      }
      font = slot->ok ? slot.get() : nullptr;
    }
    font_by_face_[face] = font;
  }
  last_face_ = face;
  last_font_ = font;
  return font;
}

pdf::SizedFont* PdfDraw::GetSized(pdf::EmbeddedFont* font, int size, int page) {
  if (last_sized_ && last_sized_->font == font && last_sized_->size == size && last_sized_->page == page)
    return last_sized_;
  std::lock_guard lock(doc_.mutex);
  auto& slot = doc_.sized[{font, size, page}];
  if (!slot)
    slot = std::make_unique<pdf::SizedFont>(font, size, page);
  last_sized_ = slot.get();
  return last_sized_;
}

bool PdfDraw::UseGlyph(pdf::EmbeddedFont* f, LocalGlyphs* local, unsigned g, char32_t c) {
  if (!local)
    return f->Use(g, c);
  if (g == 0)
    return false;
  std::vector<char32_t>& u = local->unicode;
  if (u.empty())
    u.assign(f->GetGlyphCount(), 0);
  if (!u[g]) {
    u[g] = c ? c : kReplacementChar;
    local->used.push_back(g);
  }
  return u[g] == c;
}

std::int64_t PdfDraw::GlyphWidth(pdf::SizedFont* sf, LocalGlyphs* local, unsigned g, int advance) {
  if (!local)
    return sf->Width(g, advance);
  std::vector<std::int64_t>& w = local->widths;
  if (g >= w.size())
    w.resize(g + 1, -1);
  if (w[g] < 0) {
    w[g] = sf->WidthOf(advance);
    local->used.push_back(g);
  }
  return w[g];
}

void PdfDraw::PutResource(pdf::SizedFont* font, pdf::Picture* picture) {
  const void* key = font ? static_cast<const void*>(font) : picture;
  auto [it, fresh] = names_.try_emplace(key, int(out_->resources.size()) + 1);
  if (fresh)
    out_->resources.push_back({font, picture});
  content_ += font ? "/F" : "/I";
  pdf::PutInt(content_, it->second);
}

void PdfDraw::DrawTextOp(int x, int y, const char32_t* text, int count, Font font, Color ink, const int* dx) {
  int h = font.GetHeight();
  if (!Ready() || count <= 0 || h <= 0 || IsNull(ink))
    return;
  font_engine::ResolveGlyphs(font, text, count, glyphs_);
  x += offset_.x;
  y += offset_.y;
  int baseline = y + font.GetAscent();
  int em = font.GetWidth() > 0 ? font.GetWidth() : h; // along the line
  // Dots per thousandth of a width unit (1/1000 em) along the line.
  double unit = em / 1e6;
  SetFill(ink);
  std::int64_t px = x;
  pdf::SizedFont* seg = nullptr;     // the font of the TJ being written
  double cur = 0;                    // where the reader puts the next glyph of it
  cairo_font_face_t* face = nullptr; // of the glyph before, with its fonts
  pdf::EmbeddedFont* f = nullptr;
  pdf::SizedFont* sf = nullptr;
  // A worker's notes of the font and sized font, which the pages before may contradict.
  LocalGlyphs* local_f = nullptr;
  LocalGlyphs* local_sf = nullptr;
  struct Picture {
    std::int64_t x;
    const font_engine::Glyph* glyph;
  };
  std::vector<Picture> pictures; // colour glyphs, drawn once the text is written
  auto close_segment = [&] {
    if (seg)
      content_ += ")]TJ\n";
    seg = nullptr;
  };
  for (int i = 0; i < count; i++) {
    const font_engine::Glyph& g = glyphs_[i];
    std::int64_t next = px + (dx ? dx[i] : g.advance);
    // Control characters are gaps; a space is drawn, so that copied text keeps it.
    if (!g.face || text[i] < 32 || (text[i] == 32 && g.index == 0)) {
      px = next;
      continue;
    }
    if (g.face != face) {
      face = g.face;
      f = GetFont(face);
      sf = f && !f->simple ? GetSized(f, em, 0) : nullptr;
      local_f = worker_ && f ? &local_[f] : nullptr;
      local_sf = worker_ && sf ? &local_[sf] : nullptr;
      if (local_f)
        local_f->font = f;
      if (local_sf)
        local_sf->sized = sf;
    }
    if (!f || !f->Has(g.index)) {
      px = next;
      continue;
    }
    unsigned key = g.index; // what the string holds: the glyph id, or a simple font's code
    if (f->simple) {
      if (worker_) { // its codes are given out in page order
        out_->redo = true;
        px = next;
        continue;
      }
      int code = f->Code(g.index);
      if (code < 0) {
        px = next;
        continue;
      }
      sf = GetSized(f, em, code >> 8);
      key = unsigned(code & 255);
    }
    // A character the font's Unicode map cannot give back is shown in a span of its own
    // that says which it is.
    bool exact = UseGlyph(f, local_f, g.index, text[i]);
    if (!exact) {
      close_segment();
      BeginText();
      content_ += "/Span <</ActualText <FEFF";
      pdf::PutHex(content_, ToUtf16(text[i], true));
      content_ += ">>> BDC\n";
    }
    if (sf != seg) {
      close_segment();
      BeginText();
      int mode = f->synth_bold ? 2 : 0; // synthesised bold: outlines stroked as well
      if (f->synth_bold) {
        SetStroke(ink);
        SetLineWidth(h * kBoldStroke);
      }
      if (mode != gs_.render_mode) {
        gs_.render_mode = mode;
        pdf::PutInt(content_, mode);
        content_ += " Tr\n";
      }
      // Size 1, the text matrix scales: every number stays whole.
      if (gs_.font != sf) {
        gs_.font = sf;
        PutResource(sf, nullptr);
        content_ += " 1 Tf\n";
      }
      pdf::PutInt(content_, em);
      content_ += " 0 ";
      pdf::PutFixed(content_, f->synth_oblique ? kObliqueSlant * h : 0.0);
      content_ += ' ';
      pdf::PutInt(content_, -h);
      content_ += ' ';
      pdf::PutInt(content_, px);
      content_ += ' ';
      pdf::PutInt(content_, baseline);
      content_ += " Tm [(";
      seg = sf;
      cur = double(px);
    } else {
      // The widths are the layout's advances: an adjustment is needed where the caller
      // gave other advances (spaces, justified text) or the rounding of the widths has
      // added up to a thousandth.
      double off = cur - double(px);
      if (off >= unit / 2 || off <= -unit / 2) {
        std::int64_t adjust = std::llround(off / unit);
        content_ += ')';
        pdf::PutMillis(content_, adjust);
        content_ += '(';
        cur -= double(adjust) * unit;
      }
    }
    PutGlyph(content_, key, f->simple);
    if (f->color)
      pictures.push_back({px, &g});
    cur += double(GlyphWidth(sf, local_sf, key, g.advance)) * unit;
    px = next;
    if (!exact) {
      close_segment();
      content_ += "EMC\n";
    }
  }
  close_segment();
  for (const Picture& p : pictures) {
    const Image& img =
        ColorGlyph(p.glyph->face, p.glyph->index, em, h, p.glyph->advance, font.GetAscent(), font.GetCy());
    if (!img.IsEmpty()) {
      BeginOp();
      offset_ = Point();
      DrawImageOp(int(p.x), y, img.GetWidth(), img.GetHeight(), img, Rect(img.GetSize()), Null);
      EndOp();
    }
  }
  int width = int(px - x);
  if (font.IsUnderline() || font.IsStrikeout()) {
    EndText();
    font_engine::Decoration d = font_engine::GetDecoration(font);
    if (font.IsUnderline()) {
      PutRect(x, baseline + d.underline_offset, width, d.underline_thickness);
      content_ += " re f\n";
    }
    if (font.IsStrikeout()) {
      PutRect(x, baseline + d.strikeout_offset, width, d.strikeout_thickness);
      content_ += " re f\n";
    }
  }
  Touch(Rect(x, y, x + std::max(width, 1), y + font.GetCy()));
}

// ---- pictures ----

const Image& PdfDraw::ColorGlyph(cairo_font_face_t* face, unsigned glyph, int em, int h, int advance,
                                 int ascent, int cy) {
  auto key = std::make_tuple(face, glyph, em, h, advance);
  auto it = doc_.color_glyphs.find(key);
  if (it != doc_.color_glyphs.end())
    return it->second;
  Image& img = doc_.color_glyphs[key];
  if (advance <= 0 || cy <= 0 || advance > 4 * kMaxColorGlyph || cy > kMaxColorGlyph)
    return img;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, advance, cy);
  cairo_t* cr = cairo_create(s);
  cairo_set_font_face(cr, face);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, em, h);
  cairo_set_font_matrix(cr, &m);
  // Scaled to the layout's advance, so that the picture fills its place and no more.
  cairo_glyph_t g{glyph, 0, double(ascent)};
  cairo_text_extents_t e;
  cairo_glyph_extents(cr, &g, 1, &e);
  if (e.x_advance > advance) {
    double k = advance / e.x_advance;
    cairo_matrix_init_scale(&m, em * k, h * k);
    cairo_set_font_matrix(cr, &m);
  }
  cairo_show_glyphs(cr, &g, 1);
  cairo_destroy(cr);
  img = CairoSurfaceToImage(s);
  cairo_surface_destroy(s);
  return img;
}

namespace {

// The picture of an image (all of it in tint when that is not null), its pixels split
// into colours and a soft mask unless it is opaque.
std::unique_ptr<pdf::Picture> MakePicture(const Image& img, Color tint) {
  int w = img.GetWidth(), h = img.GetHeight();
  std::size_t n = std::size_t(img.GetLength());
  String rgb(n * 3, '\0'), alpha(n, '\0');
  bool opaque = true;
  Color t = IsNull(tint) ? tint : Resolve(tint);
  std::size_t k = 0;
  for (const RGBA* p = img.begin(); k < n; p++, k++) {
    if (IsNull(t)) {
      rgb[3 * k] = char(p->r);
      rgb[3 * k + 1] = char(p->g);
      rgb[3 * k + 2] = char(p->b);
    } else {
      rgb[3 * k] = char(t.GetR());
      rgb[3 * k + 1] = char(t.GetG());
      rgb[3 * k + 2] = char(t.GetB());
    }
    alpha[k] = char(p->a);
    opaque = opaque && p->a == 255;
  }
  auto pic = std::make_unique<pdf::Picture>();
  String size = " /Width ";
  pdf::PutInt(size, w);
  size += " /Height ";
  pdf::PutInt(size, h);
  size += " /BitsPerComponent 8";
  // Interpolated when scaled, as pictures look on the screen.
  pic->dict = " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceRGB /Interpolate true";
  pdf::Deflate(rgb, kPictureLevel, pic->data);
  if (!opaque) {
    pic->masked = true;
    pic->mask_dict = " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceGray /Interpolate true";
    pdf::Deflate(alpha, kPictureLevel, pic->mask_data);
  }
  return pic;
}

} // namespace

void PdfDraw::WritePicture(pdf::Picture& pic) {
  if (pic.id)
    return;
  pdf::Writer& w = doc_.writer;
  if (pic.form) {
    pic.id = pdf::WriteForm(w, *pic.form);
    pic.form.reset();
    return;
  }
  String dict = std::move(pic.dict);
  if (pic.masked) {
    int mask = w.NewObject();
    w.WriteDeflatedStream(mask, pic.mask_dict, pic.mask_data);
    dict += " /SMask ";
    pdf::PutInt(dict, mask);
    dict += " 0 R";
  }
  pic.id = w.NewObject();
  if (pic.deflated)
    w.WriteDeflatedStream(pic.id, dict, pic.data);
  else
    w.WriteStream(pic.id, dict, pic.data, false);
  // Written once: the bytes are not needed again.
  pic.data = String();
  pic.mask_data = String();
  pic.mask_dict = String();
}

void PdfDraw::ShowImage(pdf::Picture* picture, const Rect& r, const Rect& src, Size size) {
  EndText();
  double sx = double(r.Width()) / src.Width(), sy = double(r.Height()) / src.Height();
  bool part = src != Rect(size);
  content_ += "q ";
  if (part) {
    PutRect(r.left, r.top, r.Width(), r.Height());
    content_ += " re W n ";
  }
  PutPoint(size.cx * sx, 0);
  content_ += " 0 ";
  pdf::PutFixed(content_, -size.cy * sy);
  content_ += ' ';
  PutPoint(r.left - src.left * sx, r.top - src.top * sy + size.cy * sy);
  content_ += " cm ";
  PutResource(nullptr, picture);
  content_ += " Do Q\n";
  Touch(r);
}

void PdfDraw::DrawImageOp(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color color) {
  if (!Ready() || img.IsEmpty() || src.IsEmpty() || cx <= 0 || cy <= 0)
    return;
  std::uint32_t tint = IsNull(color) ? 0
                                     : 0x1000000u | (Resolve(color).GetR() << 16) |
                                           (Resolve(color).GetG() << 8) | Resolve(color).GetB();
  auto key = std::make_pair(img.GetSerialId(), tint);
  pdf::Picture* pic = nullptr;
  {
    std::lock_guard lock(doc_.mutex);
    auto it = doc_.images.find(key);
    if (it != doc_.images.end())
      pic = it->second.get();
  }
  if (!pic) {
    // Made outside the lock: another thread may make the same one meanwhile, and the
    // first kept wins.
    std::unique_ptr<pdf::Picture> made = MakePicture(img, color);
    std::lock_guard lock(doc_.mutex);
    auto& slot = doc_.images[key];
    if (!slot)
      slot = std::move(made);
    pic = slot.get();
  }
  ShowImage(pic, RectC(x + offset_.x, y + offset_.y, cx, cy), src, img.GetSize());
}

bool PdfDraw::DrawJpeg(const Rect& r, const String& jpeg, Size size) {
  bool adobe = false;
  int components = JpegComponents(jpeg, adobe);
  if (components != 1 && components != 3 && components != 4)
    return false;
  if (!Ready() || r.IsEmpty() || size.cx <= 0 || size.cy <= 0)
    return true;
  auto key = std::make_pair(std::hash<std::string_view>()(jpeg), jpeg.size());
  pdf::Picture* pic = nullptr;
  {
    std::lock_guard lock(doc_.mutex);
    auto& slot = doc_.jpegs[key];
    if (!slot) {
      slot = std::make_unique<pdf::Picture>();
      String& dict = slot->dict;
      dict = " /Type /XObject /Subtype /Image /Width ";
      pdf::PutInt(dict, size.cx);
      dict += " /Height ";
      pdf::PutInt(dict, size.cy);
      dict += " /BitsPerComponent 8 /ColorSpace ";
      dict += components == 1 ? "/DeviceGray" : components == 3 ? "/DeviceRGB" : "/DeviceCMYK";
      if (components == 4 && adobe)
        dict += " /Decode [1 0 1 0 1 0 1 0]";
      dict += " /Interpolate true /Filter /DCTDecode";
      slot->data = jpeg;
      slot->deflated = false;
    }
    pic = slot.get();
  }
  ShowImage(pic, r.Offseted(offset_), Rect(size), size);
  return true;
}

bool PdfDraw::DrawMetafile(const Rect& r, std::string_view bytes) {
  if (!Ready())
    return false;
  auto key = std::make_pair(std::hash<std::string_view>()(bytes), bytes.size());
  pdf::Picture* pic = nullptr;
  bool known = false;
  {
    std::lock_guard lock(doc_.mutex);
    auto it = doc_.metafiles.find(key);
    if (it != doc_.metafiles.end()) {
      known = true;
      pic = it->second.get();
    }
  }
  if (!known) {
    // Made outside the lock, as pictures are; the first kept wins.
    std::unique_ptr<pdf::Picture> made;
    MetafileSvg svg = GetMetafileSvg(bytes);
    if (svg.state == MetafileSvg::kPending)
      return false;
    auto form = std::make_unique<pdf::Form>();
    if (svg.state == MetafileSvg::kReady && pdf::MakeSvgForm(*svg.svg, *form)) {
      made = std::make_unique<pdf::Picture>();
      made->form = std::move(form);
      made->masked = true; // blended in a group of the page, as its soft masks are
    }
    std::lock_guard lock(doc_.mutex);
    auto [it, fresh] = doc_.metafiles.try_emplace(key);
    if (fresh)
      it->second = std::move(made);
    pic = it->second.get();
  }
  if (!pic)
    return false;
  if (!r.IsEmpty())
    ShowImage(pic, r.Offseted(offset_), Rect(0, 0, 1, 1), Size(1, 1));
  return true;
}

// ---- links ----

void PdfDraw::EscapeOp(std::string_view data) {
  if (data.substr(0, 6) == "label:") {
    if (Ready())
      pending_label_ = String(data.substr(6));
    return;
  }
  if (data.substr(0, 4) != "url:" || !Ready())
    return;
  CloseLink();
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
  if (link_area_.IsEmpty())
    return;
  String a = "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [";
  pdf::PutFixed(a, SheetX(link_area_.left));
  a += ' ';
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
  for (auto& [key, font] : doc_.fonts)
    if (font->ok)
      font->Write(doc_.writer, ++seq);
  // In the order of their numbers; a font no page shows is left out.
  std::vector<pdf::SizedFont*> sized;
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
  doc_.writer.Finish(catalog, info, FileId(date, int(doc_.page_ids.size()), info));
  doc_.result = doc_.writer.Take();
}

String PdfDraw::Finish() {
  EndDocument();
  return doc_.result;
}

String PdfDraw::TakeResult() {
  EndDocument();
  String out = std::move(doc_.result);
  doc_.result.clear();
  return out;
}

} // namespace quibo
