// PdfDraw's pictures: images stored once with their soft masks, JPEG files as they are,
// the compressed rows of plain PNG files as they are (split from their alpha where they
// have one), metafiles as forms of vectors.
#include "platform/pdf/pdf_draw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/draw/metafile_svg.h"
#include "platform/draw/png_layout.h"
#include "platform/pdf/pdf_document.h"

namespace quibo {

namespace {

// The picture kept under key, made by make() outside the lock when there is none yet:
// another page's worker may make the same one meanwhile, and the first kept wins. A
// picture make() could not make (null) is kept as such; one it cannot make yet
// (nullopt) is not kept, and answered as null.
template <class Key, class Make>
pdf::Picture* KeptPicture(std::mutex& mutex, std::map<Key, std::unique_ptr<pdf::Picture>>& kept,
                          const Key& key, Make make) {
  {
    std::lock_guard lock(mutex);
    auto it = kept.find(key);
    if (it != kept.end())
      return it->second.get();
  }
  std::optional<std::unique_ptr<pdf::Picture>> made = make();
  if (!made)
    return nullptr;
  std::lock_guard lock(mutex);
  auto [it, fresh] = kept.try_emplace(key);
  if (fresh)
    it->second = std::move(*made);
  return it->second.get();
}

// The start of an image XObject's dictionary: its kind, size and bits per component.
String ImageDictStart(int width, int height, int bits) {
  String dict = " /Type /XObject /Subtype /Image /Width ";
  pdf::PutInt(dict, width);
  dict += " /Height ";
  pdf::PutInt(dict, height);
  dict += " /BitsPerComponent ";
  pdf::PutInt(dict, bits);
  return dict;
}

// Pictures are compressed well: they are stored once.
constexpr int kPictureLevel = 6;
// Rows under a predictor are compressed fast: what the filters leave of a photograph
// holds few strings that a slower search would find (text on a flat ground packs as
// small at either level).
constexpr int kPredictedRowsLevel = 1;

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

// The picture of an image (all of it in tint when that is not null), its pixels split
// into colours and a soft mask unless it is opaque.
std::unique_ptr<pdf::Picture> MakePicture(const Image& img, Color tint) {
  int w = img.GetWidth(), h = img.GetHeight();
  std::size_t n = std::size_t(img.GetLength());
  // Split into the thread's scratch, kept from picture to picture, or into a block of
  // their own when larger than a thread keeps; every byte is written below.
  thread_local pdf::ScratchBytes kept;
  std::unique_ptr<char[]> own;
  char* rgb = n * 4 <= pdf::kKeptScratchBytes ? kept.Get(n * 4)
                                              : (own = std::make_unique_for_overwrite<char[]>(n * 4)).get();
  char* alpha = rgb + 3 * n;
  bool opaque = true;
  Color t = IsNull(tint) ? tint : pdf::PaperColor(tint);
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
  const String head = ImageDictStart(w, h, 8);
  // Interpolated when scaled, as pictures look on the screen.
  pic->dict = head + " /ColorSpace /DeviceRGB /Interpolate true";
  pdf::Deflate(std::string_view(rgb, 3 * n), kPictureLevel, pic->data);
  if (!opaque) {
    pic->masked = true;
    pic->mask_dict = head + " /ColorSpace /DeviceGray /Interpolate true";
    pdf::Deflate(std::string_view(alpha, n), kPictureLevel, pic->mask_data);
  }
  return pic;
}

// The decoding of rows under the PNG predictors (a filter byte before each row).
void PutPredictor(String& dict, int colors, int bits, int columns) {
  dict += " /DecodeParms << /Predictor 15 /Colors ";
  pdf::PutInt(dict, colors);
  dict += " /BitsPerComponent ";
  pdf::PutInt(dict, bits);
  dict += " /Columns ";
  pdf::PutInt(dict, columns);
  dict += " >>";
}

// The picture of a PNG file with alpha: its rows inflated and split into the colours'
// rows and the alpha's, each still under the file's filters, and deflated again. An
// alpha that is 255 in every pixel is left out; null when the rows do not inflate whole.
std::unique_ptr<pdf::Picture> MakeAlphaPngPicture(const PngLayout& layout) {
  const std::size_t width = std::size_t(layout.width), height = std::size_t(layout.height);
  const std::size_t rows = (layout.RowBytes() + 1) * height;
  const std::size_t colour_rows = (width * std::size_t(layout.colors) + 1) * height,
                    alpha_rows = (width + 1) * height;
  const std::size_t total = rows + colour_rows + alpha_rows;
  thread_local pdf::ScratchBytes kept;
  std::unique_ptr<char[]> own;
  char* block = total <= pdf::kKeptScratchBytes ? kept.Get(total)
                                                : (own = std::make_unique_for_overwrite<char[]>(total)).get();
  auto* inflated = reinterpret_cast<unsigned char*>(block);
  char* colours = block + rows;
  char* alpha = colours + colour_rows;
  if (!InflateRows(layout, inflated))
    return nullptr;
  const bool opaque = SplitAlpha(layout, inflated, reinterpret_cast<unsigned char*>(colours),
                                 reinterpret_cast<unsigned char*>(alpha));
  auto pic = std::make_unique<pdf::Picture>();
  pic->pixels = Size(layout.width, layout.height);
  const String head = ImageDictStart(layout.width, layout.height, 8);
  pic->dict = head + (layout.colors == 3 ? " /ColorSpace /DeviceRGB" : " /ColorSpace /DeviceGray");
  pic->dict += " /Interpolate true";
  PutPredictor(pic->dict, layout.colors, 8, layout.width);
  pdf::Deflate(std::string_view(colours, colour_rows), kPredictedRowsLevel, pic->data);
  if (!opaque) {
    pic->masked = true;
    pic->mask_dict = head + " /ColorSpace /DeviceGray /Interpolate true";
    PutPredictor(pic->mask_dict, 1, 8, layout.width);
    pdf::Deflate(std::string_view(alpha, alpha_rows), kPredictedRowsLevel, pic->mask_data);
  }
  return pic;
}

// The picture of a PNG file whose compressed rows the PDF takes as they are, under the
// PNG predictors, or split from their alpha; null when the file is not such a one or its
// rows do not inflate whole (it is then decoded as any picture is).
std::unique_ptr<pdf::Picture> MakePngPicture(std::string_view png) {
  PngLayout layout;
  if (!ReadPngLayout(png, layout) || !IsImageSizeAllowed(layout.width, layout.height))
    return nullptr;
  if (layout.alpha)
    return RowsCanFill(layout) ? MakeAlphaPngPicture(layout) : nullptr;
  if (!InflatesToRows(layout))
    return nullptr;
  auto pic = std::make_unique<pdf::Picture>();
  pic->pixels = Size(layout.width, layout.height);
  String& dict = pic->dict;
  dict = ImageDictStart(layout.width, layout.height, layout.bit_depth);
  if (layout.palette) {
    // Every index the depth can hold has an entry: those past the file's palette are
    // black, as the decoder shows them.
    const std::size_t entries = std::size_t(1) << layout.bit_depth;
    String lookup(layout.palette_rgb.substr(0, 3 * entries));
    lookup.resize(3 * entries, '\0');
    dict += " /ColorSpace [/Indexed /DeviceRGB ";
    pdf::PutInt(dict, std::int64_t(entries) - 1);
    dict += " <";
    pdf::PutHex(dict, lookup);
    dict += ">]";
  } else {
    dict += layout.colors == 3 ? " /ColorSpace /DeviceRGB" : " /ColorSpace /DeviceGray";
  }
  dict += " /Interpolate true";
  PutPredictor(dict, layout.colors, layout.bit_depth, layout.width);
  std::size_t bytes = 0;
  for (std::string_view part : layout.rows)
    bytes += part.size();
  pic->data.reserve(bytes);
  for (std::string_view part : layout.rows)
    pic->data += part;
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
  // Written once: the bytes are not needed again (swapped out, as assigning an empty
  // string would keep the block).
  String().swap(pic.data);
  String().swap(pic.mask_data);
  String().swap(pic.mask_dict);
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
  std::uint32_t tint = IsNull(color)
                           ? 0
                           : 0x1000000u | (pdf::PaperColor(color).GetR() << 16) |
                                 (pdf::PaperColor(color).GetG() << 8) | pdf::PaperColor(color).GetB();
  auto key = std::make_pair(img.GetSerialId(), tint);
  pdf::Picture* pic = KeptPicture(doc_.mutex, doc_.images, key, [&] {
    return std::optional<std::unique_ptr<pdf::Picture>>(MakePicture(img, color));
  });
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
      dict = ImageDictStart(size.cx, size.cy, 8) + " /ColorSpace ";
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

bool PdfDraw::DrawPng(const Rect& r, const String& png) {
  if (!Ready())
    return false;
  pdf::Picture* pic =
      KeptPicture(doc_.mutex, doc_.pngs, std::make_pair(std::hash<std::string_view>()(png), png.size()),
                  [&] { return std::optional<std::unique_ptr<pdf::Picture>>(MakePngPicture(png)); });
  if (!pic)
    return false;
  if (!r.IsEmpty())
    ShowImage(pic, r.Offseted(offset_), Rect(pic->pixels), pic->pixels);
  return true;
}

bool PdfDraw::DrawMetafile(const Rect& r, std::string_view bytes) {
  if (!Ready())
    return false;
  auto key = std::make_pair(std::hash<std::string_view>()(bytes), bytes.size());
  pdf::Picture* pic =
      KeptPicture(doc_.mutex, doc_.metafiles, key, [&]() -> std::optional<std::unique_ptr<pdf::Picture>> {
        MetafileSvg svg = GetMetafileSvg(bytes);
        if (svg.state == MetafileSvg::kPending)
          return std::nullopt;
        auto form = std::make_unique<pdf::Form>();
        if (svg.state != MetafileSvg::kReady || !pdf::MakeSvgForm(*svg.svg, *form))
          return nullptr;
        auto made = std::make_unique<pdf::Picture>();
        made->form = std::move(form);
        made->masked = true; // blended in a group of the page, as its soft masks are
        return made;
      });
  if (!pic)
    return false;
  if (!r.IsEmpty())
    ShowImage(pic, r.Offseted(offset_), Rect(0, 0, 1, 1), Size(1, 1));
  return true;
}

} // namespace quibo
