// Our RTF read back by our reader keeps what RTF carries: the text, the character and
// paragraph formats, bullets, numbering, tab stops, the shapes and spans of tables
// (nested ones included) and the sizes of pictures. Checked over hand-made QTF documents
// and over generated ones. The comparison leaves out what the RTF does not carry (labels,
// index entries, line spacing, styles, table spacing) and what
// tests/formats/rtf_structure_roundtrip_test.cpp checks (headers and footers, links,
// languages). White and absent backgrounds read back alike.
#include "formats/qtf_parser.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace quibo {
namespace {

// One character of a paragraph with the formats RTF carries, as text.
std::string CharKey(const RichPara::CharFormat& f) {
  // Builds one line from exactly the character properties the comparison keeps, so two characters
  // compare equal when their lines are equal.
  std::ostringstream s;
  // A paper whose low 24 bits are all set, such as White(), is turned into a null colour below, so
  // a white background and no background give the same key of -1.
  Color paper = f.paper;
  if (!IsNull(paper) && (paper.GetRaw() & 0xFFFFFF) == 0xFFFFFF)
    paper = Color();
  // A null ink counts as black, so a default ink and an explicit Black() compare equal.
  Color ink = IsNull(f.ink) ? Black() : f.ink;
  // Heights are compared after DotsToHalfPoints, so two heights that convert to the same number
  // give the same key.
  s << "f" << f.GetFace() << " fs" << DotsToHalfPoints(f.GetHeight()) << (f.IsBold() ? " b" : "")
    << (f.IsItalic() ? " i" : "") << (f.IsUnderline() ? " ul" : "") << (f.IsStrikeout() ? " st" : "")
    << (f.capitals ? " caps" : "") << " s" << int(f.script) << " ink" << (ink.GetRaw() & 0xFFFFFF) << " paper"
    << (IsNull(paper) ? -1 : int(paper.GetRaw() & 0xFFFFFF));
  return s.str();
}

std::string ParaKey(const RichPara::Format& f) {
  std::ostringstream s;
  // Bullet kinds 1 through 5 stay as they are; any other nonzero kind counts as 1 and zero stays
  // 0, so a bullet of 9 keys as bullet1.
  int bullet = f.bullet >= 1 && f.bullet <= 5 ? f.bullet : f.bullet ? 1 : 0;
  s << "align" << f.align << " lm" << f.lm << " ind" << f.indent << " rm" << f.rm << " sb" << f.before
    << " sa" << f.after << (f.newpage ? " pagebb" : "") << (f.keep ? " keep" : "")
    << (f.keepnext ? " keepn" : "") << " bullet" << bullet << " number";
  // Decimal from zero goes out as decimal, with its shown number.
  for (int k = 0; k < f.GetNumberLevel(); k++)
    s << (f.level_style[k] == NUMBER_0 ? int(NUMBER_1) : int(f.level_style[k]));
  // The rule enters the key only when ruler is above zero; a null rule ink counts as 0, and only
  // the ink's low 24 bits are compared.
  if (f.ruler > 0)
    s << " rule" << f.ruler << "/" << f.rulerstyle << "/"
      << ((IsNull(f.rulerink) ? 0 : f.rulerink.GetRaw()) & 0xFFFFFF);
  // Each tab stop is written as position/align/fill, in the order of f.tabs.
  s << " '" << f.before_number << "#" << f.after_number << "' tabs";
  for (const RichTab& t : f.tabs)
    s << " " << t.pos << "/" << int(t.align) << "/" << int(t.fillchar);
  return s.str();
}

// Paragraph as lines: its format, then each run of characters of one format.
std::string Describe(const RichPara& p) {
  std::string out = ParaKey(p.format) + "\n";
  std::string key, run;
  // Writes the pending run under its key and empties it; an empty run writes nothing, so a
  // paragraph with no printable text gives just its format line.
  auto flush = [&] {
    if (!run.empty())
      out += "  [" + key + "] " + run + "\n";
    run.clear();
  };
  for (int i = 0; i < p.part.GetCount(); i++) {
    const RichPara::Part& part = p.part[i];
    // Fields are left out of the comparison altogether.
    if (part.IsField())
      continue;
    if (part.IsObject()) {
      // The pending run is written first, so text on either side of a picture stays in separate
      // runs even when both sides share one format.
      flush();
      // Only the object's size is compared, not its type or data.
      Size sz = part.object.GetSize();
      out += "  <object " + std::to_string(sz.cx) + "x" + std::to_string(sz.cy) + ">\n";
      continue;
    }
    WString text;
    // Only tabs and printable characters are kept; other control characters below 32 and 127 are
    // dropped, and a part left empty is skipped.
    for (char32_t c : part.text)
      if (c == '\t' || (c >= 32 && c != 127))
        text += c;
    if (text.empty())
      continue;
    std::string k = CharKey(part.format);
    // Neighbouring parts with equal keys merge into one run, so "ab" and "c" in one format give a
    // single run "abc" however the parts are split.
    if (k != key)
      flush();
    key = k;
    run += ToUtf8(text);
  }
  flush();
  return out;
}

// The reader starts a text that begins with a table with an empty paragraph, and one
// empty paragraph keeps adjacent tables apart: empty paragraphs beside a table are left
// out on both sides.
bool IsEmptyBesideTable(const RichTxt& txt, int i) {
  // Tables and paragraphs that hold any text are never skipped.
  if (txt.IsTable(i) || txt.GetPartLength(i) != 0)
    return false;
  // The bounds checks keep the first and last parts from looking past either end of the text.
  return (i > 0 && txt.IsTable(i - 1)) || (i + 1 < txt.GetPartCount() && txt.IsTable(i + 1));
}

void DescribeTxt(std::string& out, const RichTxt& txt, const RichStyles& styles, const std::string& indent) {
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (IsEmptyBesideTable(txt, i))
      continue;
    if (!txt.IsTable(i)) {
      // The paragraph's lines are re-indented: the indent is added after every newline, so nested
      // cell text lines up under its cell.
      std::string d = Describe(txt.GetPara(i, styles));
      out += indent + "para ";
      for (char c : d) {
        out += c;
        if (c == '\n')
          out += indent;
      }
      out += "\n";
      continue;
    }
    const RichTable& t = txt.GetPartTable(i);
    // A table is described by its row and column counts, then its starting cells.
    out += indent + "table " + std::to_string(t.GetRows()) + "x" + std::to_string(t.GetColumns()) + "\n";
    for (int r = 0; r < t.GetRows(); r++)
      for (int c = 0; c < t.GetColumns(); c++) {
        // Cells covered by a span are skipped; a starting cell reports its hspan and vspan
        // instead.
        if (!t.IsStartingCell(r, c))
          continue;
        const RichCell& cell = t.GetCell(r, c);
        out += indent + " cell " + std::to_string(r) + "," + std::to_string(c) + " span " +
               std::to_string(cell.hspan) + "," + std::to_string(cell.vspan) + "\n";
        // The cell's text is described two spaces deeper than its cell line, so nested tables stay
        // distinguishable.
        DescribeTxt(out, cell.text, styles, indent + "  ");
      }
  }
}

