/*
 * Checks the speller's answer cache, its cache of inflated dictionary blocks, and the user's own
 * word list. Answers to checked words are kept up to a fixed count, and the read counter shows
 * when an answer was dropped. Inflated blocks are kept within kCachedSpellBlocks, and a walk over
 * all words leaves them alone. Adding a new word empties the answer cache and appends the word to
 * the user list file under a lock file beside it. The word counts in memory even when the file
 * cannot be written.
 */
#include "speller_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>

namespace quibo {
namespace {

// A distinct lower-case word for each number, sorting after "apple".
String NumberWord(int i) {
  // Base-26 digits, least first, after a leading q: 0 gives "qa" and 27 gives "qbb". For any i
  // above 0 the last letter is never a, so no two numbers give the same word.
  String w = "q";
  for (; i > 0 || w.size() == 1; i /= 26)
    w += char('a' + i % 26);
  return w;
}

TEST_F(SpellerTest, CacheKeepsTheLast2000Answers) {
  PutDictionary(Block({"apple"}));
  // This is two more distinct words than the cache holds, so the first two answers are dropped.
  for (int i = 0; i < 2002; i++)
    CheckCached(NumberWord(i).c_str());
  int64 reads = GetSpellerReadCount();
  CheckCached(NumberWord(2001).c_str());
  EXPECT_EQ(GetSpellerReadCount(), reads);
  // Word 0 was the oldest answer, so it must be read again.
  CheckCached(NumberWord(0).c_str());
  EXPECT_GT(GetSpellerReadCount(), reads);
}

// Words of many small blocks, checked in a scattered order twice over: every answer is
// the same as the dictionary says, the kept blocks never exceed their bound, a block
// just used is not inflated again, and one used long ago is.
TEST_F(SpellerTest, InflatedBlocksAreKeptWithinTheirBound) {
  constexpr int kWords = 600;
  constexpr int kPerBlock = 3; // 200 blocks, over three times the bound
  Vector<String> words;
  for (int i = 0; i < kWords; i++)
    words.push_back(NumberWord(i));
  PutDictionary(*MakeBlockDictionary(words, kPerBlock));
  const Speller* s = GetSpeller(kLang);
  ASSERT_NE(s, nullptr);
  // The bound is below a third of the blocks, so a round must drop blocks and inflate them again.
  ASSERT_GT(int(s->block.size()), 3 * kCachedSpellBlocks);
  for (int round = 0; round < 2; round++)
    for (int k = 0; k < kWords; k++) {
      int i = (k * 7 + round) % kWords; // 7 is prime to 600: each word once a round
      String word = words[i];
      EXPECT_TRUE(Check(word.c_str())) << word;
      String other = word;
      // Changing the last letter, adding an x or putting an a in front gives the near words. The
      // last is never listed, since every listed word starts with q. The others may be, so the
      // expected answer comes from the list.
      other.back() = other.back() == 'z' ? 'y' : 'z';
      for (const String& near : {other, word + "x", "a" + word})
        EXPECT_EQ(Check(near.c_str()), std::find(words.begin(), words.end(), near) != words.end()) << near;
      ASSERT_LE(s->inflated.GetCount(), kCachedSpellBlocks);
    }
  // After two full rounds the kept blocks fill their bound exactly.
  EXPECT_EQ(s->inflated.GetCount(), kCachedSpellBlocks);

  int64 inflates = GetSpellerInflateCount();
  EXPECT_TRUE(Check(words[0].c_str()));
  // The block of words[0] may or may not have survived round two, so this first check may inflate
  // once. The second check must inflate nothing.
  int64 first = GetSpellerInflateCount() - inflates;
  EXPECT_TRUE(Check(words[0].c_str()));
  EXPECT_EQ(GetSpellerInflateCount() - inflates, first); // its block is kept
  for (int i = kWords / 2; i < kWords; i++)              // pushes it out
    EXPECT_TRUE(Check(words[i].c_str()));
  inflates = GetSpellerInflateCount();
  EXPECT_TRUE(Check(words[0].c_str()));
  EXPECT_GT(GetSpellerInflateCount(), inflates);
}

// A walk over every word (close-word suggestions) leaves the kept blocks as they were.
TEST_F(SpellerTest, AWalkOverTheDictionaryKeepsNoBlock) {
  Vector<String> words;
  for (int i = 0; i < 300; i++)
    words.push_back(NumberWord(i));
  PutDictionary(*MakeBlockDictionary(words, 3));
  EXPECT_TRUE(Check(words[5].c_str()));
  const Speller* s = GetSpeller(kLang);
  int kept = s->inflated.GetCount();
  int seen = 0;
  // The callback counts and returns false, and the walk goes on through all 300 words.
  ForEachSpellerWord(kLang, [&](const String&) { return ++seen, false; });
  EXPECT_EQ(seen, 300);
  // Neither the count of kept blocks nor the block of words[5] changes, as the next check inflates
  // nothing.
  EXPECT_EQ(s->inflated.GetCount(), kept);
  int64 inflates = GetSpellerInflateCount();
  EXPECT_TRUE(Check(words[5].c_str()));
  EXPECT_EQ(GetSpellerInflateCount(), inflates);
}

TEST_F(SpellerTest, AnAddEmptiesTheCacheUnlessTheWordWasRight) {
  PutDictionary(Block({"apple"}));
  EXPECT_TRUE(CheckCached("apple"));
  int64 reads = GetSpellerReadCount();
  // A word the dictionary already accepts leaves both the answer cache and the user list file
  // untouched.
  SpellerAddWord(U"apple", kLang);
  EXPECT_TRUE(CheckCached("apple"));
  EXPECT_EQ(GetSpellerReadCount(), reads);
  EXPECT_FALSE(FileExists(UserListPath()));
  // A new word empties the answer cache, so apple is read again.
  SpellerAddWord(U"quibo", kLang);
  EXPECT_TRUE(CheckCached("apple"));
  EXPECT_GT(GetSpellerReadCount(), reads);
}

TEST_F(SpellerTest, AnAnswerFromBeforeTheDictionaryStaysCached) {
  // With no dictionary every word counts as right, and that answer is cached.
  EXPECT_TRUE(CheckCached("quibo"));
  PutDictionary(Block({"apple"}));
  now_ms += kSpellerSearchPauseMs; // the next check searches again
  // The new dictionary is found, but the old cached answer stays until ResetSpellers, even though
  // the dictionary itself rejects quibo.
  EXPECT_TRUE(CheckCached("quibo"));
  EXPECT_FALSE(Check("quibo"));
  ResetSpellers();
  EXPECT_FALSE(CheckCached("quibo"));
}

TEST_F(SpellerTest, AddedWordIsWrittenAndReadBack) {
  PutDictionary(Block({"apple"}));
  Write(UserListPath(), "first");
  ASSERT_EQ(chmod(UserListPath().c_str(), 0600), 0);
  EXPECT_FALSE(CheckCached("quibo"));
  SpellerAddWord(U"quibo", kLang);
  EXPECT_TRUE(CheckCached("quibo"));
  // The old last line had no newline, so one is put before the new word. The mode set before the
  // add is kept.
  EXPECT_EQ(LoadFile(UserListPath()), "first\nquibo\n");
  struct stat st;
  ASSERT_EQ(stat(UserListPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Only the list and its lock file are left in the folder.
  EXPECT_EQ(ListFolder(GetFileFolder(UserListPath())), (Vector<String>{"EN-US.usp", "EN-US.usp.lock"}));
  ResetSpellers();
  // After the reset the word comes back from the file.
  EXPECT_TRUE(CheckCached("quibo"));
}

TEST_F(SpellerTest, WordsThatWouldBreakTheListAreRefused) {
  PutDictionary(Block({"apple"}));
  // Each word holds a line break or control character, or is empty, so it could not be one line of
  // the list. The explicit length keeps the NUL inside.
  const WString words[] = {U"two\nlines", U"cr\r", WString(U"nul\0x", 5), U"tab\there", U"del\x7F", U""};
  for (const WString& word : words) {
    SpellerAddWord(word, kLang);
    EXPECT_FALSE(SpellWordUncached(word, kLang));
  }
  EXPECT_FALSE(FileExists(UserListPath()));
}

TEST_F(SpellerTest, NoDictionaryNoAdd) {
  SpellerAddWord(U"quibo", kLang);
  EXPECT_FALSE(FileExists(UserListPath()));
}

TEST_F(SpellerTest, ALockHeldElsewhereLeavesTheFileAlone) {
  PutDictionary(Block({"apple"}));
  Write(UserListPath(), "first\n");
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child holds an exclusive flock on the lock file until the parent writes to done. The ready
  // pipe tells the parent that the lock is taken.
  if (child == 0) {
    int fd = open((UserListPath() + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    flock(fd, LOCK_EX);
    char c = 1;
    (void)!write(ready[1], &c, 1);
    (void)!read(done[0], &c, 1);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // The add cannot get the lock, so the word counts in memory only and the file keeps its one
  // line.
  SpellerAddWord(U"quibo", kLang);
  EXPECT_TRUE(CheckCached("quibo"));
  EXPECT_EQ(LoadFile(UserListPath()), "first\n");
  (void)!write(done[1], &c, 1);
  waitpid(child, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]})
    close(fd);
}

TEST_F(SpellerTest, AWordThatCannotBeWrittenCountsUntilTheEnd) {
  // The config folder is put below a plain file, so the user list's folder cannot be made.
  Write(AppendFileName(root, "plain"), "a file, not a folder");
  SaveVariable("XDG_CONFIG_HOME", AppendFileName(root, "plain/config").c_str());
  PutDictionary(Block({"apple"}));
  SpellerAddWord(U"quibo", kLang);
  EXPECT_TRUE(CheckCached("quibo"));
  // The word was kept only in memory, so it is gone once the spellers are reset.
  ResetSpellers();
  EXPECT_FALSE(CheckCached("quibo"));
}

} // namespace
} // namespace quibo
