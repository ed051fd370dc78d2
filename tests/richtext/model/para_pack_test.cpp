/*
 * Tests the packing of a paragraph into bytes and back. Pack writes a RichPara against a style and
 * moves its objects, in order, into the given array. Unpack rebuilds the paragraph from those
 * bytes, that array and the same style. The tests check exact bytes for small cases, clamping and
 * encoding rules, how damaged input is read, random round trips, and a process-wide cache that
 * parks unpacked paragraphs with a nonzero cacheid when they are destroyed and hands them back to
 * a later Unpack with the same id and style. Because that cache is shared, CacheTest clears it
 * before and after each test.
 */
#include "richtext/model/para_pack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

#include "richtext/model/para.h"

namespace quibo {
namespace {

// Each int is cut to a char, so values up to 0xFF give one byte each; the tests use this to
// hand-write packed or damaged data.
String Bytes(std::initializer_list<int> b) {
  String s;
  for (int c : b)
    s += char(c);
  return s;
}

// Each byte becomes two upper-case hex digits, high half first, with one space between bytes; for
// example 0x2C gives "2C". Expected packings can then be written like a dump.
String Hex(const String& s) {
  static const char* digits = "0123456789ABCDEF";
  String r;
  for (char c : s) {
    if (!r.empty())
      r += ' ';
    r += digits[byte(c) >> 4];
    r += digits[byte(c) & 15];
  }
  return r;
}

// Unpacks into a fresh paragraph, so each check can read back a packing in one expression.
RichPara Unpacked(const String& data, const Array<RichObject>& obj, const RichPara::Format& style) {
  RichPara p;
  p.Unpack(data, obj, style);
  return p;
}

// A test object kind that reports sizes from its data and paints nothing.
struct BoxKind : RichObjectType {
  String GetTypeName(const Value&) const override { return "packbox"; }
};

// All boxes share one static kind, and the int data is the only thing the tests compare. That data
// shows whether objects come back in order and in the right place.
RichObject Box(int n) {
  static BoxKind kind;
  return RichObject(&kind, Value(n), Size(100, 100));
}

// Worked examples --------------------------------------------------------------------------

TEST(PackTest, HelloInStyleFormat) {
  RichPara::Format style;
  RichPara p;
  p.format = style;
  p.AppendText(U"Hello", style);
  Array<RichObject> obj;
  obj.Add(Box(1)); // emptied by Pack
  // The paragraph and its one part both match the style, so the four-byte mask is zero and the
  // five text bytes follow with nothing else.
  EXPECT_EQ(Hex(p.Pack(style, obj)), "00 00 00 00 48 65 6C 6C 6F");
  EXPECT_TRUE(obj.IsEmpty());

  // Only the part changes now, so the mask stays zero and a single byte appears before the text.
  p.part[0].format.Bold();
  EXPECT_EQ(Hex(p.Pack(style, obj)), "00 00 00 00 0D 48 65 6C 6C 6F");
}

TEST(PackTest, EmptyParagraph) {
  RichPara::Format style;
  style.Face(Font::SERIF).Height(150);
  RichPara p;
  p.format = style;
  Array<RichObject> obj;
  String data = p.Pack(style, obj);
  // With no parts and a format equal to the style, only the zero mask is written.
  EXPECT_EQ(Hex(data), "00 00 00 00");
  RichPara q = Unpacked(data, obj, style);
  EXPECT_TRUE(q.part.IsEmpty());
  EXPECT_EQ(q.format.GetCharFormat(), style.GetCharFormat());
}

TEST(PackTest, EmptyParagraphKeepsItsOwnFormat) {
  RichPara::Format style;
  RichPara p;
  p.format.Italic().Height(200);
  p.format.ink = Red();
  Array<RichObject> obj;
  RichPara q = Unpacked(p.Pack(style, obj), obj, style);
  EXPECT_TRUE(q.part.IsEmpty());
  // The paragraph's character format differs from the style and survives even though no part
  // carries it.
  EXPECT_EQ(q.format.GetCharFormat(), p.format.GetCharFormat());
}

TEST(PackTest, FormatMaskAndValues) {
  RichPara::Format style;
  RichPara p;
  p.format.lm = 300;
  p.format.align = RICH_ALIGN_CENTER;
  Array<RichObject> obj;
  // Values follow the nonzero mask as two-byte numbers with the low byte first: lm 300 is written
  // as 2C 01.
  EXPECT_EQ(Hex(p.Pack(style, obj)), "05 00 00 00 03 00 2C 01");
}

TEST(PackTest, HangingIndentIsStoredNegated) {
  // A negative indent sets a bit of its own and stores its magnitude; any other indent is
  // stored as it always was.
  struct Case {
    int lm, indent, bullet;
    const char* bytes;
    int back;
  } cases[] = {
      {300, -300, BULLET_NONE, "0C 00 20 00 2C 01 2C 01", -300},
      {300, 150, BULLET_NONE, "0C 00 00 00 2C 01 96 00", 150},
      {100, -300, BULLET_NONE, "0C 00 20 00 64 00 64 00", -100},     // not left of the text area
      {300, -150, BULLET_ROUND, "4C 00 00 00 2C 01 00 00 01 00", 0}, // a bullet never hangs left
      {0, -5, BULLET_NONE, "08 00 00 00 00 00", 0},
  };
  for (const Case& c : cases) {
    RichPara::Format style;
    RichPara p;
    p.format.lm = c.lm;
    p.format.indent = c.indent;
    p.format.bullet = c.bullet;
    Array<RichObject> obj;
    String data = p.Pack(style, obj);
    // Only as many bytes as the expected hex names are compared: "08 00 00 00 00 00" has 17
    // characters, and 17 / 3 + 1 = 6 bytes.
    EXPECT_EQ(Hex(data.substr(0, std::strlen(c.bytes) / 3 + 1)), c.bytes) << c.lm << " " << c.indent;
    // Per the cases, a negative indent reads back as negative but is limited to -lm (lm 100,
    // indent -300 gives -100), and it becomes 0 under a bullet or when lm is 0.
    EXPECT_EQ(Unpacked(data, obj, style).format.indent, c.back) << c.lm << " " << c.indent;
  }
}

TEST(PackTest, FieldBytes) {
  RichPara::Format style;
  RichPara p;
  p.AppendField("VALUE", "PAGENUMBER", style);
  ASSERT_EQ(p.part[0].fieldpart.GetCount(), 1);
  // Gives the field a result text, so the field's content is packed as well.
  p.part[0].fieldpart[0].text = U"3";
  Array<RichObject> obj;
  String data = p.Pack(style, obj);
  // Each string follows a one-byte length: 05 then "VALUE", 0A (10) then "PAGENUMBER", 01 then
  // "3".
  EXPECT_EQ(Hex(data.substr(4)), "03 05 56 41 4C 55 45 0A 50 41 47 45 4E 55 4D 42 45 52 01 33");
  RichPara q = Unpacked(data, obj, style);
  ASSERT_EQ(q.part.GetCount(), 1);
  EXPECT_EQ(q.part[0].field, "VALUE");
  EXPECT_EQ(q.part[0].fieldparam, "PAGENUMBER");
  ASSERT_EQ(q.part[0].fieldpart.GetCount(), 1);
  EXPECT_EQ(q.part[0].fieldpart[0].text, U"3");
}

TEST(PackTest, TextPartsMergeAndEmptyOnesVanish) {
  RichPara::Format style;
  RichPara::CharFormat bold = style;
  bold.Bold();
  RichPara p;
  p.AppendText(U"ab", style);
  p.AppendText(U"cd", style);
  p.AppendText(U"", bold);
  p.AppendText(U"ef", bold);
  p.AppendText(U"", style);
  Array<RichObject> obj;
  RichPara q = Unpacked(p.Pack(style, obj), obj, style);
  // "ab" and "cd" share a format and merge, and the two empty parts leave nothing behind.
  ASSERT_EQ(q.part.GetCount(), 2);
  EXPECT_EQ(q.part[0].text, U"abcd");
  EXPECT_EQ(q.part[1].text, U"ef");
  EXPECT_TRUE(q.part[1].format.IsBold());
  // The paragraph's own format ends as the format at its end: that of the empty part
  // which vanished.
  EXPECT_EQ(q.format.GetCharFormat(), style.GetCharFormat());
  // Dropping the trailing empty part leaves bold "ef" last, so the paragraph's format ends as
  // bold.
  p.part.Drop();
  RichPara r = Unpacked(p.Pack(style, obj), obj, style);
  EXPECT_EQ(r.format.GetCharFormat(), r.part[1].format);
}

TEST(PackTest, EmptyTextBetweenDifferentFormatsDisappears) {
  RichPara::Format style;
  RichPara::CharFormat red = style, blue = style, green = style;
  red.ink = Red();
  blue.ink = Blue();
  green.ink = Green();
  RichPara p;
  p.AppendText(U"x", red);
  p.AppendText(U"", green);
  p.AppendText(U"y", blue);
  Array<RichObject> obj;
  RichPara q = Unpacked(p.Pack(style, obj), obj, style);
  // The empty green part between red and blue leaves no part and no trace of green.
  ASSERT_EQ(q.part.GetCount(), 2);
  EXPECT_EQ(q.part[0].format.ink, Red());
  EXPECT_EQ(q.part[1].format.ink, Blue());
}

TEST(PackTest, ObjectsInOrderIncludingFieldParts) {
  RichPara::Format style;
  RichPara p;
  p.AppendObject(Box(1), style);
  p.AppendObject(Box(2), style);
  p.AppendField("nofield", "", style);
  p.part.Top().fieldpart.Add().object = Box(3);
  p.AppendText(U"t", style);
  p.AppendObject(Box(4), style);
  Array<RichObject> obj;
  String data = p.Pack(style, obj);
  // Objects inside field parts are collected in the same sequence as top-level ones, so Box(3)
  // comes third.
  ASSERT_EQ(obj.GetCount(), 4);
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(obj[i].GetData(), Value(i + 1));
  RichPara q = Unpacked(data, obj, style);
  ASSERT_EQ(q.part.GetCount(), 5);
  EXPECT_EQ(q.part[0].object.GetData(), Value(1));
  EXPECT_EQ(q.part[1].object.GetData(), Value(2));
  EXPECT_EQ(q.part[2].field, "nofield");
  ASSERT_EQ(q.part[2].fieldpart.GetCount(), 1);
  EXPECT_EQ(q.part[2].fieldpart[0].object.GetData(), Value(3));
  EXPECT_EQ(q.part[3].text, U"t");
  EXPECT_EQ(q.part[4].object.GetData(), Value(4));
  // Two objects, one field, "t" and one object give length 5, so a field and an object count as
  // one each.
  EXPECT_EQ(q.GetLength(), 5);
}

TEST(PackTest, TabStops) {
  RichPara::Format style;
  RichPara p;
  RichTab nulltab;
  nulltab.pos = Null;
  RichTab t;
  t.pos = 500;
  t.align = RICH_ALIGN_RIGHT;
  t.fillchar = 1;
  p.format.tabs = {nulltab, t};
  Array<RichObject> obj;
  String data = p.Pack(style, obj);
  // A tab whose position is null is dropped. The count 01 00 takes two bytes, and the position 500
  // takes four, as F4 01 00 00.
  EXPECT_EQ(Hex(data), "00 80 00 00 01 00 F4 01 00 00 02 01");
  RichPara q = Unpacked(data, obj, style);
  ASSERT_EQ(q.format.tabs.size(), 1u);
  EXPECT_EQ(q.format.tabs[0], t);

  p.format.tabs.assign(300, t);
  data = p.Pack(style, obj);
  // A count of 300 tabs is written as 2C 01, so more than 255 tabs are kept.
  EXPECT_EQ(Hex(data.substr(0, 6)), "00 80 00 00 2C 01");
  EXPECT_EQ(Unpacked(data, obj, style).format.tabs.size(), 300u);
}

// Mended faults ----------------------------------------------------------------------------

TEST(PackTest, LabelStoredWheneverItDiffersOrIsSet) {
  RichPara::Format style;
  style.label = "styled";
  Array<RichObject> obj;
  struct Case {
    const char* label;
    const char* hex;
  };
  const Case cases[] = {
      {"styled", "00 04 00 00 06 73 74 79 6C 65 64"}, // equal and set: still stored
      {"", "00 04 00 00 00"},                         // empty under a labelled style
      {"own", "00 04 00 00 03 6F 77 6E"},
  };
  for (const Case& c : cases) {
    RichPara p;
    p.format = style;
    p.format.label = c.label;
    String data = p.Pack(style, obj);
    EXPECT_EQ(Hex(data), c.hex);
    EXPECT_EQ(Unpacked(data, obj, style).format.label, c.label);
  }
  RichPara::Format plain;
  RichPara p;
  // Under a style with no label, an empty label adds nothing and the mask stays zero.
  EXPECT_EQ(Hex(p.Pack(plain, obj)), "00 00 00 00");
}

TEST(PackTest, HeaderFooterTextsKeptUnderAStyleWithTheirOwn) {
  RichPara::Format style;
  style.newhdrftr = true;
  style.header_qtf = "style header";
  style.footer_qtf = "style footer";
  Array<RichObject> obj;
  struct Case {
    bool newhdrftr;
    const char* header;
    const char* footer;
  };
  const Case cases[] = {
      {true, "mine", "style footer"},          {true, "style header", ""},
      {false, "style header", "style footer"}, {false, "off but kept", ""},
      {true, "style header", "style footer"},
  };
  // Each header and footer text reads back as set, whether newhdrftr is on or off and whether it
  // matches the style's text or not.
  for (const Case& c : cases) {
    RichPara p;
    p.format = style;
    p.format.newhdrftr = c.newhdrftr;
    p.format.header_qtf = c.header;
    p.format.footer_qtf = c.footer;
    RichPara q = Unpacked(p.Pack(style, obj), obj, style);
    EXPECT_EQ(q.format.newhdrftr, c.newhdrftr);
    EXPECT_EQ(q.format.header_qtf, c.header);
    EXPECT_EQ(q.format.footer_qtf, c.footer);
  }
}

TEST(PackTest, GeometryIsClampedNotWrapped) {
  RichPara::Format style;
  Array<RichObject> obj;
  struct Case {
    int value;
    int stored;
  };
  // Each of the ten fields is clamped into 0..65535 rather than wrapped: 65536 and 1000000 give
  // 65535, while -100 and INT_MIN give 0.
  const Case cases[] = {{-100, 0},        {65535, 65535}, {65536, 65535},
                        {1000000, 65535}, {INT_MIN, 0},   {1234, 1234}};
  for (const Case& c : cases) {
    RichPara p;
    for (int* v :
         {&p.format.align, &p.format.before, &p.format.lm, &p.format.indent, &p.format.rm, &p.format.after,
          &p.format.tabsize, &p.format.bullet, &p.format.ruler, &p.format.rulerstyle})
      *v = c.value;
    RichPara q = Unpacked(p.Pack(style, obj), obj, style);
    for (int v : {q.format.align, q.format.before, q.format.lm, q.format.indent, q.format.rm, q.format.after,
                  q.format.tabsize, q.format.bullet, q.format.ruler, q.format.rulerstyle})
      EXPECT_EQ(v, c.stored) << c.value;
  }
  // Line spacing keeps its sign but is clamped into -128..127: -200 gives -128 and 300 gives 127.
  const Case spacing[] = {{-3, -3}, {-200, -128}, {300, 127}, {127, 127}};
  for (const Case& c : spacing) {
    RichPara p;
    p.format.linespacing = c.value;
    EXPECT_EQ(Unpacked(p.Pack(style, obj), obj, style).format.linespacing, c.stored) << c.value;
  }
}

TEST(PackTest, EveryCodePointRoundTrips) {
  RichPara::Format style;
  Array<RichObject> obj;
  WString text;
  // A whole 256-code-point block from the private-use range, followed below by code points beyond
  // the basic plane, lone surrogates, controls and values past 0x10FFFF.
  for (char32_t c = 0xEE00; c <= 0xEEFF; c++)
    text += c;
  text += U"\U0001F600\U00010000\U0010FFFF";
  text += char32_t(0xD800); // lone high surrogate
  text += char32_t(0xDC00); // lone low surrogate
  text += char32_t(0xD83D); // a pair's halves, kept as two
  text += char32_t(0xDE00);
  text += char32_t(1); // controls that must not read as items
  text += char32_t(3);
  text += char32_t(31);
  text += char32_t(9);
  text += char32_t(0);
  text += char32_t(0x110000);
  text += char32_t(0x7FFFFFFF);
  text += char32_t(0xFFFFFFFF);
  text += U"é€";
  RichPara p;
  p.AppendText(text, style);
  RichObject box = Box(1);
  // The object after the text shows that no character in the text was read as an object mark and
  // that the object still comes back.
  p.AppendObject(box, style);
  RichPara q = Unpacked(p.Pack(style, obj), obj, style);
  ASSERT_EQ(q.part.GetCount(), 2);
  EXPECT_EQ(q.part[0].text, text);
  EXPECT_EQ(q.part[1].object.GetData(), Value(1));

  // The same characters in an index entry.
  RichPara r;
  RichPara::CharFormat f = style;
  // Index entries are encoded separately from part text, so the same characters are checked there
  // too.
  f.indexentry = text;
  r.AppendText(U"x", f);
  RichPara s = Unpacked(r.Pack(style, obj), obj, style);
  ASSERT_EQ(s.part.GetCount(), 1);
  EXPECT_EQ(s.part[0].format.indexentry, text);
}

// Text is encoded a block at a time: a long text must come out exactly as its
// characters encoded one by one, whichever kind of character meets a block's end.
TEST(PackTest, LongTextEncodesAsItsCharactersOneByOne) {
  // Eight kinds whose encodings differ in length. The index formula mixes them irregularly, and
  // each shift changes which kind falls at every position.
  const char32_t kinds[] = {U'a', U'\u00e9', U'\u20ac', U'\U0001F600', 1, 9, 0x7FFFFFFF, 0};
  for (int shift = 0; shift < 8; shift++) {
    WString text;
    String expected;
    for (int i = 0; i < 1100; i++) {
      char32_t c = kinds[(i * 5 + shift + i / 3) % 8];
      text += c;
      // The expected bytes are the one-character encodings joined, so encoding a long text must
      // not depend on where the text is cut.
      expected += PackWString(WString(1, c));
    }
    String packed = PackWString(text);
    EXPECT_EQ(packed, expected) << shift;
    EXPECT_EQ(UnpackWString(packed), text) << shift;
  }
}

TEST(PackTest, DamagedBytesUnpackToWhatCanBeRead) {
  RichPara::Format style;
  Array<RichObject> none;
  Array<RichObject> one;
  one.Add(Box(7));
  struct Case {
    String data;
    const Array<RichObject>* obj;
  };
  const Case cases[] = {
      {String(), &none},
      {Bytes({0x01}), &none},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), &none},
      {Bytes({0x00, 0x04, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), &none}, // label longer than data
      {Bytes({0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF, 0x01}), &none},             // 65535 tabs announced
      {Bytes({0, 0, 0, 0, 0x1F, 0x1F, 0x1F}), &one},                          // more marks than objects
      {Bytes({0, 0, 0, 0, 0x03, 0x05, 'V'}), &none},                          // field cut short
      {Bytes({0, 0, 0, 0, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), &none},
      {Bytes({0, 0, 0, 0, 0x02, 0xFF}), &none},
      {Bytes({0, 0, 0, 0, 0x05}), &none},
      {Bytes({0, 0, 0, 0, 0x1E}), &none},
      {Bytes({0, 0, 0, 0, 'a', 0xC3, 0xF8, 0x80, 0xFE, 'b', 0xE2, 0x82}), &none},
  };
  for (const Case& c : cases) {
    RichPara p = Unpacked(c.data, *c.obj, style);
    // The only promise for damaged input is that Unpack returns without reading outside the data
    // and yields no more length than there are bytes.
    EXPECT_LE(p.GetLength(), int(c.data.size()));
  }
  // Three marks but one object: the one object is used once and the extra marks add no part.
  RichPara marks = Unpacked(cases[5].data, one, style);
  ASSERT_EQ(marks.part.GetCount(), 1);
  EXPECT_EQ(marks.part[0].object.GetData(), Value(7));
  RichPara text = Unpacked(cases[11].data, none, style);
  ASSERT_EQ(text.part.GetCount(), 1);
  // Each bad byte gives one U+FFFD. The C3 with no continuation byte, F8, 80 and FE give four, and
  // the cut-short E2 82 at the end gives two.
  EXPECT_EQ(text.part[0].text, U"a\uFFFD\uFFFD\uFFFD\uFFFDb\uFFFD\uFFFD");
}

TEST(PackTest, RandomBytesNeverReadOutOfBounds) {
  // Random data, and valid data cut or flipped at random places.
  std::mt19937 rng(12345);
  RichPara::Format style;
  RichPara source;
  source.format.label = "label";
  source.format.tabs.assign(3, RichTab());
  source.AppendText(U"text \uEE03", style);
  source.AppendField("VALUE", "PAGENUMBER", style);
  source.AppendObject(Box(1), style);
  Array<RichObject> obj;
  String valid = source.Pack(style, obj);
  for (int round = 0; round < 3000; round++) {
    String data;
    // Odd rounds cut the valid packing at a random length and overwrite one random byte.
    if (round % 2) {
      data = valid.substr(0, rng() % (valid.size() + 1));
      if (!data.empty())
        data[rng() % data.size()] = char(rng());
    } else {
      // Even rounds make up to 63 random bytes, three in four of them below 32.
      int n = int(rng() % 64);
      for (int i = 0; i < n; i++)
        data += char(rng() % 4 ? rng() % 32 : rng());
    }
    RichPara p = Unpacked(data, obj, style);
    EXPECT_LE(p.GetLength(), int(data.size()));
  }
}

TEST(PackTest, DeeplyNestedFieldsDoNotExhaustTheStack) {
  // A field nested 1000 deep, each level wrapping the next.
  String inner;
  for (int i = 0; i < 1000; i++) {
    // Each level is a field named "F" (length 01) with an empty parameter, and PackPutString
    // appends the next level inside it as its content.
    String s = Bytes({0x03, 0x01, 'F', 0x00});
    PackPutString(s, inner);
    inner = s;
  }
  RichPara::Format style;
  RichPara p = Unpacked(Bytes({0, 0, 0, 0}) + inner, Array<RichObject>(), style);
  ASSERT_EQ(p.part.GetCount(), 1);
  // Only the outermost level is checked; the test passes as long as the 1000 levels unpack without
  // running out of stack.
  EXPECT_EQ(p.part[0].field, "F");
}

// Round trips ------------------------------------------------------------------------------

class Randomizer {
 public:
  // Seeded generator, so a failing seed reproduces the same paragraph.
  explicit Randomizer(unsigned seed) : rng_(seed) {}

