#include "richtext/model/packed_parts.h"

#include "richtext/model/richtext.h"

#include <gtest/gtest.h>

#include <string>

namespace quibo {
namespace {

struct PackedBoxKind : RichObjectType {
  String GetTypeName(const Value&) const override { return "packedbox"; }
};

RichObject Box(int n) {
  static PackedBoxKind kind;
  return RichObject(&kind, Value(n), Size(100, 100));
}

// A paragraph of every kind of part: text of one and of several bytes a character, runs
// of one format side by side, changes of every kind of format, a link, an index entry,
// objects and a field.
RichPara EveryKindOfPart() {
  RichPara p;
  p.format.after = 40;
  p.format.label = "mark";
  RichPara::CharFormat plain = p.format.GetCharFormat();
  RichPara::CharFormat bold = plain;
  bold.Bold();
  RichPara::CharFormat big = bold;
  big.Height(200).Italic();
  RichPara::CharFormat linked = plain;
  linked.link = "http://example.com";
  RichPara::CharFormat indexed = plain;
  indexed.indexentry = U"entry";
  RichPara::CharFormat japanese = plain;
  japanese.language = 0x411;
  p.AppendText(U"plain ", plain);
  p.AppendText(U"caf\u00E9 \u20AC", plain); // the same format again
  p.AppendText(U"bold", bold);
  p.AppendObject(Box(1), bold);
  p.AppendText(U"big \U0001F600", big);
  p.AppendText(U"\u3042\u3044", japanese);
  p.AppendField("VALUE", "PAGENUMBER", linked);
  p.AppendText(U"link", linked);
  p.AppendObject(Box(2), plain);
  p.AppendText(U"\tindexed", indexed);
  p.AppendText(U" end", plain);
  return p;
}

// The stored paragraph: its packed bytes, length, marks and objects, as one string.
std::string Stored(const RichText& doc, int i) {
  const RichTxt::Para& p = doc.GetParaPart(i);
  std::string out(p.content.view());
  out += "|" + std::to_string(p.length) + "|" + std::to_string(p.has_marks) + "|" +
         std::to_string(p.Objects().GetCount());
  for (const RichObject& o : p.Objects())
    out += "|" + std::to_string(o.GetData().GetInt());
  return out;
}

std::string StoredWhole(const RichPara& para) {
  RichText doc;
  doc.SetPara(0, para, doc.GetStyles());
  return Stored(doc, 0);
}

Array<RichPara::Part> Parts(const RichPara& para, int from, int to) {
  Array<RichPara::Part> out;
  for (int i = from; i < to; i++)
    out.Add(para.part[i]);
  return out;
}

// Every split of the parts into those packed first, in one go or one by one, and those
// stored unpacked after them, gives the bytes the whole paragraph stored at once has.
TEST(RichPackedParts, PackedFirstPartsStoreAsTheWholeParagraph) {
  const RichPara whole = EveryKindOfPart();
  const std::string expected = StoredWhole(whole);
  const RichPara::CharFormat base =
      GetStyle(RichText().GetStyles(), whole.format.style).format.GetCharFormat();
  const int n = whole.part.GetCount();
  for (int split = 0; split <= n; split++)
    for (bool one_by_one : {false, true}) {
      RichPackedParts before;
      if (one_by_one)
        for (int i = 0; i < split; i++)
          before.Append(Parts(whole, i, i + 1), base);
      else
        before.Append(Parts(whole, 0, split), base);
      RichPara rest;
      rest.format = whole.format;
      rest.part = Parts(whole, split, n);
      RichText doc;
      doc.SetPara(0, rest, std::move(before), doc.GetStyles());
      EXPECT_EQ(Stored(doc, 0), expected) << "split " << split << (one_by_one ? " one by one" : "");
      EXPECT_TRUE(before.IsEmpty());
    }
}

// A label put before parts already packed, and parts packed against another format than
// the paragraph's style has, still store as the whole paragraph.
TEST(RichPackedParts, LabelsBeforeAndOtherStylesStoreAsTheWholeParagraph) {
  RichPara whole = EveryKindOfPart();
  RichPara::Part label;
  label.text = U"\u2022\t";
  label.format.Height(300).Bold();
  const RichPara::CharFormat base =
      GetStyle(RichText().GetStyles(), whole.format.style).format.GetCharFormat();
  RichPara::CharFormat other = base;
  other.Italic().Height(500);
  const int n = whole.part.GetCount();
  for (int split = 1; split <= n; split++) {
    RichPara labelled = whole;
    labelled.part.Insert(0, label);
    RichPackedParts before;
    before.Append(Parts(whole, 0, split), base);
    before.Prepend(label, base);
    RichPara rest;
    rest.format = whole.format;
    rest.part = Parts(whole, split, n);
    RichText doc;
    doc.SetPara(0, rest, std::move(before), doc.GetStyles());
    EXPECT_EQ(Stored(doc, 0), StoredWhole(labelled)) << "label before " << split;

    RichPackedParts elsewhere;
    elsewhere.Append(Parts(whole, 0, split), other);
    RichText doc2;
    doc2.SetPara(0, rest, std::move(elsewhere), doc2.GetStyles());
    EXPECT_EQ(Stored(doc2, 0), StoredWhole(whole)) << "other base " << split;
  }
}

} // namespace
} // namespace quibo