std::string Describe(const RichText& doc) {
  std::string out;
  DescribeTxt(out, doc, doc.GetStyles(), "");
  return out;
}

void ExpectRoundTrip(const RichText& doc, const std::string& name) {
  // Describes the document before writing and after reading back, and on a mismatch prints the RTF
  // that was written.
  String rtf = EncodeRTF(doc);
  RichText back = ParseRTF(rtf);
  EXPECT_EQ(Describe(doc), Describe(back)) << name << "\nRTF:\n" << rtf;
}

// Hand-made documents covering each thing RTF carries.
const char* const kQtfDocuments[] = {
    "Plain text",
    "[* Intro]&[ {{1 A}}]&After",
    "[/ italic] [_ under] [- strike] [* bold [/ both]]",
    "[^^ super] [,, sub] [+200 big] [+50 small] [A arial] [C mono] [R roman]",
    "[` super] [, sub] [c small capitals] [`c both]",
    "[@(255.0.0) red ink] [$(0.0.255) on blue] [$(255.255.255) on white]",
    "[= centred]&[> right]&[< left]&[# justified]",
    "[l500;i200;r300;b100;a150 indented&][ next]",
    "[l708;i-708; hanging-|after a tab&][l300;i-100; partly hanging&][ next]",
    "[~1000~>.2000~=_3000; a-|b-|c-|d]",
    "[~-1000; left-|tab]",
    "[i150;O0; round]&[i150;O0; second]&[ plain after bullets]",
    "[l200;i300;O0; indented bullet]",
    // Each bullet kind the writer puts in a symbol font reads back as itself.
    "[i200;O1; white]&[i200;O2; box]&[i200;O3; white box]",
    "[i300;O9; 1.-|numbered by text]&[i300;O9; [* 2.-|]second]",
    "[i300;O9; -|starts with the tab]",
    "[i300;O9; all bullet text&][i300;O9; [* bold bullet]]",
    "[i200;m.;N1; one&][i200;m.;N1; two&][l200;i200;N11; nested&][i200;nA;m);NA; three&]after",
    "{{1:1 [i200;m.;N1; a&][i200;m.;N1; b]:: [i200;m.;NI; c]}}",
    "a\\{b\\}\\\\c",
    "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC 100 \xF0\x9F\x98\x80 \xE6\x97\xA5\xE6\x9C\xAC",
    "{{1:2 a:: b}}",
    "{{1:1:1 a:: b:: c:: d:: e:: f}}",
    "{{1:1 [* bold cell]:: plain cell}}&after",
    "{{1:1 a:: {{1:1 x:: y}}}}",
    "{{1:1 a:: {{1:1 x:: {{1 deep}}}}}}&tail",
    "[ {{1 a}}&][ {{1 b}}]",
    "[ {{1 a}}]&[ {{1 b}}]",
    "[*C+150 first]&[= {{1:1 [> r]:: [= c]}}]&[ back to default]",
    "[O0; in para]&{{1 [O0; bullet in cell]}}",
    "[<A$(255.255.0) yellow on face]",
    "[{_} capitals]",
    "{{1:1 a:: b:: {{1:1 x:: y}}:: c}}",
    "{{1:1 a:: b:: {{1:1 x:: y}}&[O0; bullet]:: c}}",
    "[~1000; 123-|456]",
    "{{1:1 a:: b:: p&{{1:1 x:: y}}:: c}}",
    "{{1:1 a:: b:: [O0; p]&{{1:1 x:: y}}:: c}}",
    "{{1:1 a:: b:: [O0; ]&{{1:1 x:: y}}:: c}}",
    "{{1:1 {{1:1 x:: {{1 deep}}}}:: c:: d:: e}}",
    "{{1:1 {{1 a}}&{{1 b}}:: c:: d:: e}}",
    "{{1:1 {{1:1 x:: p&{{1 deep}}}}:: c:: d:: e}}",
    "{{1:1 {{1:1 x:: p&{{1 deep:: deep2}}}}:: c:: d:: e}}",
    "[H12;h(255.0.0); ruled]&[H12;h(255.0.0); same rule]&[ none]&[H1;L1; dotted]&[H250;L2; dashed]",
    "{{1:1 [H4; ruled cell]:: plain}}&[H4; after]",
};