  // Both bounds are inclusive.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Bool() { return Int(0, 1); }
  // One time in six this gives the default Color instead of a random one.
  Color AnyColor() { return Int(0, 5) ? Color(Int(0, 255), Int(0, 255), Int(0, 255)) : Color(); }

  // Characters come from the private-use block, from beyond the basic plane, from the surrogate
  // range, from the rest of the basic plane, or, two times in six, from codes 9 to 126.
  WString Text(int maxlen) {
    WString s;
    int n = Int(0, maxlen);
    for (int i = 0; i < n; i++) {
      switch (Int(0, 5)) {
        case 0: s += char32_t(Int(0xEE00, 0xEEFF)); break;
        case 1: s += char32_t(Int(0x10000, 0x10FFFF)); break;
        case 2: s += char32_t(Int(0xD800, 0xDFFF)); break;
        case 3: s += char32_t(Int(0x80, 0xFFFF)); break;
        default: s += char32_t(Int(9, 126)); break;
      }
    }
    return s;
  }

  // Printable ASCII only, up to maxlen characters, possibly none.
  String Bytes(int maxlen) {
    String s;
    int n = Int(0, maxlen);
    for (int i = 0; i < n; i++)
      s += char(Int(32, 126));
    return s;
  }

  RichPara::CharFormat CharFormat() {
    RichPara::CharFormat f;
    f.Face(Int(0, 6)).Height(Int(1, 32767)).Style(Int(0, 0x1F) << 11);
    f.language = Int(INT_MIN, INT_MAX);
    f.ink = AnyColor();
    f.paper = AnyColor();
    if (Bool())
      f.link = Bytes(200);
    if (Int(0, 3) == 0)
      f.indexentry = Text(300);
    f.script = std::uint8_t(Int(0, 2));
    f.capitals = Bool();
    f.dashed = Bool();
    return f;
  }

