/*
 * Writes metafile charts and the RTF documents that embed them. Chart turns a seed into bars, a
 * polyline, axes, labels and a title. ChartWmf and ChartEmf replay that same drawing into the Wmf
 * or Emf record builder. Each builder appends little-endian records and keeps the totals its
 * header needs, so the header is built only after every record exists. Document hex-encodes each
 * chart into an RTF picture group, and WriteMetafileDocs saves the three files.
 */
#include "bench/metafile_docs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/file.h"

namespace quibo {

namespace {

// Appends the low bytes of v, least significant first; with bytes 2 the upper half of v is
// dropped.
void Le(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++)
    s.push_back(char((v >> (8 * i)) & 0xFF));
}

// Numbers of a chart, the same for the same seed.
struct Numbers {
  std::uint32_t state;
  explicit Numbers(int seed) : state(std::uint32_t(seed) * 2654435761u + 12345u) {}
  int Next(int below) {
    state = state * 1103515245u + 12345u;
    // Returns 0..below-1; below must be positive.
    return int((state >> 8) % std::uint32_t(below));
  }
};

const std::uint32_t kColours[] = {0x3060C0, 0xC06030, 0x30A050, 0x9040A0, 0x20A0C0, 0xD0B020};

// The drawing of a chart on a 2000 x 1200 window, in the terms both metafile kinds have.
struct Chart {
  struct Bar {
    int left, top, right, bottom;
    std::uint32_t colour;
  };
  std::vector<Bar> bars;
  std::vector<std::pair<int, int>> line, axes;
  std::vector<std::pair<std::pair<int, int>, std::string>> labels;
  std::string title;

  // Twelve bars, 100 wide, start at x 200 and step 140, all resting on y 1050 with heights 100 to
  // 899; forty line points step 42 from x 200 with y 300 to 899.
  explicit Chart(int seed) {
    Numbers n(seed);
    for (int i = 0; i < 12; i++) {
      int h = 100 + n.Next(800);
      bars.push_back({200 + i * 140, 1050 - h, 300 + i * 140, 1050, kColours[i % 6]});
      labels.push_back(
          {{200 + i * 140, 1070}, "Q" + std::to_string(i % 4 + 1) + "/" + std::to_string(seed % 100)});
    }
    for (int i = 0; i < 40; i++)
      line.push_back({200 + i * 42, 300 + n.Next(600)});
    axes = {{180, 80}, {180, 1050}, {1900, 1050}};
    title = "Figure " + std::to_string(seed) + ": quarterly figures";
  }
};

// --- WMF -----------------------------------------------------------------------------

struct Wmf {
  std::string records;
  std::uint32_t largest = 0;
  int objects = 0;
  void Add(std::uint16_t function, const std::string& params) {
    // The size in 16-bit words counts the 6-byte size and function prefix: Words({8}) is 2 bytes,
    // so the record is 3 + 1 = 4 words.
    std::uint32_t words = std::uint32_t(3 + params.size() / 2);
    Le(records, words, 4);
    Le(records, function, 2);
    records += params;
    largest = std::max(largest, words);
  }
  static std::string Words(std::initializer_list<int> v) {
    std::string s;
    for (int x : v)
      Le(s, std::uint32_t(std::uint16_t(std::int16_t(x))), 2);
    return s;
  }
  static std::string Colour(std::uint32_t rgb) {
    std::string s;
    // Swaps the outer bytes so that memory holds red, green, blue: 0x3060C0 becomes 0xC06030,
    // written as bytes 30 60 C0 00.
    Le(s, ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16), 4);
    return s;
  }
  void Brush(std::uint32_t rgb) {
    Add(0x02FC, Words({0}) + Colour(rgb) + Words({0}));
    Select();
  }
  void Pen(int width, std::uint32_t rgb) {
    Add(0x02FA, Words({0, width, 0}) + Colour(rgb));
    Select();
  }
  // Selects the object just made, and deletes the one of its kind before (slots reused).
  void Select() {
    // The index passed is the number of earlier selections, so each new object takes the next
    // slot, and objects ends as the count of slots written to the header.
    Add(0x012D, Words({objects}));
    objects++;
  }
  void Text(int x, int y, const std::string& t) {
    std::string s = Words({int(t.size())}) + t;
    // Records are whole words, so an odd-length string gets a pad byte: "Q1/0" gives 6 bytes, y
    // and x bring it to 10, and the record is 8 words.
    if (s.size() % 2)
      s.push_back('\0');
    Add(0x0521, s + Words({y, x}));
  }
};

// --- EMF -----------------------------------------------------------------------------

