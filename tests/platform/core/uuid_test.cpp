/*
 * Checks that Uuid::Create gives non-null ids that do not repeat over a thousand calls, and that a
 * default or Null-assigned Uuid is null. It also checks that the 32-digit hex text round-trips
 * while any other text reads as null, and that ordering compares the first half before the second.
 */
#include "platform/core/uuid.h"

#include "platform/core/containers.h"

#include <gtest/gtest.h>

namespace quibo {
namespace {

TEST(Uuid, CreateGivesDistinctNonNullIds) {
  Index<Uuid> seen;
  for (int i = 0; i < 1000; i++) {
    Uuid id = Uuid::Create();
    EXPECT_FALSE(IsNull(id));
    // Index::Find returns a negative position when the id is absent, so any repeated id fails
    // here.
    EXPECT_LT(seen.Find(id), 0);
    seen.Add(id);
  }
  EXPECT_TRUE(IsNull(Uuid()));
  Uuid n = Null;
  EXPECT_TRUE(IsNull(n));
}

TEST(Uuid, TextFormRoundTripsAndRejectsOtherTexts) {
  Uuid id(0x0123456789ABCDEFull, 0xFEDCBA9876543210ull);
  EXPECT_EQ(id.ToString(), "0123456789ABCDEFFEDCBA9876543210");
  EXPECT_EQ(Uuid::FromString("0123456789abcdefFEDCBA9876543210"), id);
  Uuid r = Uuid::Create();
  EXPECT_EQ(Uuid::FromString(r.ToString()), r);
  for (const char* bad : {"", "0123456789ABCDEFFEDCBA987654321", "0123456789ABCDEFFEDCBA98765432100",
                          "0123456789ABCDEFFEDCBA987654321G", "{0123456789ABCDEFFEDCBA98765432}"})
    EXPECT_TRUE(IsNull(Uuid::FromString(bad))) << bad;
}

TEST(Uuid, OrdersByHalvesAndHashesApart) {
  EXPECT_LT(Uuid(0, 5), Uuid(1, 0));
  EXPECT_LT(Uuid(1, 0), Uuid(1, 1));
  EXPECT_NE(std::hash<Uuid>{}(Uuid(0, 1)), std::hash<Uuid>{}(Uuid(1, 0)));
}

} // namespace
} // namespace quibo
