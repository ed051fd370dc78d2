/*
 * Tests a paragraph built from text runs, objects and fields, in which each object and each field
 * takes one position and shows as \x7f in GetText. Trim and Mid cut the paragraph by position, and
 * appending, cutting or restyling resets cacheid. Field types registered by id fill each field's
 * fieldpart when EvaluateFields runs. Copies and moves start with cacheid 0 and outside the cache.
 */
#include "richtext/model/para.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

struct DotKind : RichObjectType {
  String GetTypeName(const Value&) const override { return "paradot"; }
};

// The kind is static so that the pointer each RichObject holds stays valid after Dot returns.
RichObject Dot() {
  static DotKind kind;
  return RichObject(&kind, Value(1), Size(100, 100));
}

// "ab", an object, a field, "cd": length 6.
RichPara Sample() {
  RichPara::CharFormat f;
  RichPara p;
  p.AppendText(U"ab", f);
  p.AppendObject(Dot(), f);
  p.AppendField("nosuchfield", "x", f);
  p.AppendText("cd", f);
  return p;
}

// The parts as a short text: texts as they are, "O" for objects, "F" for fields.
String Describe(const RichPara& p) {
  String s;
  for (const RichPara::Part& part : p.part) {
    if (!s.empty())
      s += "|";
    // Objects are checked before fields, so a part holding both shows as "O", as PartKinds
    // expects.
    s += part.IsObject() ? String("O") : part.IsField() ? String("F") : ToUtf8(part.text);
  }
  return s;
}

TEST(ParaTest, LengthAndText) {
  RichPara p = Sample();
  EXPECT_EQ(p.GetLength(), 6);
  // The literal is split because "\x7fcd" would read c and d as more hex digits of the escape.
  EXPECT_EQ(p.GetText(), WString(U"ab\x7f\x7f"
                                 U"cd"));
  EXPECT_EQ(RichPara().GetLength(), 0);
}

TEST(ParaTest, PartKinds) {
  RichPara p = Sample();
  EXPECT_TRUE(p.part[0].IsText());
  EXPECT_TRUE(p.part[1].IsObject());
  EXPECT_TRUE(p.part[2].IsField());
  EXPECT_EQ(p.part[1].GetLength(), 1);
  EXPECT_EQ(p.part[2].GetLength(), 1);
  RichPara::Part both;
  both.object = Dot();
  both.field = "VALUE";
  EXPECT_TRUE(both.IsObject());
  EXPECT_FALSE(both.IsField());
}

TEST(ParaTest, TrimAndMid) {
  struct Case {
    bool trim;
    int n;
    const char* parts;
  };
  // Trim(n) keeps the first n positions and Mid(n) drops them. For example, Trim 3 keeps "ab" and
  // the object, and Mid 3 drops a, b and the object, leaving "F|cd". Counts past the length 6
  // clamp: Trim 99 keeps all and Mid 99 keeps nothing. Negative counts act as zero, so Trim -3
  // keeps nothing and Mid -1 keeps all.
  const Case cases[] = {
      {true, 3, "ab|O"},      {true, 1, "a"},       {true, 0, ""},           {true, 6, "ab|O|F|cd"},
      {true, 5, "ab|O|F|c"},  {true, 4, "ab|O|F"},  {true, 99, "ab|O|F|cd"}, {true, -3, ""},
      {false, 3, "F|cd"},     {false, 5, "d"},      {false, 6, ""},          {false, 0, "ab|O|F|cd"},
      {false, 1, "b|O|F|cd"}, {false, 2, "O|F|cd"}, {false, 99, ""},         {false, -1, "ab|O|F|cd"},
  };
  for (const Case& c : cases) {
    RichPara p = Sample();
    // A nonzero id lets the check below prove that every cut resets it.
    p.cacheid = 5;
    if (c.trim)
      p.Trim(c.n);
    else
      p.Mid(c.n);
    EXPECT_EQ(Describe(p), c.parts) << (c.trim ? "Trim " : "Mid ") << c.n;
    EXPECT_EQ(p.cacheid, 0);
  }
}

