/*
 * Serialises, checks and replays recorded drawings. Deserialize goes through Read, which parses
 * the header and the images. CheckOps then walks the whole operation stream, recursing into nested
 * drawings through CheckNested, so an accepted drawing has only known operations and in-range
 * lengths, counts and image indexes. Replay decodes the same stream onto a Draw target, mapping
 * recorded coordinates into the target rectangle with Mapper. It keeps a stack of recorded offsets
 * that mirrors each state it pushes on the target. LoadDrawing reads one serialised form from a
 * stream and hands it to Deserialize.
 */
#include "platform/draw/drawing.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/draw/draw.h"
#include "platform/draw/drawing_ops.h"
#include "platform/draw/picture_file_replay.h"
#include "platform/draw/metafile_svg.h"

// Serialised form, integers 32-bit little-endian:
//   "QDRW"  magic
//   1       version
//   cx cy   the recorded size
//   n       length of the operation stream, then its n bytes (drawing_ops.h)
//   k       number of images, then each: width height hotx hoty dotsx dotsy and
//           width * height * 4 bytes of RGBA pixels, rows top to bottom
// Readers refuse another magic or version.

namespace quibo {

using namespace drawing_ops;

namespace {

constexpr char kMagic[4] = {'Q', 'D', 'R', 'W'};
constexpr int kVersion = 1;
// Drawings nested in drawings: deeper nesting in outside data is refused.
constexpr int kMaxNesting = 16;

// A colour is one 32-bit integer holding its raw value, rebuilt with Color::FromRaw.
Color GetColor(Reader& r) { return Color::FromRaw(std::uint32_t(r.Int())); }
// A rectangle is stored as four integers in the order left, top, right, bottom.
Rect GetRect(Reader& r) {
  Rect q;
  q.left = r.Int();
  q.top = r.Int();
  q.right = r.Int();
  q.bottom = r.Int();
  return q;
}

// It is declared ahead because CheckOps and Read call each other through it for nested drawings.
bool CheckNested(std::string_view data, int depth);

// Walks the whole stream; false on any damage.
bool CheckOps(std::string_view ops, std::size_t image_count, int depth) {
  // Each case skips exactly the bytes that Replay reads for that operation, so the two must change
  // together. A length is compared with the bytes remaining before it is skipped.
  Reader r(ops);
  while (r.ok() && !r.AtEnd()) {
    switch (r.Byte()) {
      case BEGIN:
      case END: break;
      // OFFSET holds two integers, CLIP and CLIPOFF a rectangle, and RECT x, y, cx, cy and a
      // colour.
      case OFFSET: r.Bytes(8); break;
      case CLIP:
      case CLIPOFF: r.Bytes(16); break;
      case RECT: r.Bytes(20); break;
      case IMAGE: {
        // IMAGE holds the destination as four integers, the image index, the source rectangle and
        // a tint colour. The index must name one of the images read with the drawing.
        r.Bytes(16);
        std::uint32_t index = std::uint32_t(r.Int());
        r.Bytes(20);
        if (index >= image_count)
          return false;
        break;
      }
      case JPEG:
      case PNG:
      case METAFILE: {
        r.Bytes(16);
        std::uint32_t n = std::uint32_t(r.Int());
        if (n > r.Remaining())
          return false;
        r.Bytes(n);
        break;
      }
      case LINE: r.Bytes(24); break;
      case POLYGON: {
        // POLYGON holds a count, that many 8-byte points, then fill, width and outline (12 bytes).
        // The count is bounded before it is multiplied out.
        std::uint32_t n = std::uint32_t(r.Int());
        if (n > kMaxCount || std::uint64_t(n) * 8 > r.Remaining())
          return false;
        r.Bytes(std::size_t(n) * 8 + 12);
        break;
      }
      case ELLIPSE: r.Bytes(28); break;
      case TEXT: {
        // TEXT holds x, y, an 8-byte font and the ink, then a count and a flag that must be 0 or
        // 1. Each character takes 4 bytes, plus 4 more for its advance when the flag is 1.
        r.Bytes(8 + 8 + 4);
        std::uint32_t n = std::uint32_t(r.Int());
        std::int32_t has_dx = r.Int();
        if (n > kMaxCount || (has_dx != 0 && has_dx != 1))
          return false;
        std::uint64_t bytes = std::uint64_t(n) * (has_dx ? 8 : 4);
        if (bytes > r.Remaining())
          return false;
        r.Bytes(std::size_t(bytes));
        break;
      }
      case DRAWING: {
        r.Bytes(16);
        std::uint32_t n = std::uint32_t(r.Int());
        if (n > r.Remaining())
          return false;
        // A nested drawing must parse on its own one level deeper and fill exactly its n bytes.
        if (!CheckNested(r.Bytes(n), depth + 1))
          return false;
        break;
      }
      case ESCAPE: {
        std::uint32_t n = std::uint32_t(r.Int());
        if (n > r.Remaining())
          return false;
        r.Bytes(n);
        break;
      }
      default: return false;
    }
  }
  return r.ok();
}

Drawing Read(std::string_view data, int depth, bool* ok, std::size_t* used) {
  // Every failure goes through fail, which zeroes *used and gives an empty drawing.
  auto fail = [&] {
    if (ok)
      *ok = false;
    if (used)
      *used = 0;
    return Drawing();
  };
  // The outermost drawing is depth 0, so 16 nested levels are accepted and a 17th is refused.
  if (depth > kMaxNesting)
    return fail();
  Reader r(data);
  std::string_view magic = r.Bytes(4);
  if (!r.ok() || magic != std::string_view(kMagic, 4) || r.Int() != kVersion)
    return fail();
  Drawing d;
  int cx = r.Int();
  int cy = r.Int();
  // The recorded size is kept as stored; Mapper handles sizes of 0 or less at replay.
  d.SetSize(Size(cx, cy));
  std::uint32_t n = std::uint32_t(r.Int());
  if (!r.ok() || n > r.Remaining())
    return fail();
  d.Ops() = String(r.Bytes(n));
  std::uint32_t k = std::uint32_t(r.Int());
  // Each image has a 24-byte header, so a count that cannot fit in the remaining bytes is refused
  // before any image is allocated.
  if (!r.ok() || std::uint64_t(k) * 24 > r.Remaining())
    return fail();
  for (std::uint32_t i = 0; i < k; i++) {
    int w = r.Int(), h = r.Int();
    Point hot;
    hot.x = r.Int();
    hot.y = r.Int();
    Size dots;
    dots.cx = r.Int();
    dots.cy = r.Int();
    // The pixel byte count is formed in 64 bits only after IsImageSizeAllowed. Example: a 3 x 2
    // image needs 24 pixel bytes after its header.
    if (!r.ok() || !IsImageSizeAllowed(w, h) || std::uint64_t(w) * std::uint64_t(h) * 4 > r.Remaining())
      return fail();
    ImageBuffer b(w, h);
    std::string_view px = r.Bytes(std::size_t(std::uint64_t(w) * h * 4));
    std::memcpy(b.begin(), px.data(), px.size());
    b.SetHotSpot(hot);
    b.SetDots(dots);
    d.Images().push_back(Image(std::move(b)));
  }
  // The operations are checked after the images because IMAGE indexes are checked against their
  // count.
  if (!r.ok() || !CheckOps(d.GetOps(), d.GetImages().size(), depth))
    return fail();
  if (ok)
    *ok = true;
  // *used may be less than data.size(); Deserialize accepts trailing bytes, but CheckNested does
  // not.
  if (used)
    *used = r.Pos();
  return d;
}

bool CheckNested(std::string_view data, int depth) {
  bool ok = false;
  std::size_t used = 0;
  Read(data, depth, &ok, &used);
  return ok && used == data.size();
}

// Maps recorded coordinates (size s) onto the target rectangle t.
class Mapper {
 public:
  Mapper(Size s, const Rect& t) : t_(t) {
    // A recorded size of 0 or less falls back to the target's own, giving a scale of 1, and the
    // divisor is kept at least 1.
    sx_ = s.cx > 0 ? s.cx : t.Width();
    sy_ = s.cy > 0 ? s.cy : t.Height();
    if (sx_ <= 0)
      sx_ = 1;
    if (sy_ <= 0)
      sy_ = 1;
  }
  // Coordinates of damaged drawings can be anything: they are clamped so that the
  // products stay in 64 bits and the results, and their differences, in int.
  int X(std::int64_t x) const { return Fit(t_.left + Div(std::int64_t(Fit(x)) * t_.Width(), sx_)); }
  // Y maps like X: target extent over recorded extent, with floor division. Example: recorded
  // width 100 onto a target at left 10 and 200 wide maps x = 25 to 10 + 25 * 200 / 100 = 60.
  int Y(std::int64_t y) const { return Fit(t_.top + Div(std::int64_t(Fit(y)) * t_.Height(), sy_)); }
  Point P(Point p, Point off) const {
    return Point(X(std::int64_t(p.x) + off.x), Y(std::int64_t(p.y) + off.y));
  }
  static int Fit(std::int64_t v) { return int(std::clamp<std::int64_t>(v, -kFar, kFar)); }
  static constexpr std::int64_t kFar = 1000000000;
  Rect R(const Rect& r, Point off) const {
    return Rect(X(std::int64_t(r.left) + off.x), Y(std::int64_t(r.top) + off.y),
                X(std::int64_t(r.right) + off.x), Y(std::int64_t(r.bottom) + off.y));
  }
  // A length, such as a pen width, scaled by the mean of the two ratios.
  int Len(int v) const {
    // Example: recorded 100 x 100 into 200 x 100 gives k = (2 + 1) / 2 = 1.5, so a width of 2
    // becomes 3; results are bounded to 0 .. one billion.
    double k = (double(t_.Width()) / sx_ + double(t_.Height()) / sy_) / 2;
    double r = std::round(v * k);
    return r > 1e9 ? 1000000000 : r < 0 ? 0 : int(r);
  }
  int FontHeight(int h) const {
    double r = std::round(double(h) * t_.Height() / sy_);
    // The height keeps its sign; only its magnitude is bounded by TextLimit.
    return int(std::clamp<double>(r, -TextLimit(), TextLimit()));
  }
  // A font's own width (0: the face's) scales by the horizontal ratio, bounded like the
  // height; a width that would round to 0 stays the narrowest one.
  int FontWidth(int w) const {
    if (w <= 0)
      return w;
    double r = std::round(double(w) * t_.Width() / sx_);
    return int(std::clamp<double>(r, 1, TextLimit()));
  }
  // Glyphs over four times the target's size show nothing of use there, and each size
  // drawn keeps its glyph images in the renderer's caches.
  int TextLimit() const {
    // Example: a 50 x 30 target allows glyphs up to 4 * 50 = 200 high; larger targets stop at
    // kMaxDrawingTextHeight.
    const std::int64_t side = std::max<std::int64_t>({t_.Width(), t_.Height(), 1});
    return int(std::min<std::int64_t>(kMaxDrawingTextHeight, 4 * side));
  }

