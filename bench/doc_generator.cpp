/*
 * Builds the benchmark documents as QTF from a fixed word list and a seeded generator, so the same
 * arguments always give the same markup. GenerateBenchQtf writes the style sheet once. It then
 * appends headings, body paragraphs, lists, a tab line, tables and the shared picture page by
 * page, choosing each by a fixed pattern on the page index. BenchDocument parses that markup and
 * caches the result per page count and picture choice.
 */
#include "bench/doc_generator.h"

#include "formats/qtf_object_data.h"
#include "platform/draw/image.h"
#include "richtext/model/object_kinds.h"

#include <cstdint>
#include <map>
#include <utility>
#include <string>

namespace quibo {
namespace {

const char* const kWords[] = {
    "the",       "document", "page",   "layout",  "paragraph", "style",      "of",     "and",    "text",
    "measure",   "quickly",  "table",  "column",  "with",      "formatting", "reader", "writer", "engine",
    "line",      "break",    "font",   "height",  "margin",    "in",         "a",      "long",   "report",
    "quarterly", "figures",  "review", "numbers", "résumé",    "naïve",      "Zürich", "€",
};

// A small deterministic generator, so that every run benchmarks the same text.
struct Rand {
  // Xorshift state; it must not be zero, or every later value stays zero.
  std::uint32_t s;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // n must be positive; the result lies in 0..n-1.
  int Below(int n) { return int(Next() % std::uint32_t(n)); }
};

// Appends n words separated by single spaces, with nothing before the first word or after the
// last.
void Words(String& out, Rand& r, int n) {
  for (int i = 0; i < n; i++) {
    if (i)
      out += ' ';
    out += kWords[r.Below(int(sizeof(kWords) / sizeof(kWords[0])))];
  }
}

// A body paragraph with bold and italic runs.
void Body(String& out, Rand& r, int style) {
  out += style ? "[s2;" : "[s1;";
  out += ' ';
  for (int run = 0; run < 6; run++) {
    // Kinds 3 and 4 both give a plain run, so plain runs come twice as often as each styled kind.
    int kind = r.Below(5);
    out += kind == 0 ? "[* " : kind == 1 ? "[/ " : kind == 2 ? "[*/ " : "[ ";
    Words(out, r, 8 + r.Below(8));
    out += "] ";
  }
  out += "&]";
}

void Heading(String& out, Rand& r, int n) {
  out += "[s3; Chapter ";
  out += std::to_string(n);
  out += ": ";
  Words(out, r, 4);
  out += "&]";
}

void Lists(String& out, Rand& r) {
  for (int i = 0; i < 3; i++) {
    out += "[s4; ";
    Words(out, r, 10);
    out += "&]";
  }
  for (int i = 0; i < 3; i++) {
    out += "[s5; ";
    Words(out, r, 10);
    out += "&]";
  }
}

void TabLine(String& out, Rand& r) {
  out += "[s0;~.1500~>.3000~=4500; ";
  Words(out, r, 2);
  out += "-|";
  Words(out, r, 1);
  out += "-|";
  Words(out, r, 1);
  out += "-|12.50&]";
}

void Table(String& out, Rand& r, bool nested) {
  out += "{{2000:3000:5000 ";
  for (int row = 0; row < 4; row++)
    for (int col = 0; col < 3; col++) {
      if (row || col)
        out += ":: ";
      // The spanning cell takes up the second column: an empty cell follows it and col skips
      // ahead, which keeps three cells per row.
      if (row == 1 && col == 0) {
        out += "|1 "; // spans two columns
        Words(out, r, 6);
        out += ":: ";
        col++;
        continue;
      }
      if (nested && row == 2 && col == 2) {
        out += "{{1:1 ";
        Words(out, r, 2);
        out += ":: ";
        Words(out, r, 2);
        out += "}}";
        continue;
      }
      out += "[ ";
      Words(out, r, 3 + r.Below(4));
      out += "]";
    }
  out += "}}&";
}

// A picture as documents carry it: a small photo-like gradient stored as PNG, placed
// at about a third of the text width. Made once; every image of a document shares it.
const String& Picture() {
  // The static lambda runs on the first call only; later calls return the same markup.
  static const String qtf = [] {
    ImageBuffer b(160, 100);
    for (int y = 0; y < b.GetHeight(); y++)
      for (int x = 0; x < b.GetWidth(); x++)
        b[y][x] =
            RGBA{std::uint8_t(x * 255 / 160), std::uint8_t(y * 255 / 100), std::uint8_t((x ^ y) & 0xff), 255};
    RichObject o = CreatePNGObject(Image(std::move(b)), Size(1600, 1000));
    return "[s0; @@" + o.GetTypeName() + ":1600*1000(" + QtfBase64Encode(o.Write()) + ")&]";
  }();
  return qtf;
}

} // namespace

String GenerateBenchQtf(int pages, bool pictures) {
  Rand r{0x9E3779B9u};
  String out;
  out.reserve(std::size_t(pages) * 4000);
  // Styles: body, quote, heading, bullet and numbered list items.
  out +=
      "[ $$0,0#00000000000000000000000000000000:Default]"
      "[i150;a60;b60; $$1,1#10000000000000000000000000000001:Body]"
      "[l300;i150;a60;/ $$2,1#10000000000000000000000000000002:Quote]"
      "[*+134;b200;a100; $$3,1#10000000000000000000000000000003:Heading]"
      "[i300;O0; $$4,4#10000000000000000000000000000004:Bullet]"
      "[i300;N1; $$5,5#10000000000000000000000000000005:Numbered]";
  // With pages 6, headings fall on pages 0 and 3, lists on even pages and tables on odd pages
  // (nested on page 1 only), and a picture comes on page 4 when pictures is set.
  for (int page = 0; page < pages; page++) {
    if (page % 3 == 0)
      Heading(out, r, page / 3 + 1);
    for (int i = 0; i < 5; i++)
      Body(out, r, i == 3);
    if (page % 2 == 0)
      Lists(out, r);
    TabLine(out, r);
    if (page % 2 == 1)
      Table(out, r, page % 6 == 1);
    if (pictures && page % 5 == 4)
      out += Picture();
  }
  return out;
}

const RichText& BenchDocument(int pages, bool pictures) {
  // Entries are never erased, and std::map keeps each element in place, so returned references
  // stay valid across later calls.
  static std::map<std::pair<int, bool>, RichText> docs;
  auto key = std::make_pair(pages, pictures);
  auto it = docs.find(key);
  if (it == docs.end())
    it = docs.emplace(key, ParseQTF(GenerateBenchQtf(pages, pictures))).first;
  return it->second;
}

} // namespace quibo
