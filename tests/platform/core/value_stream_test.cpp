/*
 * Stores values of every built-in kind, plus a registered custom kind, into a byte stream and
 * loads them back, checking that both equality and kind survive. A custom kind with no loader must
 * read as void without losing the value after it. Truncated or malformed input must raise errors.
 * Base64 must match known texts and decode leniently.
 */
#include "platform/core/value_stream.h"

#include "platform/core/base64.h"

#include <gtest/gtest.h>

namespace quibo {

struct StreamedSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const StreamedSize&) const = default;
  void Serialize(Stream& s) { s % cx % cy; }
};
QUIBO_VALUE_TYPE(StreamedSize, "StreamedSize")

struct UnknownToReaders {
  int x = 1;
  bool operator==(const UnknownToReaders&) const = default;
  void Serialize(Stream& s) { s % x; }
};
QUIBO_VALUE_TYPE(UnknownToReaders, "UnknownToReaders")

namespace {

Value RoundTrip(const Value& v) {
  StringStream out;
  StoreValue(out, v);
  MemReadStream in(out.GetResult());
  // In these tests a checking stream throws StreamError on damaged input, while an unchecking one
  // only sets IsError, as the two damage loops below expect.
  in.SetChecking();
  return LoadValue(in);
}

TEST(ValueStream, EveryKindRoundTrips) {
  // Only StreamedSize gets a loader. UnknownToReaders is never registered, which the next test
  // relies on.
  RegisterValueStreamForm<StreamedSize>();
  Value cases[] = {
      Value(),
      Value(INT_MIN),
      Value(-7),
      Value(int64(1) << 50),
      Value(2.75),
      Value(true),
      Value(String("bytes\0x", 7)),
      Value(U"\u00e9\U0001F600"),
      Value(Uuid(1, 2)),
      Value(Date(2026, 12, 14)),
      Value(Time(2026, 12, 14, 7, 8, 9)),
      Value(ValueArray{1, "two", ValueArray{3.0}}),
      Value(ValueMap{{"k", 1}, {2, ValueMap{{"inner", true}}}}),
      Value(StreamedSize{640, 480}),
  };
  for (const Value& v : cases) {
    Value back = RoundTrip(v);
    EXPECT_EQ(back, v) << v.ToString();
    EXPECT_EQ(back.GetKind(), v.GetKind()) << v.ToString();
  }
  EXPECT_TRUE(RoundTrip(Value(StreamedSize{1, 2})).Is<StreamedSize>());
}

TEST(ValueStream, UnknownKindsAreSkippedAndDamageIsReported) {
  // A custom kind the reader has no loader for reads as void and the next value follows.
  StringStream out;
  StoreValue(out, Value(UnknownToReaders{}));
  StoreValue(out, Value(5));
  MemReadStream in(out.GetResult());
  EXPECT_TRUE(LoadValue(in).IsVoid());
  EXPECT_EQ(LoadValue(in), Value(5));
  EXPECT_FALSE(in.IsError());

  StringStream full;
  StoreValue(full, Value(ValueArray{1, "text", ValueMap{{"a", 2.5}}}));
  const String bytes = full.GetResult();
  // Every prefix shorter than the full encoding, the empty one included, must fail to load.
  for (size_t cut = 0; cut < bytes.size(); cut++) {
    MemReadStream part(bytes.data(), cut);
    part.SetChecking();
    EXPECT_THROW(LoadValue(part), StreamError) << cut;
  }
  // A count of a million items in a few bytes, an unknown kind, nesting past the limit.
  String bad_count = String("\x0A\xFF\x41\x42\x0F\x00", 6);
  String deep(200, '\x0A');
  for (String data : {bad_count, String("\x63", 1), deep + String(200, '\x01')}) {
    MemReadStream d(data);
    LoadValue(d);
    EXPECT_TRUE(d.IsError());
  }
}

TEST(Base64, EncodesAndDecodesLeniently) {
  struct Case {
    String data;
    const char* text;
  } cases[] = {
      {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
      {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {String("\x00\xFF\xFE", 3), "AP/+"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.data), c.text);
    EXPECT_EQ(Base64Decode(c.text), c.data);
  }
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), "foobar");
  // Decoding stops at the first padding character, so the text after it is dropped. A lone
  // leftover digit, as in "Z", yields no byte.
  EXPECT_EQ(Base64Decode("Zm8=ignored"), "fo");
  EXPECT_EQ(Base64Decode("Z"), "");
  String all;
  for (int i = 0; i < 256; i++)
    all += static_cast<char>(i);
  // All 256 byte values must survive an encode followed by a decode.
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

} // namespace
} // namespace quibo
