/*
 * Exercises Value, which holds numbers, text, ids, dates, times, arrays, maps and registered
 * custom kinds. The tests cover which values count as Null and conversions that give the target
 * type's Null when out of range. They also cover equality across numeric and string kinds with
 * matching hashes, each kind's text form, copies of custom payloads that stay independent, and
 * lookup in arrays and maps by position and key.
 */
#include "platform/core/value.h"

#include <gtest/gtest.h>

namespace quibo {

// A custom kind as a higher layer would register one.
struct TestPoint {
  int x = 0;
  int y = 0;
  bool operator==(const TestPoint&) const = default;
  String ToString() const { return AsString(x) + "," + AsString(y); }
};
QUIBO_VALUE_TYPE(TestPoint, "TestPoint")

// A kind without text form or hash, Null by its own rule.
struct TestBlob {
  String bytes;
  bool operator==(const TestBlob&) const = default;
  // An empty byte string makes a TestBlob Null, as the NullAndVoid cases expect.
  bool IsNullInstance() const { return bytes.empty(); }
};
QUIBO_VALUE_TYPE(TestBlob, "TestBlob")

namespace {

TEST(Value, NullAndVoid) {
  struct Case {
    Value v;
    bool null;
  } cases[] = {
      {Value(), true},
      {Value(Null), true},
      {Value(INT_MIN), true},
      {Value(int64(INT64_MIN)), true},
      {Value(DOUBLE_NULL), true},
      {Value(String()), true},
      {Value(WString()), true},
      {Value(Uuid()), true},
      {Value(Date()), true},
      {Value(Time()), true},
      {Value(TestBlob{}), true},
      {Value(0), false},
      {Value(false), false},
      {Value(0.0), false},
      {Value(" "), false},
      {Value(Uuid(0, 1)), false},
      {Value(ValueArray()), false},
      {Value(TestPoint{}), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNull(c.v), c.null) << c.v.GetTypeName();
    // A Null of any kind compares equal to a void Value(), so this equality mirrors IsNull. Every
    // Null also hashes to zero.
    EXPECT_EQ(c.v == Value(), c.null) << c.v.GetTypeName();
    if (c.null) {
      EXPECT_EQ(c.v.GetHashValue(), 0u);
    }
  }
  EXPECT_TRUE(Value().IsVoid());
  EXPECT_FALSE(Value(INT_MIN).IsVoid());
}

TEST(Value, EqualityAcrossKinds) {
  struct Case {
    Value a, b;
    bool eq;
  } cases[] = {
      {1, 1, true},
      {1, 2, false},
      {1, 1.0, true},
      {1, int64(1), true},
      {true, 1, true},
      {int64(1) << 40, double(int64(1) << 40), true},
      {1.5, 1, false},
      {"abc", U"abc", true},
      {"abc", U"abd", false},
      {"1", 1, false},
      {Uuid(1, 2), Uuid(1, 2), true},
      {Uuid(1, 2), Uuid(2, 1), false},
      {Date(2024, 2, 29), Date(2024, 2, 29), true},
      {Date(2024, 2, 29), Time(2024, 2, 29), false},
      {ValueArray{1, "x"}, ValueArray{1.0, U"x"}, true},
      {ValueArray{1}, ValueArray{1, 2}, false},
      {ValueMap{{"a", 1}, {"b", 2}}, ValueMap{{"a", 1}, {"b", 2}}, true},
      {ValueMap{{"a", 1}, {"b", 2}}, ValueMap{{"b", 2}, {"a", 1}}, false},
      {TestPoint{1, 2}, TestPoint{1, 2}, true},
      {TestPoint{1, 2}, TestPoint{2, 1}, false},
      {TestPoint{}, TestBlob{"x"}, false},
      {TestPoint{}, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.eq) << c.a.ToString() << " vs " << c.b.ToString();
    EXPECT_EQ(c.b == c.a, c.eq);
    if (c.eq) {
      // Values that compare equal must hash equal, which lets a map keyed by 1 be found with 1.0.
      EXPECT_EQ(c.a.GetHashValue(), c.b.GetHashValue()) << c.a.ToString();
    }
  }
}

TEST(Value, ConversionsAndTextForm) {
  EXPECT_EQ(Value(3.9).To<int>(), 3);
  EXPECT_EQ(Value(int64(1) << 40).To<int>(), INT_MIN); // out of int range: Null
  // Text is not parsed as a number: "7" converts to INT_MIN, the int Null. Likewise 1e300 below
  // lies outside int64 range and gives INT64_MIN.
  EXPECT_EQ(Value("7").To<int>(), INT_MIN);
  EXPECT_EQ(Value(1e300).GetInt64(), INT64_MIN);
  EXPECT_EQ(Value(2).To<double>(), 2.0);
  EXPECT_TRUE(Value(2).To<bool>());
  EXPECT_FALSE(Value().To<bool>());
  // String holds UTF-8 and WString holds code points, so U+00E9 becomes the two bytes C3 A9 and
  // back.
  EXPECT_EQ(Value(U"\u00e9").To<String>(), "\xC3\xA9");
  EXPECT_EQ(Value("\xC3\xA9").To<WString>(), U"\u00e9");
  // A Uuid's text is its two halves as 16 upper-case hex digits each, so a second half of 1 gives
  // fifteen zeros then 1.
  EXPECT_EQ(Value(Uuid(0xABCDEF0012345678ull, 1)).To<String>(),
            "ABCDEF001234567800000000"
            "00000001");

  struct Case {
    Value v;
    const char* text;
  } cases[] = {
      {Value(), ""},
      {42, "42"},
      {int64(-5), "-5"},
      {2.5, "2.5"},
      {true, "true"},
      {Date(2026, 1, 2), "2026-01-02"},
      {Time(2026, 1, 2, 3, 4, 5), "2026-01-02 03:04:05"},
      {ValueArray{1, "a", ValueArray{}}, "[1, a, []]"},
      {ValueMap{{"k", 1}, {2, "v"}}, "{ k: 1, 2: v }"},
      {TestPoint{3, 4}, "3,4"},
      {TestBlob{"b"}, "<TestBlob>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.v.ToString(), c.text);
}

TEST(Value, CustomKindsAreTypedAndCopiesDoNotChange) {
  Value v = TestPoint{1, 2};
  EXPECT_EQ(v.GetKind(), ValueKind::Custom);
  EXPECT_STREQ(v.GetTypeName(), "TestPoint");
  EXPECT_TRUE(v.Is<TestPoint>());
  EXPECT_FALSE(v.Is<TestBlob>());
  EXPECT_FALSE(v.Is<int>());
  EXPECT_EQ(v.To<TestPoint>().y, 2);
  EXPECT_EQ(v.To<TestBlob>().bytes, ""); // wrong kind: an empty value of the asked type
  Value copy = v;
  // Reassigning v leaves copy holding the old TestPoint, so copies do not share a custom payload.
  v = TestPoint{5, 6};
  EXPECT_EQ(copy.To<TestPoint>().x, 1);
  EXPECT_TRUE(Value(7).Is<int>());
  // Is<T> matches only the exact kind stored: a Value made from int is not int64, even though the
  // two compare equal.
  EXPECT_FALSE(Value(7).Is<int64>());
  EXPECT_TRUE(Value().Is<void>());
}

TEST(Value, ArraysAndMapsByPositionAndKey) {
  ValueMap m;
  m.Set("name", "quibo");
  m.Set(1, ValueArray{10, 20});
  m.Set("name", "again"); // replaces, keeps the position
  Value v = m;
  EXPECT_EQ(v.GetCount(), 2);
  EXPECT_EQ(v["name"], Value("again"));
  // An int index on a map gives the entry at that position, so v[0] is "name", the first key set.
  // A key that is an int must be wrapped in Value, as v[Value(1)].
  EXPECT_EQ(v[0], Value("again"));
  EXPECT_EQ(v[Value(1)][1], Value(20));
  EXPECT_TRUE(v["missing"].IsVoid());
  EXPECT_TRUE(v[Value(1)][5].IsVoid());
  EXPECT_TRUE(Value(3)[0].IsVoid());
  ValueMap keyed;
  keyed.Set(1, "int key");
  EXPECT_EQ(keyed.Get(1.0), Value("int key")); // equal keys find each other
  EXPECT_TRUE(keyed.RemoveKey(1));
  EXPECT_EQ(keyed.GetCount(), 0);
  ValueArray a;
  // Setting past the end grows the array with void entries: index 3 makes four items.
  a.Set(3, "x");
  EXPECT_EQ(a.GetCount(), 4);
  EXPECT_TRUE(a[0].IsVoid());
}

} // namespace
} // namespace quibo
