// A long paragraph read and changed through its index against the same changes made on
// the whole unpacked paragraph: random ranges replaced by random parts (text in several
// formats, objects, fields, objects shown by fields), across marks, at both ends, with
// multi-byte and damaged-looking characters, and the ranges read back.
#include "richtext/model/long_para.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "richtext/model/richtext.h"

namespace quibo {
namespace {

struct BoxKind : RichObjectType {
  String GetTypeName(const Value&) const override { return "longbox"; }
};

RichObject Box(int n) {
  static BoxKind kind;
  return RichObject(&kind, Value(n), Size(100, 100));
}

// A few character formats, the style's among them.
RichPara::CharFormat Look(std::mt19937& rng, const RichPara::CharFormat& base) {
  RichPara::CharFormat f = base;
  switch (rng() % 6) {
    case 0: break;
    case 1: f.Bold(); break;
    case 2: f.Height(240); break;
    case 3: f.ink = Red(); break;
    case 4: f.link = "https://example.org/" + std::to_string(rng() % 3); break;
    default: f.indexentry = U"entry"; break;
  }
  return f;
}

// Letters and blanks with now and then a character of two, three or four bytes.
WString Text(std::mt19937& rng, int chars) {
  static const char32_t kChars[] = U"abcdefgh ijk \u00e9\u4e2d\U0001F600\t";
  WString s;
  for (int i = 0; i < chars; i++)
    s += kChars[rng() % (std::size(kChars) - 1)];
  return s;
}

Array<RichPara::Part> RandomParts(std::mt19937& rng, const RichPara::CharFormat& base, int chars) {
  RichPara p;
  int n = 0;
  while (n < chars) {
    const int kind = int(rng() % 20);
    if (kind == 0)
      p.AppendObject(Box(int(rng() % 1000)), Look(rng, base));
    else if (kind == 1) {
      p.AppendField("VALUE", "PAGE", Look(rng, base));
      if (rng() % 2)
        p.part.Top().fieldpart.Add().object = Box(int(rng() % 1000));
    } else
      p.AppendText(Text(rng, std::min(chars - n, int(rng() % 400) + 1)), Look(rng, base));
    n = p.GetLength();
  }
  return std::move(p.part);
}

// The paragraph as packing stores it: equal neighbours merged, empty texts gone.
RichPara Stored(const RichPara& para, const RichPara::Format& style) {
  Array<RichObject> objects;
  const String bytes = para.Pack(style, objects);
  RichPara p;
  p.Unpack(bytes, objects, style);
  return p;
}

RichPara Range(RichPara para, int from, int to) {
  para.Trim(to);
  para.Mid(from);
  return para;
}

// Parts as "text 12 bold" lines, for a failure's message.
std::string Describe(const RichPara& p) {
  std::string s;
  for (const RichPara::Part& x : p.part) {
    s += x.IsObject() ? "object" : x.IsField() ? "field" : "text " + std::to_string(x.text.size());
    s += x.format.IsBold() ? " bold" : "";
    s += " height " + std::to_string(x.format.GetHeight()) + "\n";
  }
  return s;
}

void ExpectSameParts(const RichPara& got, const RichPara& want, const std::string& what) {
  ASSERT_EQ(got.part.GetCount(), want.part.GetCount()) << what << "\ngot\n"
                                                       << Describe(got) << "want\n"
                                                       << Describe(want);
  for (int k = 0; k < want.part.GetCount(); k++)
    ASSERT_TRUE(got.part[k] == want.part[k]) << what << " part " << k;
}

TEST(LongParagraph, ChangedThroughItsIndexAsTheWholeParagraph) {
  for (unsigned seed = 1; seed <= 4; seed++) {
    std::mt19937 rng(seed);
    RichText doc;
    const RichPara::Format& style = doc.GetStyle(Uuid()).format;
    RichPara want;
    want.format.lm = 200;
    want.part = RandomParts(rng, style, 40000);
    want = Stored(want, style);
    doc.SetPara(0, want, doc.GetStyles());
    ASSERT_TRUE(doc.GetParaPart(0).IsLong());

    for (int step = 0; step < 200; step++) {
      const std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      const int len = want.GetLength();
      // Keys, words and pastes at random places and at both ends; now and then a range of
      // several marks, or the whole paragraph given new parts.
      const int spans[] = {0, 0, 1, 1, 5, 60, int(LongParaIndex::kSpacing) * 3};
      const bool whole = step % 97 == 50;
      const int from = whole || step % 17 == 0 ? 0 : step % 19 == 0 ? len : int(rng() % (len + 1));
      const int to = whole ? len : std::min(len, from + spans[rng() % std::size(spans)]);
      const int added = whole                 ? 30000
                        : int(rng() % 4) == 0 ? 0
                        : int(rng() % 3) == 0 ? int(rng() % 3000)
                                              : int(rng() % 4) + 1;
      Array<RichPara::Part> with = added ? RandomParts(rng, style, added) : Array<RichPara::Part>();

      RichPara tail = want;
      want.Trim(from);
      tail.Mid(to);
      for (const RichPara::Part& p : with)
        want.part.Add(p);
      for (const RichPara::Part& p : tail.part)
        want.part.Add(p);
      want = Stored(want, style);
      ASSERT_GT(want.GetLength(), kLongParagraph) << what; // a short one takes the whole road

      doc.ReplaceParaRange(0, from, to, with, doc.GetStyles());
      ASSERT_EQ(doc.GetPartLength(0), want.GetLength()) << what;
      ASSERT_EQ(doc.GetLength(), want.GetLength()) << what;
      // Ranges read through the index, and through an index made anew from the bytes.
      const RichText copy = doc;
      for (int k = 0; k < 4; k++) {
        const int a = int(rng() % (want.GetLength() + 1));
        const int b = std::min(want.GetLength(), a + int(rng() % 2000));
        const RichPara expected = Range(want, a, b);
        const std::string at = what + " range " + std::to_string(a) + ".." + std::to_string(b);
        ExpectSameParts(doc.GetParaRange(0, a, b, doc.GetStyles()), expected, at);
        ExpectSameParts(copy.GetParaRange(0, a, b, copy.GetStyles()), expected, at + " anew");
        EXPECT_EQ(doc.GetParaRange(0, a, b, doc.GetStyles()).format, want.format) << at;
      }
      if (step % 25 == 0 || with.GetCount() > 3) {
        const RichPara whole = doc.GetPara(0, doc.GetStyles());
        ExpectSameParts(whole, want, what + " whole");
        EXPECT_EQ(whole.format, want.format) << what;
      }
    }
  }
}

} // namespace
} // namespace quibo