  RichPara::Format Format() {
    RichPara::Format f;
    f.GetCharFormat() = CharFormat();
    // Three times in four a value is 0..10, else up to 65535; all of these lie inside the
    // unclamped range, so the round trip stays exact.
    for (int* v : {&f.align, &f.ruler, &f.before, &f.lm, &f.indent, &f.rm, &f.after, &f.rulerstyle,
                   &f.tabsize, &f.bullet})
      *v = Int(0, 3) ? Int(0, 10) : Int(0, 65535);
    f.linespacing = Int(-128, 127);
    for (bool* b :
         {&f.newpage, &f.firstonpage, &f.keep, &f.keepnext, &f.orphan, &f.newhdrftr, &f.reset_number})
      *b = Int(0, 3) == 0;
    // Each text is empty two times in three.
    f.label = Int(0, 2) ? String() : Bytes(150);
    f.header_qtf = Int(0, 2) ? String() : Bytes(200);
    f.footer_qtf = Int(0, 2) ? String() : Bytes(200);
    f.before_number = Int(0, 2) ? String() : Bytes(5);
    f.after_number = Int(0, 2) ? String() : Bytes(5);
    for (std::uint8_t& s : f.level_style)
      s = std::uint8_t(Int(0, 3) ? 0 : Int(1, 6));
    f.rulerink = AnyColor();
    // One paragraph in four gets 0 to 20 tabs; the other three get none.
    int tabs = Int(0, 3) ? 0 : Int(0, 20);
    for (int i = 0; i < tabs; i++) {
      RichTab t;
      t.pos = Int(INT_MIN + 1, INT_MAX);
      t.align = std::uint8_t(Int(1, 3));
      t.fillchar = std::uint8_t(Int(0, 3));
      f.tabs.push_back(t);
    }
    return f;
  }