TEST(ParaTest, AppendClearsCacheId) {
  RichPara::CharFormat f;
  RichPara p;
  p.cacheid = 3;
  p.AppendText(U"a", f);
  EXPECT_EQ(p.cacheid, 0);
  p.cacheid = 3;
  p.AppendObject(Dot(), f);
  EXPECT_EQ(p.cacheid, 0);
  p.cacheid = 3;
  p.AppendField("VALUE", "A", f);
  EXPECT_EQ(p.cacheid, 0);
  p.cacheid = 3;
  p.ApplyStyle(RichPara::Format());
  EXPECT_EQ(p.cacheid, 0);
  p.cacheid = 0; // let it go without parking
}

TEST(ParaTest, AppendTextFromUtf8) {
  RichPara p;
  p.AppendText("žluť", RichPara::CharFormat());
  EXPECT_EQ(p.part[0].text, U"žluť");
  // A null pointer appends nothing, so the length stays at the four letters of the first text.
  p.AppendText(static_cast<const char*>(nullptr), RichPara::CharFormat());
  EXPECT_EQ(p.GetLength(), 4);
}

TEST(ParaTest, Fields) {
  RichPara::CharFormat f;
  f.ink = Red();
  RichPara p;
  // A field of unregistered type still takes one position but gets no evaluated parts.
  p.AppendField("unknown", "PAGENUMBER", f);
  EXPECT_EQ(p.GetLength(), 1);
  EXPECT_TRUE(p.part[0].fieldpart.IsEmpty());

  // A known type starts with one empty part carrying the field's character format.
  p.AppendField("VALUE", "PAGENUMBER", f);
  ASSERT_EQ(p.part[1].fieldpart.GetCount(), 1);
  EXPECT_TRUE(p.part[1].fieldpart[0].text.empty());
  EXPECT_EQ(p.part[1].fieldpart[0].format, f);

  VectorMap<String, Value> vars;
  vars.Add("PAGENUMBER", 3);
  p.cacheid = 4;
  EXPECT_TRUE(p.EvaluateFields(vars));
  EXPECT_EQ(p.cacheid, 4); // the caller stores the paragraph back
  p.cacheid = 0;
  EXPECT_TRUE(p.part[0].fieldpart.IsEmpty());
  ASSERT_EQ(p.part[1].fieldpart.GetCount(), 1);
  EXPECT_EQ(p.part[1].fieldpart[0].text, U"3");
  EXPECT_EQ(p.part[1].fieldpart[0].format.paper, f.paper);

  RichPara none;
  none.AppendField("unknown", "", f);
  // With only an unregistered field, EvaluateFields answers false.
  EXPECT_FALSE(none.EvaluateFields(vars));
}

TEST(ParaTest, ValueFieldEvaluation) {
  RichNumberField field;
  RichPara::CharFormat f;
  struct Case {
    Value value;
    bool present;
    bool display;
    const char32_t* text;
  };
  // A missing or Null value gives empty text, and a string passes through as it is. The display
  // flag paints the paper light grey, while without it the paper stays as in the character format.
  const Case cases[] = {
      {Value(3), true, false, U"3"},     {Value(), false, false, U""},         {Value(12), true, true, U"12"},
      {Value("iv"), true, false, U"iv"}, {Value(int(Null)), true, false, U""},
  };
  for (const Case& c : cases) {
    VectorMap<String, Value> vars;
    if (c.present)
      vars.Add("PAGENUMBER", c.value);
    if (c.display)
      vars.Add("__DISPLAY_VALUE_FIELDS", 1);
    Array<RichPara::Part> parts = field.Evaluate("PAGENUMBER", vars, f);
    ASSERT_EQ(parts.GetCount(), 1);
    EXPECT_EQ(parts[0].text, c.text);
    EXPECT_EQ(parts[0].format.paper, c.display ? Color(224, 224, 224) : f.paper);
  }
  VectorMap<String, Value> nulldisplay;
  nulldisplay.Add("__DISPLAY_VALUE_FIELDS", Value());
  // A display flag whose value is Null leaves the paper unchanged. An id absent from vars still
  // yields one part.
  EXPECT_TRUE(IsNull(field.Evaluate("X", nulldisplay, f)[0].format.paper));
}