struct Emf {
  std::string records;
  std::uint32_t count = 0;
  // Handle numbers start at 1; each Brush, Pen or Font takes the current one and increments it,
  // and File writes the final value as the header's handle count.
  std::uint32_t handles = 1;
  void Add(std::uint32_t type, const std::string& params) {
    Le(records, type, 4);
    Le(records, std::uint32_t(8 + params.size()), 4);
    records += params;
    count++;
  }
  static std::string Ints(std::initializer_list<std::int64_t> v) {
    std::string s;
    for (std::int64_t x : v)
      Le(s, std::uint32_t(x), 4);
    return s;
  }
  static std::uint32_t Colour(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
  }
  void Brush(std::uint32_t rgb) {
    Add(39, Ints({handles, 0, Colour(rgb), 0}));
    Add(37, Ints({handles++}));
  }
  void Pen(int width, std::uint32_t rgb) {
    Add(38, Ints({handles, 0, width, 0, Colour(rgb)}));
    Add(37, Ints({handles++}));
  }
  void Points(std::uint32_t type, const std::vector<std::pair<int, int>>& p) {
    // Points go as 16-bit pairs after a 20-byte bounds and count; 40 line points give 20 + 160 =
    // 180 bytes, already a multiple of 4.
    std::string s = Ints({0, 0, 2000, 1200, std::int64_t(p.size())});
    for (auto [x, y] : p) {
      Le(s, std::uint32_t(std::uint16_t(x)), 2);
      Le(s, std::uint32_t(std::uint16_t(y)), 2);
    }
    while (s.size() % 4)
      s.push_back('\0');
    Add(type, s);
  }
  void Font(int height) {
    std::string lf = Ints({-height, 0, 0, 0, 400});
    lf += std::string("\0\0\0\0\0\0\0\0", 8); // italic ... pitch and family
    std::string face;
    for (char c : std::string("Arial"))
      Le(face, std::uint32_t(c), 2);
    // The face takes 32 two-byte units, padded with zeros after the five letters.
    face.resize(64, '\0');
    Add(82, Ints({handles}) + lf + face);
    Add(37, Ints({handles++}));
  }
  void Text(int x, int y, const std::string& t) {
    const std::uint32_t n = std::uint32_t(t.size());
    std::string s = Ints({0, 0, 2000, 1200, 1}) + std::string("\0\0\x80\x3F\0\0\x80\x3F", 8);
    const std::uint32_t string_at = 36 + 40; // after the record's fields and its text fields
    // Rounds the UTF-16 text up to whole 4-byte units: 4 characters give 8 bytes, 5 give 12.
    std::uint32_t string_bytes = (2 * n + 3) / 4 * 4;
    s += Ints({x, y, n, string_at, 0, 0, 0, 0, 0, string_at + string_bytes});
    std::string text;
    for (char c : t)
      Le(text, std::uint32_t(std::uint8_t(c)), 2);
    text.resize(string_bytes, '\0');
    s += text;
    for (std::uint32_t i = 0; i < n; i++)
      Le(s, 36, 4); // advances
    Add(84, s);
  }
  std::string File() const {
    // The end record is appended to the body first so that the header's total size includes it;
    // count + 2 counts this record and the header.
    std::string end = records;
    Le(end, 14, 4);
    Le(end, 20, 4);
    for (std::uint32_t v : {0u, 16u, 20u})
      Le(end, v, 4);
    std::string h;
    Le(h, 1, 4);
    Le(h, 108, 4);
    for (std::uint32_t v : {0u, 0u, 1999u, 1199u}) // bounds in device units
      Le(h, v, 4);
    for (std::uint32_t v : {0u, 0u, 10583u, 6350u}) // frame: 4 x 2.4 inches, 0.01 mm
      Le(h, v, 4);
    Le(h, 0x464D4520, 4);
    Le(h, 0x10000, 4);
    Le(h, std::uint32_t(108 + end.size()), 4);
    Le(h, count + 2, 4);
    Le(h, handles, 2);
    Le(h, 0, 2);
    for (std::uint32_t v : {0u, 0u, 0u, 1920u, 1080u, 508u, 285u, 0u, 0u, 0u, 508000u, 285000u})
      Le(h, v, 4);
    return h + end;
  }
};

} // namespace

