// The settings record without a display: its bytes, older and newer versions, and
// damaged or hostile records, which must change nothing or fall back to defaults.
#include "editor/editor_settings.h"

#include "platform/core/value_stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// The cases name only the parts they change; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace quibo {
namespace {

// The number of image types handed to every LoadEditorSettings call in these tests.
constexpr int kImageTypes = 1;

// Bytes as StoreEditorSettings writes them, so the tests compare records byte for byte.
String Store(const EditorSettings& st) {
  StringStream s;
  StoreEditorSettings(s, st);
  return s.GetResult();
}

// Put32 writes the low byte first: StoredBytes expects unit 1 as 01 00 00 00 and the blue default
// 0x00FF0000 as 00 00 FF 00.
String Int32(int v) {
  StringStream s;
  s.Put32(v);
  return s.GetResult();
}

String ValueBytes(const Value& v) {
  StringStream s;
  StoreValue(s, v);
  return s.GetResult();
}

// A history: packed version 0, packed count, the entries.
String History(int count, std::vector<Value> entries = {}) {
  StringStream s;
  s.PutPackedInt(0);
  s.PutPackedInt(count);
  for (const Value& v : entries)
    StoreValue(s, v);
  return s.GetResult();
}

// An empty style key: id 01 + 16 zero bytes, two empty names, three Null int32 words.
const String kEmptyKey =
    String("\x01", 1) + String(16, '\0') + String(2, '\0') + Int32(INT_MIN) + Int32(-1) + Int32(-1);

// A record built from its parts, each given as bytes.
struct Parts {
  // Going by the cases' own comments, a version byte is one above the version: \x01 is version 0,
  // \x03 version 2 and \x06 version 5. The default \x04, which Store writes, is therefore version
  // 3.
  String version = "\x04";
  int unit = 1;
  int showcodes = 0x00FF0000;
  // Without a value the four zoom bytes are left out, as in a version-0 record.
  std::optional<int> zoom = 100;
  String spell = "\x01";
  String findtext = ValueBytes(Value(String("a")));
  String findhistory = History(0);
  String replacetext = ValueBytes(Value(String("b")));
  String replacehistory = History(0);
  String wholeword = ValueBytes(Value(0));
  String ignorecase = ValueBytes(Value(1));
  String image = String("\x0B\x01", 2) + Int32(0); // packed 10, empty folder, type 0
  // Unset writes kStyleKeyCount empty keys. String() writes none, for versions without keys, and
  // any other string replaces the whole key block.
  std::optional<String> keys;
  // The parts follow the record's order. Version (1 byte), unit, colour and zoom (4 each) put the
  // spelling byte at offset 13.
  String Bytes() const {
    String r = version + Int32(unit) + Int32(showcodes);
    if (zoom)
      r += Int32(*zoom);
    r += spell + findtext + findhistory + replacetext + replacehistory + wholeword + ignorecase + image;
    if (keys)
      r += *keys;
    else
      for (int i = 0; i < EditorSettings::kStyleKeyCount; ++i)
        r += kEmptyKey;
    return r;
  }
};

// Besides the result, the helper checks that success and the stream's error state agree. It can
// also report where reading stopped, for the trailing-bytes test.
bool Load(const String& bytes, EditorSettings& st, int64* pos = nullptr) {
  MemReadStream s(bytes);
  bool ok = LoadEditorSettings(s, st, kImageTypes);
  EXPECT_EQ(ok, !s.IsError());
  if (pos)
    *pos = s.GetPos();
  return ok;
}

// Default settings store empty find and replace texts and ignorecase 0. These differ from the
// defaults of Parts ("a", "b", 1), so those three parts are overridden to build the same record.
TEST(EditorSettings, StoredBytes) {
  EditorSettings st;
  String b = Store(st);
  // The first nine bytes are version 3, unit 1 and the colour blue.
  EXPECT_EQ(b.substr(0, 9), String("\x04\x01\x00\x00\x00\x00\x00\xFF\x00", 9)); // version, point, blue
  EXPECT_EQ(b.substr(b.size() - kEmptyKey.size()), kEmptyKey);
  Parts parts{.findtext = ValueBytes(Value()),
              .replacetext = ValueBytes(Value()),
              .ignorecase = ValueBytes(Value(0))};
  EXPECT_EQ(b, parts.Bytes());
}

// Every field is moved off its default, including a key at index 3 with a 130-byte face.
TEST(EditorSettings, RoundTripsByteExact) {
  EditorSettings st;
  st.unit = 3;
  st.showcodes = Null;
  st.zoom = 50;
  st.spellcheck = false;
  st.findtext = String("needle");
  st.findhistory = {Value(String("needle")), Value(String("hay"))};
  st.replacetext = String("x");
  st.replacehistory = {Value(String(200, 'r'))};
  st.wholeword = 1;
  st.imagefolder = "/tmp/pictures";
  st.stylekey[3] = {Uuid(1, 2), "Heading 1", String(130, 'F'), 12, Color(1, 2, 3), Null};
  String b = Store(st);
  EditorSettings back;
  ASSERT_TRUE(Load(b, back));
  // Loading must give equal settings, and storing them again must give the very same bytes, which
  // catches a field that reads back equal but writes differently.
  EXPECT_EQ(back, st);
  EXPECT_EQ(Store(back), b);
}

TEST(EditorSettings, OlderAndNewerVersions) {
  // `before` holds a zoom of 70 and a key name, so a record lacking those parts shows whether the
  // loader leaves them alone.
  EditorSettings before;
  before.zoom = 70;
  before.stylekey[0].stylename = "kept";
  // Version 0: no zoom, no style keys; what it lacks stays.
  EditorSettings st = before;
  ASSERT_TRUE(Load(Parts{.version = "\x01", .unit = 2, .zoom = std::nullopt, .keys = String()}.Bytes(), st));
  EXPECT_EQ(st.unit, 2);
  EXPECT_EQ(st.zoom, 70);
  EXPECT_EQ(st.stylekey[0].stylename, "kept");
  // Versions 1 and 2 have the zoom but no keys.
  st = before;
  ASSERT_TRUE(Load(Parts{.version = "\x03", .zoom = 30, .keys = String()}.Bytes(), st));
  EXPECT_EQ(st.zoom, 30);
  EXPECT_EQ(st.stylekey[0].stylename, "kept");
  // Version 5 reads as 3.
  st = before;
  // A version above 3 is read with version 3's layout, style keys included, so the empty first key
  // overwrites "kept".
  ASSERT_TRUE(Load(Parts{.version = "\x06"}.Bytes(), st));
  EXPECT_EQ(st.stylekey[0].stylename, "");
  // Any non-zero spelling byte is true and stores as 1.
  st = before;
  st.spellcheck = false;
  ASSERT_TRUE(Load(Parts{.spell = "\x07"}.Bytes(), st));
  EXPECT_TRUE(st.spellcheck);
  // Offset 13 is the spelling byte (1 + 3 × 4). The stored value is 1, not the 7 that was read.
  EXPECT_EQ(Store(st)[13], '\x01');
}

// The test requires that a failed load leaves its target exactly as it was, for every length short
// of the full record. The record holds a history entry and a face at index 19, so the cuts also
// fall inside those parts.
TEST(EditorSettings, EveryPrefixFailsAndChangesNothing) {
  EditorSettings st;
  st.findhistory = {Value(String("one"))};
  st.stylekey[19].face = "Serif";
  String b = Store(st);
  EditorSettings start;
  start.unit = 4;
  start.zoom = 20;
  for (size_t n = 0; n < b.size(); ++n) {
    EditorSettings got = start;
    EXPECT_FALSE(Load(b.substr(0, n), got)) << n;
    EXPECT_EQ(got, start) << n;
  }
}

TEST(EditorSettings, CheckingStreamStillThrows) {
  // Ten bytes end one byte into the zoom: version (1), unit (4) and colour (4) make nine.
  String cut = Store(EditorSettings()).substr(0, 10);
  MemReadStream s(cut);
  s.SetChecking();
  EditorSettings st;
  // With checking set, the stream's StreamError must still reach the caller rather than become a
  // false result, and the mode must stay set afterwards.
  EXPECT_THROW(LoadEditorSettings(s, st, kImageTypes), StreamError);
  EXPECT_TRUE(s.IsChecking());
}

TEST(EditorSettings, HostileValuesFallBack) {
  // A face with a 32-bit length of 100000 and all its bytes. The case expects the face dropped but
  // the height after it still read as 12, so the loader must step over the whole string.
  String long_face = String(1, '\xFF') + Int32(100000) + String(100000, 'x');
  // Two face bytes that the case names invalid UTF-8.
  String bad_face = String("\x02\xC3\x28", 3);
  // The case expects the height of 1000000000 to become Null, the ink from 0x12345678 to become
  // Null, and the paper from 0x00010203 to be Color(3, 2, 1), with the low byte as red.
  String key_big_height = String("\x01", 1) + String(16, '\0') + String(2, '\0') + Int32(1000000000) +
                          Int32(0x12345678) + Int32(0x00010203);
  // The given key first, then empty keys up to kStyleKeyCount.
  auto keys_with = [](const String& first) {
    String r = first;
    for (int i = 1; i < EditorSettings::kStyleKeyCount; ++i)
      r += kEmptyKey;
    return r;
  };
  // A key whose name is "Abc" (length 3) and whose face is given as raw bytes, followed by height
  // 12 and two Null (-1) colours.
  auto face_key = [&](const String& face) {
    return keys_with(String("\x01", 1) + String(16, '\0') +
                     String("\x03"
                            "Abc",
                            4) +
                     face + Int32(12) + Int32(-1) + Int32(-1));
  };
  // Every case must still load. `check` looks only at the damaged part: for example, a replace
  // history of 20 keeps 12 entries, and a find text stored as an int becomes a Null String.
  struct Case {
    const char* name;
    Parts parts;
    std::function<void(const EditorSettings&)> check;
  } cases[] = {
      {"unit 7", Parts{.unit = 7}, [](auto& st) { EXPECT_EQ(st.unit, 1); }},
      {"unit -1", Parts{.unit = -1}, [](auto& st) { EXPECT_EQ(st.unit, 1); }},
      {"unit 4", Parts{.unit = 4}, [](auto& st) { EXPECT_EQ(st.unit, 4); }},
      {"zoom 0", Parts{.zoom = 0}, [](auto& st) { EXPECT_EQ(st.zoom, 100); }},
      {"zoom 5", Parts{.zoom = 5}, [](auto& st) { EXPECT_EQ(st.zoom, 100); }},
      {"zoom 1000", Parts{.zoom = 1000}, [](auto& st) { EXPECT_EQ(st.zoom, 100); }},
      {"zoom Null", Parts{.zoom = INT_MIN}, [](auto& st) { EXPECT_EQ(st.zoom, 100); }},
      {"zoom 10", Parts{.zoom = 10}, [](auto& st) { EXPECT_EQ(st.zoom, 10); }},
      {"colour 0x12345678", Parts{.showcodes = 0x12345678},
       [](auto& st) { EXPECT_EQ(st.showcodes, Color(0, 0, 255)); }},
      {"colour Null", Parts{.showcodes = -1}, [](auto& st) { EXPECT_TRUE(IsNull(st.showcodes)); }},
      {"history entry an int",
       Parts{.findhistory = History(3, {Value(String("x")), Value(5), Value(String("y"))})},
       [](auto& st) {
         // The int entry is dropped while the two strings keep their order, although the count
         // said 3.
         EXPECT_EQ(st.findhistory, (std::vector<Value>{Value(String("x")), Value(String("y"))}));
       }},
      {"history of 20", Parts{.replacehistory = History(20, std::vector<Value>(20, Value(String("z"))))},
       [](auto& st) { EXPECT_EQ(st.replacehistory.size(), 12u); }},
      {"find text an int", Parts{.findtext = ValueBytes(Value(7))},
       [](auto& st) { EXPECT_TRUE(st.findtext.IsNullInstance()); }},
      {"option 5 reads 1",
       Parts{.wholeword = ValueBytes(Value(5)), .ignorecase = ValueBytes(Value(String("x")))},
       [](auto& st) {
         // A stored 5 reads as 1 and a string as 0.
         EXPECT_EQ(st.wholeword, Value(1));
         EXPECT_EQ(st.ignorecase, Value(0));
       }},
      {"key height 1e9, special colours", Parts{.keys = keys_with(key_big_height)},
       [](auto& st) {
         EXPECT_TRUE(IsNull(st.stylekey[0].height));
         EXPECT_TRUE(IsNull(st.stylekey[0].ink));
         EXPECT_EQ(st.stylekey[0].paper, Color(3, 2, 1));
       }},
      {"face of invalid UTF-8", Parts{.keys = face_key(bad_face)},
       [](auto& st) {
         // A bad face spoils only the face; the name before it is kept.
         EXPECT_EQ(st.stylekey[0].stylename, "Abc");
         EXPECT_EQ(st.stylekey[0].face, "");
       }},
      {"face of 100000 bytes", Parts{.keys = face_key(long_face)},
       [](auto& st) {
         EXPECT_EQ(st.stylekey[0].face, "");
         // The height after the long face is still read, so the long string was skipped in full.
         EXPECT_EQ(st.stylekey[0].height, 12);
       }},
      // Older writers: bit 7 of the length byte (or bit 31 of the long length) and one
      // byte more after the length.
      {"bit-7 length", Parts{.keys = face_key(String("\x85\x00Serif", 7))},
       [](auto& st) { EXPECT_EQ(st.stylekey[0].face, "Serif"); }},
      {"bit-31 length", Parts{.keys = face_key(String(1, '\xFF') + Int32(int(0x80000004u)) + "?Mono")},
       [](auto& st) { EXPECT_EQ(st.stylekey[0].face, "Mono"); }},
      {"image folder with NUL",
       Parts{.image = String("\x0B\x04"
                             "a\0b",
                             5) +
                      Int32(3)},
       [](auto& st) {
         // The folder is refused for its NUL, and the stored type 3 also gives way to 0.
         EXPECT_EQ(st.imagefolder, "");
         EXPECT_EQ(st.imagetype, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSettings st;
    ASSERT_TRUE(Load(c.parts.Bytes(), st));
    c.check(st);
  }
}

// Each case must fail and leave `start` (zoom 40) unchanged. The cases are a version of -1, a
// history count far beyond the data, versions the history, file dialog and style id parts do not
// know, and a string length of 1 << 30 with no data after it.
TEST(EditorSettings, DamagedRecordsAreRefused) {
  EditorSettings start;
  start.zoom = 40;
  struct Case {
    const char* name;
    String bytes;
  } cases[] = {
      {"version -1", Parts{.version = String(1, '\0')}.Bytes()},
      {"history count 0x7FFFFFFF, two entries",
       Parts{.findhistory = History(0x7FFFFFFF, {Value(String("a")), Value(String("b"))})}.Bytes()},
      {"history version 1", Parts{.findhistory = String("\x02\x01", 2)}.Bytes()},
      {"file dialog version 9", Parts{.image = String("\x0A\x01", 2) + Int32(0)}.Bytes()},
      {"style id version 2", Parts{.keys = String("\x02", 1) + kEmptyKey.substr(1)}.Bytes()},
      {"string longer than the data",
       Parts{.keys = String("\x01", 1) + String(16, '\0') + "\xFF" + Int32(1 << 30)}.Bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorSettings st = start;
    EXPECT_FALSE(Load(c.bytes, st));
    EXPECT_EQ(st, start);
  }
}

// Loading stops at the end of the record and leaves the following bytes for the caller: the
// position equals the stored length, not the length with "more".
TEST(EditorSettings, TrailingBytesStayInTheStream) {
  String b = Store(EditorSettings());
  EditorSettings st;
  int64 pos = 0;
  ASSERT_TRUE(Load(b + "more", st, &pos));
  EXPECT_EQ(pos, int64(b.size()));
}

} // namespace
} // namespace quibo