class RtfRoundTripQtf : public testing::TestWithParam<const char*> {};

TEST_P(RtfRoundTripQtf, KeepsWhatRtfCarries) { ExpectRoundTrip(ParseQTF(GetParam()), GetParam()); }

// With no name generator, the cases are named by their index in kQtfDocuments.
INSTANTIATE_TEST_SUITE_P(Documents, RtfRoundTripQtf, testing::ValuesIn(kQtfDocuments));

// Random documents: runs of formatted text, bullets, tab stops, pictures and tables
// with spans nested up to three deep.
class Generator {
 public:
  // The engine is seeded, so one seed gives the same sequence of draws, and with it the same
  // document, on every run of a build.
  explicit Generator(unsigned seed) : rnd_(seed) {}

  RichText Make() {
    RichText doc;
    // Zero to two styles are made, named "Style 2" and then "Style 1", each under a newly created
    // Uuid key.
    for (int i = Int(0, 2); i > 0; i--) {
      RichStyle s;
      s.name = "Style " + std::to_string(i);
      s.format.align = Int(1, 4);
      s.format.before = Int(0, 200);
      s.format.Bold(Chance(2));
      s.format.Height(Height());
      doc.SetStyle(Uuid::Create(), s);
    }
    Fill(doc, doc.GetStyles(), 0);
    return doc;
  }