struct OtherField : RichPara::FieldType {
  Array<RichPara::Part> Evaluate(const String&, const VectorMap<String, Value>&,
                                 const RichPara::CharFormat&) override {
    return Array<RichPara::Part>();
  }
};

// VALUE is already registered as a RichNumberField, and it is key 0 of the map. A second
// registration of the same id is ignored, while a new id is added.
TEST(ParaTest, FirstFieldRegistrationWins) {
  static OtherField other;
  RichPara::RegisterField("VALUE", &other);
  RichPara::FieldType* kind = RichPara::FindFieldType("VALUE");
  ASSERT_NE(kind, nullptr);
  EXPECT_NE(dynamic_cast<RichNumberField*>(kind), nullptr);
  EXPECT_EQ(RichPara::FieldTypeMap().GetKey(0), "VALUE");
  RichPara::RegisterField("OTHER-FIELD", &other);
  EXPECT_EQ(RichPara::FindFieldType("OTHER-FIELD"), &other);
  EXPECT_EQ(RichPara::FindFieldType("value"), nullptr); // ids are case-sensitive
}

TEST(ParaTest, ApplyStyle) {
  RichPara::Format old_style;
  old_style.Face(Font::SANSSERIF);
  RichPara::Format new_style;
  new_style.Face(Font::SERIF).Height(150);
  new_style.lm = 400;
  new_style.label = "new";

  RichPara::CharFormat first = old_style;
  RichPara::CharFormat linked = old_style;
  linked.link = "target";
  linked.language = 7;
  RichPara::CharFormat mono = old_style;
  mono.Face(Font::MONOSPACE);
  RichPara p;
  p.format = old_style;
  p.AppendText(U"a", first);
  p.AppendText(U"b", linked);
  p.AppendText(U"c", mono);
  // Parts formatted like the old paragraph style take the new style whole. The linked part keeps
  // its link and language, and the monospace part keeps its own face but takes the new height.
  p.ApplyStyle(new_style);
  EXPECT_EQ(p.part[0].format.GetFace(), Font::SERIF);
  EXPECT_EQ(p.part[0].format.GetHeight(), 150);
  EXPECT_EQ(p.part[1].format.link, "target");
  EXPECT_EQ(p.part[1].format.language, 7);
  EXPECT_EQ(p.part[1].format.GetFace(), Font::SERIF);
  EXPECT_EQ(p.part[2].format.GetFace(), Font::MONOSPACE);
  EXPECT_EQ(p.part[2].format.GetHeight(), 150);
  EXPECT_EQ(p.format.lm, 400);
  EXPECT_EQ(p.format.label, "new");
  EXPECT_EQ(p.format.GetFace(), Font::SERIF);

  // Without parts the paragraph's own format is the reference.
  RichPara empty;
  empty.format = old_style;
  empty.format.Italic();
  empty.ApplyStyle(new_style);
  EXPECT_EQ(empty.format.GetFace(), Font::SERIF);
  EXPECT_FALSE(empty.format.IsItalic()); // italic was the reference's own: it follows
}

TEST(ParaTest, CopiesAreDeepAndOutsideTheCache) {
  RichPara p = Sample();
  p.part[2].fieldpart.Add().text = U"shown";
  p.cacheid = 11;
  // Copying gives cacheid 0 and incache false, and it duplicates fieldpart rather than sharing it.
  // The part comparison looks into fieldpart text.
  RichPara q(p);
  EXPECT_EQ(q.cacheid, 0);
  EXPECT_FALSE(q.incache);
  EXPECT_EQ(Describe(q), Describe(p));
  q.part[2].fieldpart[0].text = U"changed";
  EXPECT_EQ(p.part[2].fieldpart[0].text, U"shown");
  EXPECT_FALSE(q.part == p.part);
  q.part[2].fieldpart[0].text = U"shown";
  EXPECT_TRUE(q.part == p.part);
  RichPara r;
  // The move leaves the source with no parts and the target with cacheid 0.
  r = std::move(q);
  EXPECT_EQ(r.cacheid, 0);
  EXPECT_TRUE(q.part.IsEmpty());
  // Reset before destruction, as AppendClearsCacheId does at its end.
  p.cacheid = 0;
}

} // namespace
} // namespace quibo