 private:
  static std::int64_t Div(std::int64_t a, std::int64_t b) {
    // Floor division so that negative coordinates map consistently.
    std::int64_t q = a / b;
    // C++ division truncates toward zero, so when the remainder is nonzero and the signs differ
    // the quotient is lowered by one. Example: -3 / 2 truncates to -1 and becomes -2, so x = -1 at
    // scale 3/2 lands at -2, the floor of -1.5.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
  }
  Rect t_;
  std::int64_t sx_, sy_;
};

std::size_t DrawingBytes(const Drawing& d) {
  // Counts the operation bytes plus four bytes per image pixel; the serialised headers are not
  // counted.
  std::size_t n = d.GetOps().size();
  for (const Image& img : d.GetImages())
    n += std::size_t(img.GetWidth()) * std::size_t(img.GetHeight()) * 4;
  return n;
}

void Replay(Draw& w, const Rect& target, const Drawing& d) {
  Mapper m(d.GetSize(), target);
  const std::vector<Image>& images = d.GetImages();
  // The stream is decoded directly onto w. A length past the data or an unknown byte marks the
  // reader failed, which ends the loop.
  Reader r(d.GetOps());
  // The recorded offset, and for each pushed state the offset to return to.
  Point off;
  std::vector<Point> stack;
  // This clip is the outermost pushed state; the last End, after the loop, pops it.
  w.Clip(target);
  while (r.ok() && !r.AtEnd()) {
    std::uint8_t op = r.Byte();
    switch (op) {
      case BEGIN:
        stack.push_back(off);
        w.Begin();
        break;
      case END:
        // An END with nothing pushed is ignored, so it cannot pop the entry clip or the caller's
        // states.
        if (!stack.empty()) {
          off = stack.back();
          stack.pop_back();
          w.End();
        }
        break;
      case OFFSET: {
        Point p;
        p.x = r.Int();
        p.y = r.Int();
        // OFFSET pushes a plain state and moves only the recorded offset, which is applied before
        // mapping; Replay does not call the target's Offset.
        stack.push_back(off);
        w.Begin();
        off = Point(Mapper::Fit(std::int64_t(off.x) + p.x), Mapper::Fit(std::int64_t(off.y) + p.y));
        break;
      }
      case CLIP:
      case CLIPOFF: {
        Rect c = GetRect(r);
        stack.push_back(off);
        w.Clip(m.R(c, off));
        // CLIPOFF also moves the origin to the clip's top-left corner, in recorded units.
        if (op == CLIPOFF)
          off = Point(Mapper::Fit(std::int64_t(off.x) + c.left), Mapper::Fit(std::int64_t(off.y) + c.top));
        break;
      }
      case RECT: {
        int x = r.Int(), y = r.Int(), cx = r.Int(), cy = r.Int();
        Color c = GetColor(r);
        // cx and cy become right and bottom before the whole rectangle is mapped, so rectangles
        // that touch in the recording share mapped edges.
        w.DrawRect(m.R(Rect(x, y, Mapper::Fit(std::int64_t(x) + cx), Mapper::Fit(std::int64_t(y) + cy)), off),
                   c);
        break;
      }
      case IMAGE: {
        Rect dst = GetRect(r);
        std::uint32_t index = std::uint32_t(r.Int());
        Rect src = GetRect(r);
        Color c = GetColor(r);
        if (!r.ok() || index >= images.size())
          break;
        // The third and fourth destination integers are a width and a height, turned into right
        // and bottom before mapping. A Null tint draws the src part; any other colour tints the
        // whole image.
        Rect q = m.R(Rect(dst.left, dst.top, Mapper::Fit(std::int64_t(dst.left) + dst.right),
                          Mapper::Fit(std::int64_t(dst.top) + dst.bottom)),
                     off);
        const Image& img = images[index];
        if (IsNull(c))
          w.DrawImage(q.left, q.top, q.Width(), q.Height(), img, src);
        else
          w.DrawImage(q.left, q.top, q.Width(), q.Height(), img, c);
        break;
      }
      case JPEG:
      case PNG: {
        Rect dst = GetRect(r);
        std::uint32_t n = std::uint32_t(r.Int());
        // A length past the data fails the reader, which ends the replay at this record.
        if (n > r.Remaining()) {
          r.Fail();
          break;
        }
        String bytes(r.Bytes(n));
        Rect q = m.R(Rect(dst.left, dst.top, Mapper::Fit(std::int64_t(dst.left) + dst.right),
                          Mapper::Fit(std::int64_t(dst.top) + dst.bottom)),
                     off);
        if (op == JPEG)
          ReplayJpeg(w, q, bytes);
        else
          ReplayPng(w, q, bytes);
        break;
      }
      case METAFILE: {
        Rect dst = GetRect(r);
        std::uint32_t n = std::uint32_t(r.Int());
        if (n > r.Remaining()) {
          r.Fail();
          break;
        }
        std::string_view bytes = r.Bytes(n);
        Rect q = m.R(Rect(dst.left, dst.top, Mapper::Fit(std::int64_t(dst.left) + dst.right),
                          Mapper::Fit(std::int64_t(dst.top) + dst.bottom)),
                     off);
        // The metafile bytes are handed on unparsed; the destination is mapped the same way as for
        // images.
        ReplayMetafile(w, q, bytes);
        break;
      }
      case LINE: {
        Point a, b;
        a.x = r.Int();
        a.y = r.Int();
        b.x = r.Int();
        b.y = r.Int();
        int width = r.Int();
        Color c = GetColor(r);
        // Mapped line widths are at least 1, so a thin recorded line stays visible at any scale.
        w.DrawLine(m.P(a, off), m.P(b, off), std::max(1, m.Len(width)), c);
        break;
      }
      case POLYGON: {
        std::uint32_t n = std::uint32_t(r.Int());
        if (n > kMaxCount || std::uint64_t(n) * 8 > r.Remaining()) {
          r.Fail();
          break;
        }
        std::vector<Point> pts(n);
        for (Point& p : pts) {
          p.x = r.Int();
          p.y = r.Int();
          p = m.P(p, off);
        }
        Color fill = GetColor(r);
        int width = r.Int();
        Color outline = GetColor(r);
        // A positive width is mapped and kept at least 1, while 0 or less stays 0, which means no
        // outline.
        w.DrawPolygon(pts, fill, width > 0 ? std::max(1, m.Len(width)) : 0, outline);
        break;
      }
      case ELLIPSE: {
        Rect e = GetRect(r);
        Color fill = GetColor(r);
        int pen = r.Int();
        Color pc = GetColor(r);
        w.DrawEllipse(m.R(e, off), fill, pen > 0 ? std::max(1, m.Len(pen)) : 0, pc);
        break;
      }
      case TEXT: {
        int x = r.Int(), y = r.Int();
        Font f = Font::FromInt64(r.Int64());
        Color ink = GetColor(r);
        std::uint32_t n = std::uint32_t(r.Int());
        int has_dx = r.Int();
        // This is the same count check as in CheckOps; a failure ends the replay rather than
        // drawing part of the text.
        if (n > kMaxCount || std::uint64_t(n) * (has_dx ? 8 : 4) > r.Remaining()) {
          r.Fail();
          break;
        }
        std::u32string text(n, U' ');
        for (char32_t& c : text)
          c = char32_t(std::uint32_t(r.Int()));
        Point p = m.P(Point(x, y), off);
        Font g = f;
        g.Height(m.FontHeight(f.GetHeight())).Width(m.FontWidth(f.GetWidth()));
        if (has_dx) {
          // Advances become differences of mapped positions, so that glyphs keep their
          // recorded places whatever the rounding.
          std::vector<int> dx(n);
          // Advances are summed in recorded units, and each dx is the difference of two mapped
          // positions. Example: start 10, advances 5 and 5, scale 150/100 map to 15, 22 and 30,
          // giving 7 and 8.
          std::int64_t pos = std::int64_t(x) + off.x;
          for (std::uint32_t i = 0; i < n; i++) {
            std::int64_t next = pos + r.Int();
            dx[i] = m.X(next) - m.X(pos);
            pos = next;
          }
          w.DrawText(p.x, p.y, text.data(), int(n), g, ink, dx.data());
        } else {
          w.DrawText(p.x, p.y, text.data(), int(n), g, ink, nullptr);
        }
        break;
      }
      case DRAWING: {
        Rect q = GetRect(r);
        std::uint32_t n = std::uint32_t(r.Int());
        if (n > r.Remaining()) {
          r.Fail();
          break;
        }
        std::string_view bytes = r.Bytes(n);
        bool ok = false;
        // The nested bytes are parsed again here and skipped if damaged. DrawDrawing lets the
        // target replay them, by default through ReplayDrawing.
        Drawing nested = Drawing::Deserialize(bytes, &ok);
        if (ok)
          w.DrawDrawing(m.R(q, off), nested);
        break;
      }
      case ESCAPE: {
        std::uint32_t n = std::uint32_t(r.Int());
        if (n > r.Remaining()) {
          r.Fail();
          break;
        }
        w.Escape(r.Bytes(n));
        break;
      }
      default: r.Fail(); break;
    }
  }
  // States the stream left open are closed, then the final End pops the entry clip, so the
  // target's state stack returns to its depth at entry.
  while (!stack.empty()) {
    stack.pop_back();
    w.End();
  }
  w.End();
}

} // namespace

// The source is left as a default drawing: zero size, no operations and no images.
Drawing& Drawing::operator=(Drawing&& b) noexcept {
  if (this != &b) {
    size_ = b.size_;
    ops_ = std::move(b.ops_);
    images_ = std::move(b.images_);
    b.size_ = Size();
    b.ops_.clear();
    b.images_.clear();
  }
  return *this;
}

bool Drawing::operator==(const Drawing& b) const {
  return size_ == b.size_ && ops_ == b.ops_ && images_ == b.images_;
}

// Follows the layout above; pixels are copied straight from the image's memory, four bytes each.
String Drawing::Serialize() const {
  String s(kMagic, 4);
  Put32(s, kVersion);
  Put32(s, size_.cx);
  Put32(s, size_.cy);
  Put32(s, std::int32_t(ops_.size()));
  s += ops_;
  Put32(s, std::int32_t(images_.size()));
  for (const Image& m : images_) {
    Put32(s, m.GetWidth());
    Put32(s, m.GetHeight());
    Put32(s, m.GetHotSpot().x);
    Put32(s, m.GetHotSpot().y);
    Put32(s, m.GetDots().cx);
    Put32(s, m.GetDots().cy);
    s.append(reinterpret_cast<const char*>(m.begin()), std::size_t(m.GetLength()) * 4);
  }
  return s;
}

Drawing Drawing::Deserialize(std::string_view data, bool* ok, std::size_t* used) {
  return Read(data, 0, ok, used);
}

void ReplayDrawing(Draw& w, const Rect& r, const Drawing& drawing) {
  // An empty drawing or an empty target rectangle draws nothing and pushes no state.
  if (drawing.IsEmpty() || r.IsEmpty())
    return;
  Replay(w, r, drawing);
}

} // namespace quibo