  // Each level gets up to 8 parts: one in ten is an object, one in ten is a field nested up to
  // depth 3, and the rest are text.
  void AddParts(Array<RichPara::Part>& parts, const std::vector<RichPara::CharFormat>& formats, int depth) {
    int n = Int(0, 8);
    for (int i = 0; i < n; i++) {
      RichPara::Part& p = parts.Add();
      p.format = formats[Int(0, int(formats.size()) - 1)];
      int kind = Int(0, 9);
      if (kind == 0)
        p.object = Box(Int(0, 1000));
      else if (kind == 1 && depth < 3) {
        // The added "f" keeps the field name from being empty, since Bytes can return nothing.
        p.field = Bytes(10) + "f";
        p.fieldparam = Bytes(20);
        AddParts(p.fieldpart, formats, depth + 1);
      } else
        p.text = Text(40) + U"z"; // never empty: empty text parts do not survive
    }
  }

 private:
  std::mt19937 rng_;
};

// Parts as the unpacked form gives them back: neighbouring texts of one format merged.
Array<RichPara::Part> Normalized(const Array<RichPara::Part>& parts) {
  Array<RichPara::Part> r;
  for (const RichPara::Part& p : parts) {
    RichPara::Part q = p;
    q.fieldpart = Normalized(p.fieldpart);
    if (q.IsText() && !r.IsEmpty() && r.Top().IsText() && r.Top().format == q.format)
      r.Top().text += q.text;
    else
      r.Add(std::move(q));
  }
  return r;
}

void ExpectSameParts(const Array<RichPara::Part>& a, const Array<RichPara::Part>& b, int seed) {
  // An ASSERT failure here returns only from this call, so the caller's other checks still run.
  ASSERT_EQ(a.GetCount(), b.GetCount()) << "seed " << seed;
  for (int i = 0; i < a.GetCount(); i++) {
    EXPECT_EQ(a[i].text, b[i].text) << "seed " << seed << " part " << i;
    EXPECT_TRUE(a[i].format == b[i].format) << "seed " << seed << " part " << i;
    EXPECT_EQ(a[i].field, b[i].field) << "seed " << seed;
    EXPECT_EQ(a[i].fieldparam, b[i].fieldparam) << "seed " << seed;
    EXPECT_EQ(a[i].object.GetData(), b[i].object.GetData()) << "seed " << seed;
    ExpectSameParts(a[i].fieldpart, b[i].fieldpart, seed);
  }
}

TEST(PackTest, RandomParagraphsRoundTrip) {
  for (int seed = 1; seed <= 300; seed++) {
    Randomizer r(seed);
    // Two seeds in three pack against a random style; the others use the default.
    RichPara::Format style = seed % 3 ? r.Format() : RichPara::Format();
    RichPara p;
    p.format = r.Format();
    // The paragraph carries the style id it is packed against.
    p.format.style = style.style;
    // The style's own format is among the part formats, so some parts take the short forms for
    // values equal to the style.
    std::vector<RichPara::CharFormat> formats = {style, r.CharFormat(), r.CharFormat()};
    r.AddParts(p.part, formats, 0);

    Array<RichObject> obj;
    String data = p.Pack(style, obj);
    RichPara q = Unpacked(data, obj, style);

    Array<RichPara::Part> expected = Normalized(p.part);
    ExpectSameParts(q.part, expected, seed);
    // The expected paragraph format ends as the format of the last part, or stays as set when
    // there are no parts.
    RichPara::Format f = p.format;
    if (!expected.IsEmpty())
      f.GetCharFormat() = expected.Top().format;
    EXPECT_TRUE(q.format == f) << "seed " << seed;

    Array<RichObject> obj2;
    // Packing the unpacked paragraph again must give the same bytes, so each paragraph has only
    // one packed form.
    EXPECT_EQ(q.Pack(style, obj2), data) << "seed " << seed;
  }
}

TEST(PackTest, StyleValuesAreStoredAsInTheStyle) {
  // A part whose properties equal the style's is written with the short forms, so it
  // follows the style it is unpacked against.
  RichPara::Format style;
  style.Bold();
  RichPara p;
  RichPara::CharFormat plain;
  p.AppendText(U"a", plain);
  p.AppendText(U"b", style);
  Array<RichObject> obj;
  String data = p.Pack(style, obj);
  // "a" and "b" get different one-byte prefixes: one part differs from the style and the other
  // equals it.
  EXPECT_EQ(Hex(data.substr(4)), "0C 61 0E 62");
  RichPara::Format other = style;
  other.NoBold().Italic();
  // Unpacked against a style that is italic and not bold, both parts come back italic and not
  // bold.
  RichPara q = Unpacked(data, obj, other);
  ASSERT_EQ(q.part.GetCount(), 2);
  for (const RichPara::Part& part : q.part) {
    EXPECT_FALSE(part.format.IsBold());
    EXPECT_TRUE(part.format.IsItalic());
  }
}

// The unpack cache -------------------------------------------------------------------------

class CacheTest : public ::testing::Test {
 protected:
  // The cache is process-wide, so clearing it on both sides keeps counts from leaking between
  // tests.
  void SetUp() override { RichParaCacheClear(); }
  void TearDown() override { RichParaCacheClear(); }

