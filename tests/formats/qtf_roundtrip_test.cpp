// Everything the writer writes reads back to the same document, and writing that
// document again gives the same text: checked over generated documents with random
// runs, formats, styles, fields, objects, headers and tables nested three deep.
#include "formats/qtf_parser.h"
#include "formats/qtf_tables.h"
#include "formats/qtf_writer.h"
#include "qtf_test_util.h"

#include <gtest/gtest.h>

#include <random>

namespace quibo {
namespace {

// Builds random RichText documents from a seeded mt19937, so each seed rebuilds the same document
// and a failure replays by seed. Every choice goes through Int and Chance, and ids collects the
// style ids so next links can name any of them.
class DocumentGenerator {
 public:
  explicit DocumentGenerator(unsigned seed) : rnd(seed) {}

  // Styles come first because paragraphs pick theirs from doc.styles. Next links are set in a
  // second pass, once every id, including Default's all-zero id, is known.
  RichText Make() {
    RichText doc;
    int nstyles = Int(0, 3);
    for (int i = 0; i < nstyles; i++) {
      RichStyle s;
      // Styles use level 2 of the Default format, which keeps language, page breaks and header
      // changes out of style formats.
      s.format = ParaFormat(GetStyle(doc.styles, Uuid()).format, 2);
      s.name = Chance(2) ? "Style " + std::to_string(i) : Bytes(8);
      Uuid id = Uuid::Create();
      ids.push_back(id);
      doc.SetStyle(id, s);
    }
    // Adding the all-zero id lets a next link point at Default.
    ids.push_back(Uuid());
    for (int i = 0; i < doc.styles.GetCount(); i++) {
      RichStyle s = doc.styles[i];
      s.next = ids[Int(0, int(ids.size()) - 1)];
      doc.SetStyle(doc.styles.GetKey(i), s);
    }
    if (Chance(4))
      doc.header_qtf = SmallQtf();
    if (Chance(4))
      doc.footer_qtf = SmallQtf();
    FillText(doc, doc.styles, 0);
    return doc;
  }

 private:
  std::mt19937 rnd;
  Vector<Uuid> ids;

  // Both bounds are inclusive, so Int(1, 4) yields 1 to 4, and Chance(n) is true about once in n.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rnd); }
  bool Chance(int n) { return Int(0, n - 1) == 0; }

  Color AColor() {
    switch (Int(0, 3)) {
      case 0: return Color();
      case 1: return Color(255, 255, 255);
      case 2: {
        int g = Int(0, 255);
        return Color(g, g, g);
      }
      default: return Color(Int(0, 255), Int(0, 255), Int(0, 255));
    }
  }

  // Joins 0 to max pieces that are mostly QTF code characters, escapes and UTF-8 sequences, to
  // test escaping in names, links, labels and embedded QTF. Pieces can be longer than one byte, so
  // the result may exceed max bytes.
  String Bytes(int max) {
    static const char* pieces[] = {
        "a", "Z", "9", " ", ":",  "::", "[", "]", "`", "^",        "^^",           "&", "_", "-", "|",
        "@", "$", "{", "}", "\\", "~",  ";", "!", "#", "\xC3\xA9", "\xE2\x82\xAC", "'"};
    String s;
    int n = Int(0, max);
    for (int i = 0; i < n; i++)
      s += pieces[Int(0, int(std::size(pieces)) - 1)];
    return s;
  }

  // Yields at least one character, drawn from code characters, tab, no-break space, a code point
  // above U+FFFF, 127 and U+FFFD.
  WString Text(int max) {
    static const char32_t chars[] = {U'a',  U'b', U'Z',  U'0',  U' ', U':',  U'[',   U']',    U'`',
                                     U'&',  U'_', U'-',  U'|',  U'@', U'$',  U'^',   U'{',    U'}',
                                     U'\\', U'~', U'+',  U'\t', 0xA0, 0xE9,  0x20AC, 0x1F600, U';',
                                     U'<',  U'%', U'\'', U'"',  127,  0xFFFD};
    WString s;
    int n = Int(1, max);
    for (int i = 0; i < n; i++)
      s += chars[Int(0, int(std::size(chars)) - 1)];
    return s;
  }

  int Language() {
    switch (Int(0, 3)) {
      case 0: return 0;
      case 1: return 178867;
      case 2: return QtfLanguageFromText("CS-CZ");
      default: return QtfLanguageFromText("DE-DE");
    }
  }