std::string ChartWmf(int seed) {
  Chart c(seed);
  Wmf w;
  w.Add(0x0103, Wmf::Words({8}));          // anisotropic mapping
  w.Add(0x020B, Wmf::Words({0, 0}));       // window origin
  w.Add(0x020C, Wmf::Words({1200, 2000})); // window extent: height, width
  w.Add(0x0102, Wmf::Words({1}));          // transparent text ground
  w.Pen(0, 0x000000);
  for (const Chart::Bar& b : c.bars) {
    w.Brush(b.colour);
    // Each bar selects its own brush first; the rectangle's coordinates go in reverse order,
    // bottom first.
    w.Add(0x041B, Wmf::Words({b.bottom, b.right, b.top, b.left}));
  }
  w.Pen(6, 0xC00000);
  std::string line = Wmf::Words({int(c.line.size())});
  for (auto [x, y] : c.line)
    line += Wmf::Words({x, y});
  w.Add(0x0325, line);
  w.Pen(3, 0x000000);
  std::string axes = Wmf::Words({int(c.axes.size())});
  for (auto [x, y] : c.axes)
    axes += Wmf::Words({x, y});
  w.Add(0x0325, axes);
  std::string font = Wmf::Words({-48, 0, 0, 0, 400, 0, 0, 0, 0}) + "Arial";
  // The face field is 32 bytes: five letters, then 27 zeros.
  font.resize(font.size() + 32 - 5, '\0');
  w.Add(0x02FB, font);
  w.Select();
  // The text colour is set after the font, so every label and the title use both.
  w.Add(0x0209, Wmf::Colour(0x202020));
  for (const auto& [at, text] : c.labels)
    w.Text(at.first, at.second, text);
  w.Text(600, 20, c.title);

  std::string header = Wmf::Words({1, 9, 0x300});
  // The header's total size in words: 9 for its own 18 bytes, the records, and 3 for the 6-byte
  // end record.
  Le(header, std::uint32_t(9 + (w.records.size() + 6) / 2), 4);
  Le(header, std::uint32_t(w.objects), 2);
  Le(header, w.largest, 4);
  Le(header, 0, 2);
  std::string end;
  Le(end, 3, 4);
  Le(end, 0, 2);
  return header + w.records + end;
}

std::string ChartEmf(int seed) {
  Chart c(seed);
  Emf e;
  e.Add(17, Emf::Ints({8}));          // anisotropic mapping
  e.Add(9, Emf::Ints({2000, 1200}));  // window extent
  e.Add(11, Emf::Ints({2000, 1200})); // viewport extent
  e.Add(18, Emf::Ints({1}));          // transparent text ground
  e.Pen(0, 0x000000);
  for (const Chart::Bar& b : c.bars) {
    e.Brush(b.colour);
    e.Add(43, Emf::Ints({b.left, b.top, b.right, b.bottom}));
  }
  e.Pen(6, 0xC00000);
  e.Points(87, c.line);
  e.Pen(3, 0x000000);
  e.Points(87, c.axes);
  e.Font(48);
  e.Add(24, Emf::Ints({Emf::Colour(0x202020)}));
  for (const auto& [at, text] : c.labels)
    e.Text(at.first, at.second, text);
  e.Text(600, 20, c.title);
  return e.File();
}

namespace {

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // A line break comes before every 64 bytes, that is every 128 hex digits, so size / 32 covers
  // the two break characters per line.
  out.reserve(bytes.size() * 2 + bytes.size() / 32);
  for (std::size_t i = 0; i < bytes.size(); i++) {
    if (i % 64 == 0)
      out += "\r\n";
    out.push_back(digits[std::uint8_t(bytes[i]) >> 4]);
    out.push_back(digits[std::uint8_t(bytes[i]) & 15]);
  }
  return out;
}

// A figure of 4 x 2.4 inches, as RTF holds a metafile.
std::string Picture(const std::string& bytes, bool emf) {
  // The goal size in twips is 4 x 1440 by 2.4 x 1440, and picw/pich repeat the EMF frame in
  // hundredths of a millimetre.
  return std::string("{\\pict") + (emf ? "\\emfblip" : "\\wmetafile8") +
         "\\picw10583\\pich6350\\picwgoal5760\\pichgoal3456 " + Hex(bytes) + "}";
}

std::string Paragraph(int i) {
  return "\\pard\\sa120 Paragraph " + std::to_string(i) +
         " of the report. The quarter's figures are set against the year before, region by region, "
         "with the costs of each line of business and the outlook for the next quarter.\\par\n";
}

// figures metafile figures with paragraphs of text between them.
std::string Document(int figures, bool emf, int paragraphs_between) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw11906\\paperh16838\\margl1134\\margr1134"
      "\\margt1134\\margb1134\\fs22\n";
  int paragraph = 0;
  for (int i = 0; i < figures; i++) {
    // Paragraph numbers continue across figures; with paragraphs_between 0 the document holds only
    // figures.
    for (int k = 0; k < paragraphs_between; k++)
      rtf += Paragraph(++paragraph);
    // Each figure uses its index as seed, so no two charts match.
    rtf += "\\pard\\qc " + Picture(emf ? ChartEmf(i) : ChartWmf(i), emf) + "\\par\n";
  }
  return rtf + "}";
}

} // namespace

bool WriteMetafileDocs(const String& dir) {
  // The && stops at the first failed save, which leaves the later files unwritten.
  return SaveFile(dir + "/metafiles-emf-600.rtf", Document(600, true, 0)) &&
         SaveFile(dir + "/metafiles-wmf-200.rtf", Document(200, false, 0)) &&
         SaveFile(dir + "/report-wmf-40.rtf", Document(40, false, 6));
}

} // namespace quibo
