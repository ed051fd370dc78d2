/*
 * Tests the RichStyles map and the GetStyle lookup: an id missing from the map gives one shared
 * built-in default style, entries keep their address while the map grows, keys keep insertion
 * order, and copies of a map share no entries.
 */
#include "richtext/model/style.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(StyleTest, MissingIdGivesTheBuiltInDefault) {
  RichStyles styles;
  const RichStyle& a = GetStyle(styles, Uuid(1, 2));
  const RichStyle& b = GetStyle(styles, RichStyle::GetDefaultId());
  // Both lookups return the same object, so the built-in default is a single instance and not a
  // fresh copy.
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a.format, RichParaFormat());
  EXPECT_EQ(a.format.GetFace(), Font::SANSSERIF);
  EXPECT_EQ(a.format.GetHeight(), 100);
  EXPECT_EQ(a.format.align, 1);
  EXPECT_EQ(a.format.tabsize, 296);
  EXPECT_TRUE(a.name.empty());
  EXPECT_TRUE(IsNull(a.next));
  EXPECT_TRUE(IsNull(RichStyle::GetDefaultId()));
}

TEST(StyleTest, LookupByIdAndStableAddresses) {
  RichStyles styles;
  Uuid id(7, 7);
  RichStyle& s = styles.Add(id);
  s.name = "Heading";
  s.format.style = id;
  const RichStyle* address = &styles[0];
  for (int i = 0; i < 200; i++)
    styles.Add(Uuid(100 + i, 1)).name = "s" + AsString(i);
  // Two hundred more insertions leave the first entry at the same address.
  EXPECT_EQ(&GetStyle(styles, id), address);
  EXPECT_EQ(GetStyle(styles, id).name, "Heading");
  EXPECT_EQ(GetStyle(styles, Uuid(150, 1)).name, "s50");
  EXPECT_EQ(styles.GetKey(0), id); // order of insertion
}

TEST(StyleTest, CopiesAreIndependent) {
  RichStyles a;
  a.Add(RichStyle::GetDefaultId()).name = "Default";
  RichStyles b = a;
  b[0].name = "Changed";
  b[0].format.lm = 100;
  EXPECT_EQ(a[0].name, "Default");
  EXPECT_EQ(a[0].format.lm, 0);
  RichStyles c = std::move(b);
  EXPECT_EQ(c[0].name, "Changed");
  // The null id finds the entry stored under the default id.
  EXPECT_EQ(GetStyle(c, Uuid()).name, "Changed");
}

} // namespace
} // namespace quibo
