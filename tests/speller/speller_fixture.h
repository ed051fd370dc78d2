// A private world for each speller test: its own current folder, executable and
// configuration folders, LIB and PATH, and an empty dictionary table and cache.
#pragma once

#include "platform/core/file.h"
#include "platform/core/language.h"
#include "speller/dictionary_maker.h"
#include "speller/speller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>

namespace quibo {

class SpellerTest : public ::testing::Test {
 protected:
  static constexpr int kLang = LNG_ENGLISH;

  void SetUp() override {
    static int serial = 0;
    root = AppendFileName(GetPrivateTempFolder(), "speller-" + AsString(++serial));
    cwd = AppendFileName(root, "cwd");
    exe = AppendFileName(root, "exe/bin");
    fixed = AppendFileName(root, "fixed");
    ASSERT_TRUE(RealizeDirectory(cwd));
    ASSERT_TRUE(RealizeDirectory(exe));
    old_cwd = GetCurrentFolder();
    ASSERT_EQ(chdir(cwd.c_str()), 0);
    SaveVariable("XDG_CONFIG_HOME", AppendFileName(root, "config").c_str());
    SaveVariable("LIB", nullptr);
    SaveVariable("PATH", AppendFileName(root, "path").c_str());
    SetSpellerPlaces([this] {
      searches++;
      return SpellerPlaces{exe, GetConfigFolder(), fixed};
    });
    SetSpellerClock([this] { return now_ms; });
    ResetSpellers();
  }

  void TearDown() override {
    ResetSpellers();
    SetSpellerPlaces(nullptr);
    SetSpellerClock(nullptr);
    for (auto& [name, value] : saved)
      value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    (void)chdir(old_cwd.c_str());
    DeleteFolderDeep(root);
  }

  // Sets (or with nullptr unsets) a variable for this test only.
  void SaveVariable(const char* name, const char* value) {
    const char* old = std::getenv(name);
    bool first = true;
    for (auto& s : saved)
      first = first && s.first != name;
    if (first)
      saved.emplace_back(name, old ? std::optional<String>(old) : std::nullopt);
    value ? setenv(name, value, 1) : unsetenv(name);
  }

  static void Write(const String& path, std::string_view bytes) {
    ASSERT_TRUE(RealizeDirectory(GetFileFolder(path)));
    ASSERT_TRUE(SaveFile(path, bytes));
  }

  static String Block(std::initializer_list<const char*> words, int per_block = kDefaultWordsPerBlock) {
    return *MakeBlockDictionary(Vector<String>(words.begin(), words.end()), per_block);
  }
  static String Packed(std::initializer_list<const char*> words) {
    return *MakePackedDictionary(Vector<String>(words.begin(), words.end()));
  }

  // The dictionary in the current folder, found by the next search.
  void PutDictionary(std::string_view bytes) { Write(AppendFileName(cwd, "en-us.udc"), bytes); }
  static String UserListPath() { return GetSpellerUserListPath(kLang); }

  static bool Check(const char* utf8) { return SpellWordUncached(FromUtf8(utf8), kLang); }
  static bool CheckCached(const char* utf8) { return SpellWordCached(FromUtf8(utf8), kLang); }

  String root, cwd, exe, fixed, old_cwd;
  int searches = 0;         // searches for a dictionary file so far
  int64 now_ms = 1'000'000; // the speller's clock, moved by hand
  Vector<std::pair<const char*, std::optional<String>>> saved;
};

// A packed file made by hand: charset, D, pieces (empty ones added up to 256 - D), then
// (key, coded bytes) records.
inline String PackedFile(int charset, int d, const Vector<String>& pieces,
                         const Vector<std::pair<dword, String>>& records) {
  String f;
  f += char(charset);
  f += '\0';
  f += char(d);
  for (const String& p : pieces)
    f += p + '\0';
  f.append(256 - d - pieces.size(), '\0');
  for (const auto& [key, coded] : records) {
    for (int i = 0; i < 4; i++)
      f += char(key >> (8 * i));
    for (int i = 0; i < 4; i++)
      f += char(coded.size() >> (8 * i));
    f += coded;
  }
  return f;
}

} // namespace quibo
