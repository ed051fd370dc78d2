#include "platform/pdf/pdf_writer.h"

#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/pdf/pdf_draw.h"
#include "platform/draw/font_engine.h"
#include "platform/pdf/pdf_font.h"
#include "tests/platform/draw/test_util.h"

namespace quibo::pdf {
namespace {

constexpr Size kA4(4960, 7015);

TEST(PdfWriter, NumbersAndStrings) {
  struct Case {
    double value;
    const char* text;
  };
  for (Case c : {Case{0, "0"}, Case{12, "12"}, Case{-3.5, "-3.5"}, Case{0.12, "0.12"}, Case{-0.0004, "0"},
                 Case{1.0005, "1.001"}, Case{841.8, "841.8"}, Case{1e300, "1000000000000"}}) {
    String s;
    PutFixed(s, c.value);
    EXPECT_EQ(s, c.text) << c.value;
  }
  String s;
  PutMillis(s, -320);
  s += ' ';
  PutMillis(s, 1250);
  EXPECT_EQ(s, "-0.32 1.25");
  s.clear();
  PutLiteral(s, String("a(b)c\\d\n\x01", 9));
  EXPECT_EQ(s, "(a\\(b\\)c\\\\d\\012\\001)");
}

std::string Inflated(const String& packed) {
  std::string out;
  z_stream z{};
  if (inflateInit(&z) != Z_OK)
    return "inflateInit failed";
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = uInt(packed.size());
  char buf[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "damaged stream";
}

// Streams of growing and shrinking sizes on one thread, one too large for the thread's
// kept buffer among them, each into a string that held a longer one: every one comes
// back whole, and no output keeps bytes of the one before.
TEST(PdfWriter, DeflatedStreamsComeBackWhole) {
  std::uint32_t s = 12345;
  auto Noise = [&s](std::size_t n) {
    String d(n, '\0');
    for (char& c : d) {
      s = s * 1103515245u + 12345u;
      c = char(s >> 24);
    }
    return d;
  };
  String out = Noise(100000);
  for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(70000), std::size_t(300),
                        kKeptScratchBytes + 1000, std::size_t(200000), std::size_t(5)}) {
    SCOPED_TRACE(n);
    String data = n > 1000000 ? String(n, 'x') : Noise(n); // the large one compresses
    Deflate(data, 6, out);
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(Inflated(out) == data);
  }
}

// The offsets of the cross-reference table lead to the objects they name, the trailer
// counts them, and each stream's length ends at its "endstream".
TEST(PdfWriter, CrossReferencePointsAtEachObject) {
  PdfDraw pdf(kA4);
  for (int page = 0; page < 2; page++) {
    pdf.StartPage();
    pdf.DrawText(600, 600, U"Cross reference", SansSerif(120), Black());
    pdf.Escape("url:https://example.com/");
    pdf.DrawText(600, 900, U"Link (with parens)", Serif(100).Italic(), Blue());
    pdf.Escape("url:");
    ImageBuffer b(3, 2);
    b.Fill(RGBA{10, 20, 30, 128});
    pdf.DrawImage(600, 1200, 300, 200, Image(std::move(b)));
    pdf.EndPage();
  }
  String data = pdf.Finish();
  std::size_t at = data.rfind("startxref\n");
  ASSERT_NE(at, String::npos);
  std::size_t xref = std::stoul(data.substr(at + 10));
  ASSERT_EQ(data.compare(xref, 7, "xref\n0 "), 0);
  int count = std::stoi(data.substr(xref + 7));
  std::size_t entries = data.find('\n', xref + 7) + 1;
  int used = 0;
  for (int i = 0; i < count; i++) {
    String entry = data.substr(entries + std::size_t(i) * 20, 20);
    ASSERT_EQ(entry.size(), 20u);
    ASSERT_EQ(entry.substr(18), " \n") << i;
    if (entry[17] != 'n')
      continue;
    used++;
    std::size_t offset = std::stoul(entry.substr(0, 10));
    String head = std::to_string(i) + " 0 obj\n";
    EXPECT_EQ(data.compare(offset, head.size(), head), 0) << "object " << i;
  }
  EXPECT_GT(used, 10);
  EXPECT_THAT(data, ::testing::HasSubstr("/Size " + std::to_string(count) + " "));
  int streams = 0;
  for (std::size_t s = 0; (s = data.find("/Length ", s)) != String::npos; s++) {
    std::size_t length = std::stoul(data.substr(s + 8));
    std::size_t begin = data.find(">>\nstream\n", s) + 10;
    EXPECT_EQ(data.compare(begin + length, 10, "\nendstream"), 0);
    streams++;
  }
  EXPECT_GT(streams, 4); // pages, picture and its mask, fonts, maps
  std::string path = test::WriteOutput("cross-reference.pdf", data);
  int status = -1;
  std::string text = test::RunProgram({"pdftotext", path, "-"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(text, ::testing::HasSubstr("Link (with parens)"));
}

// Glyphs land on the dots the layout gave them, at sizes whose widths are not whole
// thousandths of the em, along a long line, and where the caller gives the advances.
TEST(PdfWriter, WordsStartOnTheLayoutsDots) {
  struct Line {
    Font font;
    bool own_advances;
  };
  const Line lines[] = {{SansSerif(100), false},
                        {Serif(134), false},
                        {SansSerif(97).Width(140), false},
                        {Serif(113).Bold(), true},
                        {Monospace(100), true}};
  WString words = U"quick brown foxes jump over lazy dogs again";
  PdfDraw pdf(kA4);
  std::vector<std::pair<String, int>> expected; // word, x in dots
  int y = 600;
  for (const Line& line : lines) {
    std::vector<int> dx;
    int x = 300;
    String word;
    for (char32_t c : words) {
      if (c == ' ' && !word.empty()) {
        expected.push_back({word, 0});
        word.clear();
      }
      if (c != ' ') {
        if (word.empty())
          expected.push_back({"", x});
        word += char(c);
      }
      int advance = line.font.GetWidth(int(c));
      dx.push_back(line.own_advances ? advance + (c == ' ' ? 7 : 1) : advance);
      x += dx.back();
    }
    expected.push_back({word, 0});
    pdf.DrawText(300, y, words, line.font, Black(), line.own_advances ? dx.data() : nullptr);
    y += 300;
  }
  std::string path = test::WriteOutput("layout-dots.pdf", pdf.Finish());
  std::string html = test::RunProgram({"pdftotext", "-bbox", path, "-"});
  std::size_t at = 0;
  for (std::size_t k = 0; k + 1 < expected.size(); k += 2) {
    const String& word = expected[k + 1].first;
    at = html.find(">" + word + "</word>", at);
    ASSERT_NE(at, std::string::npos) << word;
    std::size_t tag = html.rfind("xMin=\"", at);
    double x_min = std::stod(html.substr(tag + 6));
    EXPECT_NEAR(x_min, expected[k].second * 0.12, 0.0005) << word;
  }
}

// A font file that is neither TrueType nor OpenType goes in as simple fonts of 256 codes
// each: a Type 1 file as it is, others drawn from their outlines as Type 3 fonts; one
// that cannot be read at all is left out.
TEST(PdfWriter, OtherFontFilesGoInAsSimpleFonts) {
  EXPECT_FALSE(EmbeddedFont("/nonexistent/font.ttf", 0).ok);
  std::string junk = test::WriteOutput("not-a-font.ttf", "this is not a font file at all");
  EXPECT_FALSE(EmbeddedFont(junk, 0).ok);

  // Glyph procedures from outlines: any scalable font FreeType reads will do here.
  font_engine::FaceSource source;
  char32_t a = U'A';
  std::vector<font_engine::Glyph> glyph = font_engine::ResolveGlyphs(SansSerif(100), &a, 1);
  ASSERT_TRUE(font_engine::GetFaceSource(glyph[0].face, source));
  GlyphOutlines outlines(source.path, source.index);
  ASSERT_TRUE(outlines.IsOpen());
  String proc = outlines.GlyphProcedure(glyph[0].index);
  EXPECT_THAT(proc, ::testing::HasSubstr(" d1\n"));
  EXPECT_THAT(proc, ::testing::HasSubstr(" m\n"));
  EXPECT_THAT(proc, ::testing::EndsWith("f\n"));
  EXPECT_EQ(outlines.GlyphProcedure(1u << 30), "0 0 0 0 0 0 d1\n");

  const char* type1 = "/usr/share/fonts/X11/Type1/NimbusSans-Regular.pfb";
  EmbeddedFont font(type1, 0);
  if (!font.ok)
    GTEST_SKIP() << "no Type 1 font at " << type1;
  EXPECT_TRUE(font.simple);
  EXPECT_TRUE(font.type1);
  EXPECT_EQ(font.Code(36), 0);
  EXPECT_EQ(font.Code(40), 1);
  EXPECT_EQ(font.Code(36), 0);
  for (unsigned g = 100; g < 400; g++)
    font.Code(g);
  EXPECT_EQ(font.Code(399) >> 8, 1); // the second page
  Writer w(nullptr);
  font.Write(w, 1);
  EXPECT_EQ(font.pages.size(), 2u);
}

} // namespace
} // namespace quibo::pdf