  static String PackText(const WString& text, const RichPara::Format& style) {
    RichPara p;
    p.AppendText(text, style);
    Array<RichObject> obj;
    return p.Pack(style, obj);
  }
};

TEST_F(CacheTest, ParkedParagraphComesBack) {
  RichPara::Format style;
  String data = PackText(U"cached", style);
  {
    RichPara p;
    // A nonzero cache id makes the paragraph eligible to be parked when it is destroyed.
    p.cacheid = 77;
    p.Unpack(data, Array<RichObject>(), style);
    // This change exists only in the parked copy; if it shows up later, the paragraph came from
    // the cache and not from the bytes.
    p.part[0].text = U"changed behind the cache's back";
  }
  EXPECT_EQ(RichParaCacheCount(), 1);
  RichPara q;
  q.cacheid = 77;
  q.Unpack(data, Array<RichObject>(), style);
  ASSERT_EQ(q.part.GetCount(), 1);
  EXPECT_EQ(q.part[0].text, U"changed behind the cache's back"); // proves it came from the cache
  EXPECT_FALSE(q.incache);
  // Handing the paragraph back removes it from the cache.
  EXPECT_EQ(RichParaCacheCount(), 0);
}

TEST_F(CacheTest, WhatIsNotParked) {
  RichPara::Format style;
  String data = PackText(U"x", style);
  {
    RichPara changed;
    changed.cacheid = 5;
    changed.Unpack(data, Array<RichObject>(), style);
    changed.AppendText(U"y", style); // changing the parts clears the id
    RichPara copy;
    copy.cacheid = 6;
    copy.Unpack(data, Array<RichObject>(), style);
    RichPara copied(copy);
    RichPara moved(std::move(copy));
    // Copies and moves drop the id, so only the unpacked paragraph itself can be parked under it.
    EXPECT_EQ(copied.cacheid, 0);
    EXPECT_EQ(moved.cacheid, 0);
    RichPara empty;
    // Never unpacked, so it is not parked despite its id.
    empty.cacheid = 8;
    RichPara plain;
    // Unpacked with id 0, so it is not parked.
    plain.Unpack(data, Array<RichObject>(), style);
  }
  EXPECT_EQ(RichParaCacheCount(), 0);
}

TEST_F(CacheTest, OtherStyleNeverComesFromTheCache) {
  RichPara::Format style;
  String data = PackText(U"x", style);
  {
    RichPara p;
    p.cacheid = 9;
    p.Unpack(data, Array<RichObject>(), style);
  }
  RichPara::Format other = style;
  other.Bold();
  RichPara q;
  q.cacheid = 9;
  q.Unpack(data, Array<RichObject>(), other);
  ASSERT_EQ(q.part.GetCount(), 1);
  // Bold can only come from unpacking the bytes against the other style; the copy parked under id
  // 9 was not bold.
  EXPECT_TRUE(q.part[0].format.IsBold());
}

TEST_F(CacheTest, CountLimit) {
  RichPara::Format style;
  String data = PackText(U"x", style);
  for (int i = 1; i <= 66; i++) {
    RichPara p;
    p.cacheid = i;
    p.Unpack(data, Array<RichObject>(), style);
  }
  // 66 paragraphs were parked but 65 are kept; the oldest, id 1, is gone.
  EXPECT_EQ(RichParaCacheCount(), 65);
  EXPECT_FALSE(RichParaCacheContains(1));
  EXPECT_TRUE(RichParaCacheContains(2));
  EXPECT_TRUE(RichParaCacheContains(66));
}

TEST_F(CacheTest, LengthLimit) {
  RichPara::Format style;
  String big = PackText(WString(10001, U'b'), style);
  String small = PackText(U"s", style);
  auto park = [&](int id, const String& data) {
    RichPara p;
    p.cacheid = id;
    p.Unpack(data, Array<RichObject>(), style);
  };
  park(1, small);
  park(2, big);
  // The newest paragraph is kept whatever its length; the older ones count against the limit.
  EXPECT_EQ(RichParaCacheCount(), 2); // the newest stays whatever its length
  // The 10001-character paragraph is now older and too long by itself, so it and everything older
  // are evicted.
  park(3, small);                     // the big one is now older: it and everything after go
  EXPECT_EQ(RichParaCacheCount(), 1);
  EXPECT_TRUE(RichParaCacheContains(3));

  park(4, PackText(WString(6000, U'a'), style));
  park(5, PackText(WString(4000, U'a'), style));
  park(6, small);
  // Older lengths of 6000 + 4000 = 10000 are kept; the one-character paragraph 3 behind them would
  // make 10001, so it goes.
  EXPECT_EQ(RichParaCacheCount(), 3); // 4000 + 6000 older positions stay; one more tips over
  EXPECT_FALSE(RichParaCacheContains(3));
  EXPECT_TRUE(RichParaCacheContains(4));
}

TEST_F(CacheTest, TwoThreadsUnpackAndPark) {
  RichPara::Format style;
  std::vector<String> data;
  for (int i = 0; i < 50; i++)
    data.push_back(PackText(WString(i + 1, char32_t('a' + i % 26)), style));
  auto work = [&](int offset) {
    for (int round = 0; round < 400; round++) {
      // Step 7 shares no factor with 50, so each thread goes through all 50 ids; the different
      // offsets make the threads reach the same id at different times.
      int i = (round * 7 + offset) % 50;
      RichPara p;
      p.cacheid = i + 1;
      p.Unpack(data[i], Array<RichObject>(), style);
      ASSERT_EQ(p.part.GetCount(), 1);
      // Each id has a text of its own length and letter, so a paragraph handed back under the
      // wrong id would fail here.
      ASSERT_EQ(p.part[0].text, WString(i + 1, char32_t('a' + i % 26)));
    }
  };
  std::thread a(work, 0), b(work, 3);
  a.join();
  b.join();
  EXPECT_LE(RichParaCacheCount(), 65);
}

} // namespace
} // namespace quibo