  RichPara::CharFormat CharFormat(const RichPara::CharFormat& base, bool with_language) {
    RichPara::CharFormat f = base;
    // Half the time base is returned unchanged. Otherwise each flag toggles on its own, so a part
    // often differs from its paragraph in only a few codes.
    if (Chance(2))
      return f;
    if (Chance(3))
      f.Bold(!f.IsBold());
    if (Chance(3))
      f.Italic(!f.IsItalic());
    if (Chance(4))
      f.Underline(!f.IsUnderline());
    if (Chance(5))
      f.Strikeout(!f.IsStrikeout());
    if (Chance(8))
      f.Extra(!f.IsExtra());
    if (Chance(6))
      f.capitals = !f.capitals;
    if (Chance(6))
      f.dashed = !f.dashed;
    if (Chance(4))
      f.script = byte(Int(0, 2));
    if (Chance(4))
      f.Face(Int(0, 3));
    if (Chance(3))
      f.Height(Chance(2) ? kQtfFontSizeDigits[Int(0, 9)] : Int(0, 2000));
    if (Chance(5))
      f.link = Bytes(6);
    if (Chance(8))
      f.indexentry = Text(4);
    if (Chance(4))
      f.ink = AColor();
    if (Chance(4))
      f.paper = AColor();
    if (with_language && Chance(3))
      f.language = Language();
    return f;
  }

  RichPara::Format ParaFormat(const RichPara::Format& base, int level) {
    RichPara::Format f = base;
    // The character part is randomised first, with a language only below level 2.
    static_cast<RichPara::CharFormat&>(f) = CharFormat(base, level < 2);
    if (Chance(2))
      return f;
    if (Chance(3))
      f.align = Int(1, 4);
    if (Chance(3))
      f.lm = Int(0, 65535);
    if (Chance(4))
      f.rm = Int(0, 3000);
    if (Chance(4))
      f.indent = Int(0, 500);
    if (Chance(6)) {
      f.ruler = Int(0, 20);
      f.rulerink = AColor();
      f.rulerstyle = Int(0, 2);
    }
    if (Chance(4))
      f.before = Int(0, 200);
    if (Chance(4))
      f.after = Int(0, 200);
    // Page breaks and new headers or footers occur only below level 2, never in style formats.
    if (Chance(8) && level < 2)
      f.newpage = !f.newpage;
    if (Chance(8))
      f.firstonpage = !f.firstonpage;
    if (Chance(8))
      f.keep = !f.keep;
    if (Chance(8))
      f.keepnext = !f.keepnext;
    if (Chance(8))
      f.orphan = !f.orphan;
    if (Chance(6))
      f.linespacing = -Int(0, 3);
    if (Chance(6))
      f.bullet = Int(0, 5);
    if (Chance(6))
      f.label = Bytes(5);
    if (Chance(12) && level < 2) {
      f.newhdrftr = !f.newhdrftr;
      // The header and footer texts are left empty when the toggle clears the flag.
      f.header_qtf = f.newhdrftr ? SmallQtf() : String();
      f.footer_qtf = f.newhdrftr ? SmallQtf() : String();
    }
    if (Chance(6)) {
      f.before_number = Bytes(3);
      f.after_number = Bytes(3);
      f.reset_number = Chance(2);
      for (auto& l : f.level_style)
        l = byte(Chance(2) ? Int(0, 6) : 0);
    }
    if (Chance(6))
      f.tabsize = Int(0, 1000);
    if (Chance(5)) {
      f.tabs.clear();
      int n = Int(0, 4);
      for (int i = 0; i < n; i++) {
        RichTab t;
        t.pos = Int(0, 5000) | (Chance(4) ? RichTab::RIGHTPOS : 0);
        t.align = byte(Int(1, 3));
        t.fillchar = byte(Int(0, 3));
        f.tabs.push_back(t);
      }
    }
    return f;
  }

  // A third of the time this is raw bytes. Otherwise it is QTF written from a one-paragraph
  // document that may hold a page-number field, so embedded texts are both arbitrary and
  // well-formed.
  String SmallQtf() {
    if (Chance(3))
      return Bytes(10);
    RichText doc;
    RichPara p;
    p.AppendText(Text(8), CharFormat(RichPara::CharFormat(), true));
    if (Chance(2))
      p.AppendField("VALUE", "PAGENUMBER", RichPara::CharFormat());
    doc.SetPara(0, p, doc.styles);
    return RichTextToQtf(doc);
  }

  RichPara Paragraph(const RichStyles& styles) {
    // Any style, Default included, may be picked, and the paragraph is randomised against its
    // format. Of the 0 to 5 parts, about one in ten is an object, one in ten a field, and the rest
    // text.
    const Uuid& id = styles.GetKey(Int(0, styles.GetCount() - 1));
    RichPara p;
    p.format = ParaFormat(GetStyle(styles, id).format, 0);
    p.format.style = id;
    int parts = Int(0, 5);
    for (int i = 0; i < parts; i++) {
      RichPara::CharFormat f = CharFormat(p.format, true);
      switch (Int(0, 9)) {
        case 0: {
          RichObject o;
          // The trailing "x" keeps object data from being empty.
          String data = Bytes(20) + "x";
          o.Read(Chance(2) ? "foo" : "bar_2", data, Size(Int(0, 3000), Int(0, 3000)));
          o.KeepRatio(Chance(2));
          o.SetYDelta(Chance(2) ? 0 : Int(-100, 100));
          p.AppendObject(o, f);
          break;
        }
        case 1: p.AppendField("VALUE", Chance(2) ? "PAGENUMBER" : Bytes(4), f); break;
        default: p.AppendText(Text(12), f);
      }
    }
    return p;
  }

