#include "bench/cost_docs.h"

#include "platform/codecs/image_codecs.h"
#include "platform/core/file.h"
#include "platform/draw/image.h"
#include "richtext/model/object_kinds.h"

#include <cstdint>
#include <string>

namespace quibo {
namespace {

// The installed faces of the Noto CJK collections: a face is a font of its own in a PDF.
const char* const kCjkFaces[] = {
    "Noto Sans CJK JP",      "Noto Sans CJK KR",      "Noto Sans CJK SC",      "Noto Sans CJK TC",
    "Noto Sans CJK HK",      "Noto Serif CJK JP",     "Noto Serif CJK KR",     "Noto Serif CJK SC",
    "Noto Serif CJK TC",     "Noto Serif CJK HK",     "Noto Sans Mono CJK JP", "Noto Sans Mono CJK KR",
    "Noto Sans Mono CJK SC", "Noto Sans Mono CJK TC", "Noto Sans Mono CJK HK",
};

// RTF \u escapes of UTF-32 text.
String RtfUnicode(std::u32string_view text) {
  String out;
  for (char32_t c : text)
    out += "\\u" + std::to_string(c < 0x8000 ? int(c) : int(c) - 0x10000) + "?";
  return out;
}

String Page(const String& face, const String& line, int lines) {
  String out = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil " + face + ";}}\n";
  for (int i = 0; i < lines; i++)
    out += "\\f0 " + line + "\\par\n";
  return out + "}";
}

// A photo-like PNG of its own for each index: a gradient under a little noise, so that
// no two pictures share their bytes. RGBA as quibo writes a picture object, or RGB as
// other word processors write an opaque picture.
String PicturePng(int index, bool rgb) {
  ImageBuffer b(200, 120);
  std::uint32_t s = 0x9E3779B9u ^ std::uint32_t(index) * 2654435761u;
  for (int y = 0; y < b.GetHeight(); y++)
    for (int x = 0; x < b.GetWidth(); x++) {
      s ^= s << 13;
      s ^= s >> 17;
      s ^= s << 5;
      const int noise = int(s % 24);
      b[y][x] = RGBA{std::uint8_t((x + index) * 255 / 400 + noise), std::uint8_t(y * 2 + noise),
                     std::uint8_t((x ^ (y + index)) & 0x7f), 255};
    }
  if (rgb)
    return PNGEncoder(24).SaveString(Image(std::move(b)));
  return CreatePNGObject(Image(std::move(b)), Size(1200, 720)).Write();
}

// count pictures, a paragraph each, their data in hexadecimal in lines of line_digits
// as word processors write them (all on one line when 0).
String PicturesRtf(int count, std::size_t line_digits, bool rgb = false) {
  static const char kHex[] = "0123456789abcdef";
  String out = "{\\rtf1\\ansi\n";
  for (int i = 0; i < count; i++) {
    out += "Picture " + std::to_string(i + 1) +
           ":\\par\n{\\pict\\pngblip\\picw200\\pich120\\picwgoal2880\\pichgoal1728\n";
    std::size_t digits = 0;
    for (unsigned char c : PicturePng(i, rgb)) {
      out += kHex[c >> 4];
      out += kHex[c & 15];
      digits += 2;
      if (line_digits && digits % line_digits == 0)
        out += '\n';
    }
    out += "}\\par\n";
  }
  return out + "}";
}

// One table row of `cells` cells (one character each) or `cells` rows of one cell.
String CellsRtf(int cells, bool one_row) {
  String out = "{\\rtf1\\ansi\n";
  auto Row = [&](int n) {
    out += "\\trowd";
    for (int c = 0; c < n; c++)
      out += "\\cellx" + std::to_string(100 * (c + 1));
    out += "\n";
    for (int c = 0; c < n; c++)
      out += "\\intbl x\\cell";
    out += "\\row\n";
  };
  if (one_row)
    Row(cells);
  else
    for (int r = 0; r < cells; r++)
      Row(1);
  return out + "\\pard\\par}";
}

// A table of rows rows and three columns, each cell a sentence of a few words, between
// two paragraphs (the caret reaches the first row from the first, the last row from the
// last); header: its first row is a header row, repeated on every page.
String TableRtf(int rows, bool header) {
  String out = "{\\rtf1\\ansi\nBefore the table.\\par\n";
  for (int r = 0; r < rows; r++) {
    out += "\\trowd\\trgaph108";
    if (header && r == 0)
      out += "\\trhdr";
    out += "\\cellx3000\\cellx6000\\cellx9000\n";
    for (int c = 0; c < 3; c++)
      out += "\\pard\\intbl Row " + std::to_string(r) + " column " + std::to_string(c) +
             " of the long table\\cell";
    out += "\\row\n";
  }
  return out + "\\pard After the table.\\par}";
}

} // namespace