 private:
  std::mt19937 rnd_;

  // Both bounds are inclusive, so Int(0, 3) draws one of four values.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd_); }
  // True with probability 1 in n.
  bool Chance(int n) { return Int(0, n - 1) == 0; }
  int Height() {
    static const int h[] = {50, 67, 75, 83, 100, 117, 150, 200};
    return h[Int(0, 7)];
  }
  // Each of the four kinds, null, white, black or random RGB, is chosen with equal odds.
  Color AColor() {
    switch (Int(0, 3)) {
      case 0: return Color();
      case 1: return White();
      case 2: return Black();
      default: return Color(Int(0, 255), Int(0, 255), Int(0, 255));
    }
  }

  WString Text() {
    // The set holds RTF's special characters (braces, backslash, semicolon), a tab, and characters
    // outside the Basic Multilingual Plane such as 0x1F600.
    static const char32_t chars[] = {U'a',  U'b', U'Z',   U'0',    U' ',   U'{',   U'}', U'\\', U';',
                                     U'\t', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 0x3042, U'"', U'<'};
    WString s;
    for (int n = Int(1, 10); n > 0; n--)
      s += chars[Int(0, int(std::size(chars)) - 1)];
    return s;
  }

  RichPara Para(const RichStyles& styles) {
    RichPara p;
    // When styles exist, half the paragraphs take a random style and start from its format;
    // otherwise the null Uuid is used.
    Uuid id = styles.GetCount() && Chance(2) ? styles.GetKey(Int(0, styles.GetCount() - 1)) : Uuid();
    p.format = GetStyle(styles, id).format;
    p.format.style = id;
    RichPara::Format& f = p.format;
    if (Chance(2))
      f.align = Int(1, 4);
    if (Chance(3)) {
      f.lm = Int(0, 600);
      f.indent = Int(0, 300);
      f.rm = Int(0, 400);
    }
    if (Chance(3)) {
      f.before = Int(0, 300);
      f.after = Int(0, 300);
    }
    if (Chance(8))
      f.newpage = true;
    f.keep = Chance(5);
    f.keepnext = Chance(5);
    if (Chance(3))
      for (int n = Int(1, 3), pos = 0; n > 0; n--) {
        RichTab t;
        pos += Int(10, 1000);
        t.pos = pos;
        t.align = std::uint8_t(Int(1, 3));
        t.fillchar = std::uint8_t(Int(0, 3));
        f.tabs.push_back(t);
      }
    bool text_bullet = false;
    if (Chance(3)) {
      // One paragraph in three gets a bullet kind from 1 to 5; the text kind is remembered so its
      // label can be added after the runs.
      f.bullet = Int(1, 5);
      text_bullet = f.bullet == BULLET_TEXT;
    }
    for (int n = Int(0, 4); n > 0; n--) {
      // Each run starts from the paragraph's format f and then gets its own face, height, flags,
      // script and colours.
      RichPara::CharFormat c = f;
      c.Face(Int(0, 3)).Height(Height());
      c.Bold(Chance(2)).Italic(Chance(3)).Underline(Chance(4)).Strikeout(Chance(5));
      c.capitals = Chance(6);
      c.script = std::uint8_t(Chance(4) ? Int(0, 2) : 0);
      c.ink = Chance(3) ? AColor() : Black();
      c.paper = Chance(3) ? AColor() : Color();
      // One run in eight is an object of random size, 1 to 800 on each side, instead of text.
      if (Chance(8)) {
        RichObject o;
        o.Read("testobject", "data", Size(Int(1, 800), Int(1, 800)));
        p.AppendObject(o, c);
      } else
        p.AppendText(Text(), c);
    }
    // A text bullet ends at the first TAB, which the paragraph must hold.
    if (text_bullet) {
      // The label "1.\t" goes in front of every other part, in the paragraph's own format.
      RichPara::CharFormat c = f;
      p.part.Insert(0).text = U"1.\t";
      p.part[0].format = c;
    }
    return p;
  }