  // Builds 1 to 4 columns of widths 1 to 5000 and 1 to 3 rows. Each cell's text recurses through
  // FillText one level deeper.
  RichTable Table(const RichStyles& styles, int depth) {
    RichTable t;
    RichTable::Format tf;
    int columns = Int(1, 4);
    for (int i = 0; i < columns; i++)
      tf.column.push_back(Int(1, 5000));
    if (Chance(2)) {
      tf.lm = Int(0, 300);
      tf.rm = Int(0, 300);
      tf.before = Int(0, 100);
      tf.after = Int(0, 100);
    }
    if (Chance(3)) {
      tf.frame = Int(0, 30);
      tf.framecolor = AColor();
    }
    if (Chance(3)) {
      tf.grid = Int(0, 30);
      tf.gridcolor = AColor();
    }
    if (Chance(4))
      tf.keep = true;
    if (Chance(6))
      tf.newpage = true;
    if (Chance(8)) {
      tf.newhdrftr = true;
      tf.header_qtf = SmallQtf();
      tf.footer_qtf = SmallQtf();
    }
    int rows = Int(1, 3);
    // The heading row count ranges from none to every row.
    tf.header = Int(0, rows);
    for (int r = 0; r < rows; r++)
      for (int c = 0; c < columns; c++) {
        RichCell::Format f;
        if (Chance(2)) {
          f.border = Rect(Int(0, 10), Int(0, 10), Int(0, 10), Int(0, 10));
          f.margin = Rect(Int(0, 50), Int(0, 50), Int(0, 50), Int(0, 50));
        }
        if (Chance(3))
          f.align = Int(1, 3);
        if (Chance(4))
          f.minheight = Int(0, 500);
        if (Chance(3))
          f.color = AColor();
        if (Chance(4))
          f.bordercolor = AColor();
        f.keep = Chance(5);
        f.rounded = Chance(5);
        t.SetCellFormat(r, c, f);
        if (Chance(5))
          t.SetSpan(r, c, Int(0, 1), Int(0, 1));
        RichTxt text;
        FillText(text, styles, depth + 1);
        t.SetCellText(r, c, std::move(text));
      }
    t.SetFormat(tf);
    return t;
  }

  void FillText(RichTxt& txt, const RichStyles& styles, int depth) {
    // The top level gets 1 to 8 parts and nested texts 1 to 3. Tables appear only while depth < 3,
    // so recursion stops there.
    int parts = Int(1, depth ? 3 : 8);
    for (int i = 0; i < parts; i++) {
      if (depth < 3 && Chance(depth ? 4 : 3))
        txt.SetPartTable(txt.GetPartCount(), Table(styles, depth));
      else
        txt.SetPara(txt.GetPartCount(), Paragraph(styles), styles);
    }
  }
};

TEST(QtfRoundTrip, GeneratedDocuments) {
  // Each of 300 seeds checks two properties. Parsing the written text gives a document that Diff
  // finds equal, and writing that parsed document reproduces the text byte for byte.
  for (unsigned seed = 1; seed <= 300; seed++) {
    RichText doc = DocumentGenerator(seed).Make();
    String qtf = RichTextToQtf(doc);
    RichText back = ParseQTF(qtf);
    ASSERT_EQ(qtftest::Diff(doc, back), "") << "seed " << seed << "\n" << qtf;
    ASSERT_EQ(RichTextToQtf(back), qtf) << "seed " << seed;
    // The same without line breaks and without styles.
    String flat = RichTextToQtf(doc, 255, QTF_BODY);
    // The flat form is checked only for the reading direction.
    ASSERT_EQ(qtftest::Diff(doc, ParseQTF(flat)), "") << "seed " << seed << "\n" << flat;
  }
}

TEST(QtfRoundTrip, WrittenTextsOfTheOtherTests) {
  // Documents read from hand-written QTF come back the same after one more cycle.
  const char* texts[] = {
      "[* $$1,0#11111111222222223333333344444444:H][s1; a&][s0;/ b]",
      "{{1:2:3@4l5/6 a:: b||c:: {{1 [* x]}}}}&y",
      "++a||::3 b--c++",
      "^H[* h]^^^F{:VALUE:PAGENUMBER:}^^body@@foo:10&20(YWJj)",
      "[tPh^^f^^ a&][~~~>.100;N1a!n(;m); b]",
  };
  for (const char* t : texts) {
    // The hand-written input need not be what the writer produces, so the cycle starts from the
    // first parse.
    RichText first = ParseQTF(t);
    String qtf = RichTextToQtf(first);
    RichText second = ParseQTF(qtf);
    EXPECT_EQ(qtftest::Diff(first, second), "") << t << "\n" << qtf;
    EXPECT_EQ(RichTextToQtf(second), qtf) << t;
  }
}

} // namespace
} // namespace quibo