// Words of plain text up to about bytes; every paragraph_bytes a paragraph ends (never
// when paragraph_bytes is 0), written as the RTF or text separator.
String LongText(std::size_t bytes, std::size_t paragraph_bytes, const char* separator) {
  static const char* const kWords[] = {"the",    "document", "page",  "layout",  "paragraph", "style",
                                       "of",     "and",      "text",  "measure", "quickly",   "table",
                                       "column", "with",     "lines", "a"};
  String out;
  out.reserve(bytes + bytes / 64);
  std::uint32_t s = 0x9E3779B9u;
  std::size_t since_break = 0;
  while (out.size() < bytes) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    const char* w = kWords[s % (sizeof(kWords) / sizeof(kWords[0]))];
    if (paragraph_bytes && since_break >= paragraph_bytes) {
      out += separator;
      since_break = 0;
    } else if (!out.empty() && since_break)
      out += ' ';
    out += w;
    since_break += std::char_traits<char>::length(w) + 1;
  }
  return out;
}

bool WriteCostDocs(const String& dir) {
  const String japanese =
      RtfUnicode(U"これは日本語の段落です。文書の配置と印刷を確かめるための文章を書いています。");
  String faces = "{\\rtf1\\ansi{\\fonttbl";
  for (std::size_t i = 0; i < std::size(kCjkFaces); i++)
    faces += "{\\f" + std::to_string(i) + "\\fnil " + kCjkFaces[i] + ";}";
  faces += "}\n";
  for (std::size_t i = 0; i < std::size(kCjkFaces); i++)
    faces += "\\f" + std::to_string(i) + " " + japanese + "\\par\n";
  faces += "}";
  const std::size_t long_bytes = std::size_t(kLongTextMegabytes) << 20;
  return SaveFile(dir + "/cjk-faces.rtf", faces) &&
         SaveFile(dir + "/japanese-page.rtf", Page("Noto Sans CJK JP", japanese, 40)) &&
         SaveFile(dir + "/latin-page.rtf",
                  Page("DejaVu Sans",
                       "This is a paragraph of Latin text that fills a page, to set the cost of its "
                       "printing beside the others.",
                       40)) &&
         SaveFile(dir + "/long-paragraph.rtf", "{\\rtf1\\ansi " + LongText(long_bytes, 0, "") + "\\par}") &&
         SaveFile(
             dir + "/long-paragraph-10.rtf",
             "{\\rtf1\\ansi " + LongText(std::size_t(kEditedParagraphMegabytes) << 20, 0, "") + "\\par}") &&
         SaveFile(dir + "/many-paragraphs.rtf",
                  "{\\rtf1\\ansi " + LongText(long_bytes, 600, "\\par\n") + "\\par}") &&
         SaveFile(dir + "/long-line.txt", LongText(long_bytes, 0, "")) &&
         SaveFile(dir + "/longest-line.txt", LongText(std::size_t(kLongestLineMegabytes) << 20, 0, "")) &&
         SaveFile(dir + "/many-lines.txt", LongText(long_bytes, 600, "\n")) &&
         SaveFile(dir + "/empty-lines.txt", String(std::size_t(kEmptyLines), '\n')) &&
         SaveFile(dir + "/pictures-in-lines.rtf", PicturesRtf(kPictures, 128)) &&
         SaveFile(dir + "/pictures-on-one-line.rtf", PicturesRtf(kPictures, 0)) &&
         SaveFile(dir + "/rgb-pictures-in-lines.rtf", PicturesRtf(kPictures, 128, true)) &&
         SaveFile(dir + "/cells-in-one-row.rtf", CellsRtf(kRowCells, true)) &&
         SaveFile(dir + "/cells-in-rows.rtf", CellsRtf(kRowCells, false)) &&
         SaveFile(dir + "/table-" + std::to_string(kShortTableRows) + ".rtf",
                  TableRtf(kShortTableRows, false)) &&
         SaveFile(dir + "/table-" + std::to_string(kLongTableRows) + ".rtf",
                  TableRtf(kLongTableRows, false)) &&
         SaveFile(dir + "/table-header-" + std::to_string(kShortTableRows) + ".rtf",
                  TableRtf(kShortTableRows, true)) &&
         SaveFile(dir + "/table-header-" + std::to_string(kLongTableRows) + ".rtf",
                  TableRtf(kLongTableRows, true));
}

} // namespace quibo