namespace quibo {

void StoreDrawing(Stream& s, const Drawing& d) { s.Put(d.Serialize()); }

// Reads only the bytes of one serialised form, so the stream is left just after it. These are the
// 20-byte head, whose last integer is the operation length, then the operations, the image count,
// and each image's 24-byte header and pixels. Deserialize then checks the gathered bytes in full.
Drawing LoadDrawing(Stream& s) {
  auto fail = [&] {
    s.SetError("Damaged drawing");
    return Drawing();
  };
  String data = s.GetString(20);
  if (s.IsError() || data.size() != 20)
    return fail();
  drawing_ops::Reader head(std::string_view(data).substr(16));
  std::uint32_t n = std::uint32_t(head.Int());
  // A length above INT32_MAX is refused before it is cast to int for GetString.
  if (n > std::uint32_t(INT32_MAX))
    return fail();
  data += s.GetString(int(n));
  String count = s.GetString(4);
  if (s.IsError() || count.size() != 4)
    return fail();
  data += count;
  std::uint32_t k = std::uint32_t(drawing_ops::Reader(count).Int());
  for (std::uint32_t i = 0; i < k; i++) {
    String h = s.GetString(24);
    if (s.IsError() || h.size() != 24)
      return fail();
    drawing_ops::Reader r(h);
    int w = r.Int(), hh = r.Int();
    // The size is checked before the pixel byte count is formed and read from the stream.
    if (!IsImageSizeAllowed(w, hh))
      return fail();
    data += h;
    data += s.GetString(int(std::int64_t(w) * hh * 4));
    if (s.IsError())
      return fail();
  }
  bool ok = false;
  Drawing d = Drawing::Deserialize(data, &ok);
  if (!ok)
    return fail();
  return d;
}

std::size_t Drawing::GetByteSize() const { return DrawingBytes(*this); }

} // namespace quibo
