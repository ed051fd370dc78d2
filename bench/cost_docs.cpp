#include "bench/cost_docs.h"

#include "platform/core/file.h"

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
         SaveFile(dir + "/empty-lines.txt", String(std::size_t(kEmptyLines), '\n'));
}

} // namespace quibo