  RichTable Table(const RichStyles& styles, int depth) {
    RichTable t;
    RichTable::Format tf;
    int columns = Int(1, 4);
    for (int i = 0; i < columns; i++)
      tf.column.push_back(Int(1, 5000));
    if (Chance(2)) {
      tf.lm = Int(0, 300);
      tf.rm = Int(0, 300);
    }
    if (Chance(3)) {
      tf.frame = Int(0, 30);
      tf.framecolor = AColor();
    }
    if (Chance(3)) {
      tf.grid = Int(0, 30);
      tf.gridcolor = AColor();
    }
    int rows = Int(1, 3);
    // Every cell is given a format and text, filled one level deeper than the table.
    for (int r = 0; r < rows; r++)
      for (int c = 0; c < columns; c++) {
        RichCell::Format f;
        if (Chance(3))
          f.align = Int(1, 3);
        if (Chance(3))
          f.color = AColor();
        if (Chance(3)) {
          f.border = Rect(Int(0, 10), Int(0, 10), Int(0, 10), Int(0, 10));
          f.bordercolor = AColor();
        }
        t.SetCellFormat(r, c, f);
        RichTxt text;
        Fill(text, styles, depth + 1);
        t.SetCellText(r, c, std::move(text));
      }
    for (int r = 0; r < rows; r++)
      for (int c = 0; c < columns; c++)
        // Spans start on even rows and columns only, so they never overlap.
        if (r % 2 == 0 && c % 2 == 0 && Chance(3))
          t.SetSpan(r, c, Int(0, 1), Int(0, 1));
    t.SetFormat(tf);
    // The format is set before Normalize, so normalization sees the final columns.
    t.Normalize();
    return t;
  }

  void Fill(RichTxt& txt, const RichStyles& styles, int depth) {
    // Top-level texts get 1 to 7 parts and nested ones 1 to 3; tables appear only below depth 3,
    // with odds of 1 in 3 at the top and 1 in 5 inside.
    for (int n = Int(1, depth ? 3 : 7); n > 0; n--) {
      if (depth < 3 && Chance(depth ? 5 : 3))
        txt.SetPartTable(txt.GetPartCount(), Table(styles, depth));
      else
        txt.SetPara(txt.GetPartCount(), Para(styles), styles);
    }
  }
};

TEST(RtfRoundTrip, GeneratedDocuments) {
  // The loop stops at the first seed that fails, so one broken document is reported rather than a
  // flood of failures.
  for (unsigned seed = 1; seed <= 120; seed++) {
    RichText doc = Generator(seed).Make();
    ExpectRoundTrip(doc, "seed " + std::to_string(seed));
    if (HasFailure())
      break;
  }
}

} // namespace
} // namespace quibo
