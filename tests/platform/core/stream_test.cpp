/*
 * StringStream collects written bytes and MemReadStream reads them back; FileStream does the same
 * on a file. StoreToString, LoadFromString and their file forms wrap one Serialize callback, used
 * for both writing and reading, in a checked frame. Integers are little-endian and a packed int
 * takes one or five bytes. A short read sets IsError in plain mode or throws StreamError after
 * SetChecking, and never reads past the data.
 */
#include "platform/core/stream.h"

#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <climits>

namespace quibo {
namespace {

TEST(Stream, IntegersAreLittleEndianAndRoundTrip) {
  StringStream out;
  out.Put8(0xAB);
  out.Put16(0x1234);
  out.Put32(0x89ABCDEF);
  out.Put64(-2);
  out.PutDouble(2.5);
  String bytes = out.GetResult();
  // That is 1 + 2 + 4 + 8 bytes of integers plus 8 for the double.
  ASSERT_EQ(bytes.size(), 1u + 2 + 4 + 8 + 8);
  // Low byte first, so 0x1234 is stored as 34 12.
  EXPECT_EQ(bytes.substr(0, 7), String("\xAB\x34\x12\xEF\xCD\xAB\x89", 7));
  MemReadStream in(bytes);
  EXPECT_EQ(in.Get8(), 0xAB);
  EXPECT_EQ(in.Get16(), 0x1234);
  // Get32 returns a signed int, so the unsigned constant is cast for the comparison.
  EXPECT_EQ(in.Get32(), static_cast<int>(0x89ABCDEF));
  EXPECT_EQ(in.Get64(), -2);
  EXPECT_EQ(in.GetDouble(), 2.5);
  EXPECT_TRUE(in.IsEof());
  EXPECT_FALSE(in.IsError());
  EXPECT_EQ(in.Get8(), -1); // the end is not a fault for single bytes
  EXPECT_FALSE(in.IsError());
}

TEST(Stream, PackedIntsTakeOneByteUpTo253AndFiveAbove) {
  struct Case {
    int v;
    String bytes;
  } cases[] = {
      {0, "\x01"},
      {1, "\x02"},
      {253, "\xFE"},
      {-1, String("\x00", 1)},
      {254, String("\xFF\xFF\x00\x00\x00", 5)},
      {100000, String("\xFF\xA1\x86\x01\x00", 5)},
      {INT_MIN, String("\xFF\x01\x00\x00\x80", 5)},
      {INT_MAX, String("\xFF\x00\x00\x00\x80", 5)},
  };
  // The stored value is v + 1 taken as 32 bits. Values 0 to 253 become one byte, 1 to 254, and -1
  // becomes 0. Anything else becomes 0xFF followed by v + 1 in four little-endian bytes: 100000 is
  // stored as 100001 = 0x000186A1, and INT_MAX wraps to 0x80000000.
  for (const auto& c : cases) {
    StringStream out;
    out.PutPackedInt(c.v);
    EXPECT_EQ(out.GetResult(), c.bytes) << c.v;
    MemReadStream in(c.bytes);
    EXPECT_EQ(in.GetPackedInt(), c.v);
    EXPECT_FALSE(in.IsError());
  }
}

TEST(Stream, ShortDataIsReportedNeverReadPast) {
  const String full = [] {
    StringStream s;
    s.Put32(7);
    s.PutPackedString("hello");
    s.Put64(99);
    return s.GetResult();
  }();
  // Every cut of the data: plain mode flags the fault, checking mode throws it.
  for (size_t cut = 0; cut < full.size(); cut++) {
    String part = full.substr(0, cut);
    MemReadStream plain(part);
    int a = plain.Get32();
    String s = plain.GetPackedString();
    int64 b = plain.Get64();
    EXPECT_TRUE(plain.IsError()) << cut;
    // The position never passes the cut, so no read goes beyond the data given.
    EXPECT_LE(plain.GetPos(), static_cast<int64>(cut));
    if (cut >= 4) {
      EXPECT_EQ(a, 7);
    }
    // A read that ran short yields an empty string or 0, and a complete one yields the stored
    // value.
    EXPECT_TRUE(s.empty() || s == "hello");
    EXPECT_TRUE(b == 0 || b == 99);

    MemReadStream checked(part);
    // In checking mode the first short read throws StreamError.
    checked.SetChecking();
    EXPECT_THROW(
        {
          checked.Get32();
          checked.GetPackedString();
          checked.Get64();
        },
        StreamError)
        << cut;
  }
  MemReadStream whole(full);
  whole.SetChecking();
  EXPECT_EQ(whole.Get32(), 7);
  EXPECT_EQ(whole.GetPackedString(), "hello");
  EXPECT_EQ(whole.Get64(), 99);
}

TEST(Stream, DamagedLengthsDoNotAllocate) {
  // A packed length of two thousand million with three bytes behind it.
  String bad = String("\xFF\x00\x94\x35\x77", 5) + "abc";
  MemReadStream in(bad);
  // A length larger than the data left is refused, giving an empty string and the error flag.
  EXPECT_EQ(in.GetPackedString(), "");
  EXPECT_TRUE(in.IsError());
  String minus_one("\x00", 1); // packed -1 as a length
  MemReadStream neg(minus_one);
  // A negative length is refused the same way.
  EXPECT_EQ(neg.GetPackedString(), "");
  EXPECT_TRUE(neg.IsError());
}

struct Settings {
  int version = 1;
  int width = 694;
  String dir = "/home/x";
  WString name = U"\u00e9t\u00e9";
  bool flag = true;
  // One function serves both directions: the % chain walks the fields in the same order whether
  // storing or loading.
  void Serialize(Stream& s) { s.Pack(version) % width % dir % name % flag; }
};

TEST(Stream, SettingsFrameRoundTripsAndRejectsDamage) {
  Settings a;
  a.width = -5;
  String data = StoreToString([&](Stream& s) { a.Serialize(s); });
  // The frame starts with "data" and a byte 2, and ends with "end", a NUL and four more bytes.
  EXPECT_EQ(data.substr(0, 5), String("data\x02", 5));
  EXPECT_EQ(data.substr(data.size() - 8, 4), String("end\0", 4));
  Settings b;
  b.width = 0;
  b.dir.clear();
  ASSERT_TRUE(LoadFromString(data, [&](Stream& s) { b.Serialize(s); }));
  EXPECT_EQ(b.width, -5);
  EXPECT_EQ(b.dir, "/home/x");
  EXPECT_EQ(b.name, U"\u00e9t\u00e9");

  // Each cut is at least one byte short of the whole frame, and every shortened frame fails to
  // load.
  for (size_t cut : {0, 4, 11, 20}) {
    Settings c;
    EXPECT_FALSE(
        LoadFromString(data.substr(0, std::min(cut, data.size() - 1)), [&](Stream& s) { c.Serialize(s); }));
  }
  // A frame that is right around a block that is too short for the object.
  String hollow = StoreToString([](Stream& s) { s.Put8(2); });
  Settings d;
  // Put8(2) wrote a single byte, so Serialize runs out of data inside the block.
  EXPECT_FALSE(LoadFromString(hollow, [&](Stream& s) { d.Serialize(s); }));

  String path = String(QUIBO_TEST_OUT) + "/stream_settings.cfg";
  RealizeDirectory(QUIBO_TEST_OUT);
  ASSERT_TRUE(StoreToFile(path, [&](Stream& s) { a.Serialize(s); }));
  Settings e;
  EXPECT_TRUE(LoadFromFile(path, [&](Stream& s) { e.Serialize(s); }));
  EXPECT_EQ(e.width, -5);
  // A missing file makes LoadFromFile return false.
  EXPECT_FALSE(LoadFromFile(path + ".missing", [&](Stream& s) { e.Serialize(s); }));
}

TEST(FileStream, WritesReadsAndReportsMissingFiles) {
  RealizeDirectory(QUIBO_TEST_OUT);
  String path = String(QUIBO_TEST_OUT) + "/file_stream.bin";
  {
    FileStream out(path, FileStream::CREATE);
    ASSERT_TRUE(out.IsOpen());
    out.Put32(42);
    out.Put("line one\r\nline two");
    EXPECT_TRUE(out.Close());
  }
  FileStream in(path, FileStream::READ);
  ASSERT_TRUE(in.IsOpen());
  // That is 4 bytes for the integer plus 18 for the two lines with their CR LF.
  EXPECT_EQ(in.GetSize(), 4 + 18);
  EXPECT_EQ(in.Get32(), 42);
  // GetLine drops the CR LF, and the last line needs none.
  EXPECT_EQ(in.GetLine(), "line one");
  EXPECT_EQ(in.GetLine(), "line two");
  EXPECT_TRUE(in.IsEof());
  in.SetChecking();
  // After SetChecking, a read at the end throws instead of only flagging.
  EXPECT_THROW(in.Get32(), StreamError);
  FileStream missing(path + ".none", FileStream::READ);
  EXPECT_FALSE(missing.IsOpen());
  FileStream folder(QUIBO_TEST_OUT, FileStream::READ);
  // A folder does not open as a file.
  EXPECT_FALSE(folder.IsOpen());
}

} // namespace
} // namespace quibo
