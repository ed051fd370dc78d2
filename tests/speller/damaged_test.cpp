// Damaged dictionary files: each gives a dictionary that holds what can be read of it
// (often nothing, so only the user's words count), never a crash or a read outside it.
#include "platform/core/compress.h"
#include "speller_fixture.h"

#include <climits>

namespace quibo {
namespace {

// Gives the four bytes of v, least significant first, which is how the file stores its counts and
// lengths. For example, -1 gives four 0xFF bytes.
String Int32(int v) {
  String s;
  for (int i = 0; i < 4; i++)
    s += char(dword(v) >> (8 * i));
  return s;
}

// The first block's index entry of a generated file starts at byte 5.
String WithFirstLengths(String file, int ctrl_len, int text_len) {
  // Byte 5 holds the key length, and the key follows. Then come the compressed control and text
  // lengths, so with key A they start at byte 7.
  size_t at = 5 + 1 + byte(file[5]);
  file.replace(at, 4, Int32(ctrl_len));
  file.replace(at + 4, 4, Int32(text_len));
  return file;
}

TEST_F(SpellerTest, DamagedFilesHoldOnlyTheUserWords) {
  String block = Block({"apple", "berry"});
  String packed = Packed({"apple", "berry"});
  // The block file's single entry has a five-letter key, so bytes 11 and 15 are the low bytes of
  // its two compressed lengths. Taking both from the size gives the point where the index ends and
  // the data starts.
  size_t index_end = block.size() - (byte(block[5 + 1 + 5]) + byte(block[5 + 1 + 5 + 4]));
  struct Case {
    const char* name;
    String file;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"n = 0", "\xFF" + Int32(0) + block.substr(5)},
      {"n = 100000", "\xFF" + Int32(100000) + block.substr(5)},
      {"n = -1", "\xFF" + Int32(-1)},
      {"n cut short", "\xFF\x01"},
      {"index ends the file", block.substr(0, index_end)},
      {"index cut short", block.substr(0, index_end - 3)},
      {"packed: last record of length 0", packed + Int32(7) + Int32(0)},
      {"packed: record runs past the end", packed.substr(0, packed.size() - 1)},
      {"packed: negative length", packed + Int32(7) + Int32(-5) + "xyz"},
      {"packed: pieces past the end", String("\x01\x00\x40", 3) + "ab"},
      {"packed: byte 2 = 200", String("\x01\x00\xC8", 3) + packed.substr(3)},
      {"packed: only two bytes", String("\x01\x00", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without the previous case's speller. The user list then gives the one word
    // that must still count.
    ResetSpellers();
    PutDictionary(c.file);
    Write(UserListPath(), "mine\n");
    ASSERT_NE(GetSpeller(kLang), nullptr);
    EXPECT_FALSE(Check("apple"));
    EXPECT_FALSE(Check("berry"));
    EXPECT_TRUE(Check("mine"));
    // Even with a callback that would stop at the first word, the walk gives false, as no word of
    // the file is reached.
    EXPECT_FALSE(ForEachSpellerWord(kLang, [](const String&) { return true; }));
  }
}

TEST_F(SpellerTest, PackedPiecesFillingTheFileParseWithoutWords) {
  // The file is a three-byte head, with byte 0 set to 1 and byte 2 to 126, followed by 130
  // two-byte pieces that run to the end of the file.
  String pieces(3, '\0');
  pieces[0] = 1;
  pieces[2] = 126;
  for (int k = 0; k < 130; k++)
    pieces += String("p") + '\0';
  Speller s;
  EXPECT_TRUE(s.LoadPacked(pieces));
  EXPECT_EQ(s.line.GetCount(), 0);
  EXPECT_FALSE(s.CheckPacked(U"pp"));
  // A record after the pieces makes the load fail, and a failed load leaves no data behind.
  EXPECT_FALSE(s.LoadPacked(pieces + Int32(1) + Int32(0)));
  EXPECT_TRUE(s.data.empty());
}

TEST_F(SpellerTest, KeepCountAboveTheWordEndsTheRecordOrBlock) {
  // Packed: "app" "apple", then a keep count of 9 after "apple" (5 letters), then "apply".
  dword key = 'a' + 256 * 'p' + 65536 * 'p';
  String record = "\x7F\x80\x80\x03\x81\x82\x09\x04\x83";
  String file = PackedFile(1, 127, {"a", "p", "l", "e", "y"}, {{key, record}});
  PutDictionary(file);
  EXPECT_TRUE(Check("app"));
  EXPECT_TRUE(Check("apple"));
  EXPECT_FALSE(Check("apply"));

  // Blocks: keep counts 0, 2, 7: "ab", "abc", then the bad one.
  ResetSpellers();
  // Keep counts 0, 2 and 7 go with the texts ab, c and zz. The 7 exceeds the three letters of abc,
  // so reading stops there, and neither abczz nor the later cd is found.
  String ctrl_z = ZCompress(String("\x00\x02\x07\x00", 4));
  String text_z = ZCompress(String("ab\0c\0zz\0cd\0", 11));
  // The dictionary is the 0xFF mark, a count of 1, one block keyed AB, its two compressed lengths,
  // then its data.
  PutDictionary("\xFF" + Int32(1) +
                "\x02"
                "AB" +
                Int32(int(ctrl_z.size())) + Int32(int(text_z.size())) + ctrl_z + text_z);
  EXPECT_TRUE(Check("ab"));
  EXPECT_TRUE(Check("abc"));
  EXPECT_FALSE(Check("abczz"));
  EXPECT_FALSE(Check("cd"));
}

TEST_F(SpellerTest, BlockLengthsOutsideTheFileGiveNoWords) {
  String block = Block({"apple", "berry"}, 1);
  // The length pairs are negative, past the file, so large that adding them overflows an int, and
  // empty.
  const std::pair<int, int> lengths[] = {{-1, 10}, {10, -1}, {1000000, 10}, {INT_MAX, INT_MAX}, {0, 0}};
  for (auto [ctrl_len, text_len] : lengths) {
    SCOPED_TRACE(AsString(ctrl_len) + " " + AsString(text_len));
    ResetSpellers();
    PutDictionary(WithFirstLengths(block, ctrl_len, text_len));
    EXPECT_FALSE(Check("apple"));
  }
}

TEST_F(SpellerTest, ABlockInflatingPastTheCapHoldsNoWords) {
  String ctrl_z = ZCompress(String(1, '\0'));
  // The text is one byte more than 16 MiB of a. Level 9 packs it small, so only the inflated size
  // reaches the cap.
  String text_z = ZCompress(String((16 << 20) + 1, 'a'), ZFormat::ZLIB, 9); // a few KiB
  PutDictionary("\xFF" + Int32(1) +
                "\x01"
                "A" +
                Int32(int(ctrl_z.size())) + Int32(int(text_z.size())) + ctrl_z + text_z);
  EXPECT_FALSE(Check("a"));
  EXPECT_FALSE(ForEachSpellerWord(kLang, [](const String&) { return true; }));
}

} // namespace
} // namespace quibo
