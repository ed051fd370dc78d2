/*
 * Tests the file layer: whole-file load and save, folders, path pieces and locked appends. The
 * expected results show that a save writes a temporary file beside the target and renames it over
 * the target. They also show that a failed save leaves the old content and no stray files.
 * FileTest gives each test an empty folder under QUIBO_TEST_OUT. SharedFolderTest makes
 * world-writable temp folders and points XDG_CACHE_HOME at one of them, for cases that
 * AsOrdinaryUser runs with an ordinary user's rights and compares by the int its lambda returns.
 */
#include "platform/core/file.h"

#include "tests/platform/core/as_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quibo {
namespace {

using test::AsOrdinaryUser;

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = AppendFileName(QUIBO_TEST_OUT, "file_test");
    // Deleting first clears whatever a crashed earlier run left behind, so the listings that
    // ExpectOnly compares start from nothing.
    DeleteFolderDeep(dir_);
    ASSERT_TRUE(RealizeDirectory(dir_));
  }
  void TearDown() override { DeleteFolderDeep(dir_); }
  String Path(const char* name) const { return AppendFileName(dir_, name); }
  // Nothing but the listed names is left in the folder (no temporary files).
  void ExpectOnly(const Vector<String>& names) const { EXPECT_EQ(ListFolder(dir_), names); }

  // The per-test folder; every name from Path lies directly inside it.
  String dir_;
};

TEST_F(FileTest, SaveReplacesAndLoadReadsBack) {
  String p = Path("a.txt");
  ASSERT_TRUE(SaveFile(p, "first"));
  // The explicit length 7 keeps the zero byte, so this checks that content is handled by its
  // length and not cut at the first zero.
  ASSERT_TRUE(SaveFile(p, String("sec\0ond", 7)));
  EXPECT_EQ(LoadFile(p), String("sec\0ond", 7));
  EXPECT_EQ(GetFileLength(p), 7);
  ASSERT_TRUE(SaveFile(p, ""));
  EXPECT_EQ(LoadFile(p), "");
  EXPECT_FALSE(LoadFile(Path("none")).has_value());
  EXPECT_FALSE(LoadFile(dir_).has_value());
  ExpectOnly({"a.txt"});
}

TEST_F(FileTest, LoadRefusesFilesOverTheCap) {
  String p = Path("big");
  ASSERT_TRUE(SaveFile(p, String(1000, 'x')));
  // The cap is inclusive: the 1000-byte file loads with a cap of 1000 and fails with 999.
  EXPECT_TRUE(LoadFile(p, 1000).has_value());
  EXPECT_FALSE(LoadFile(p, 999).has_value());
}

TEST_F(FileTest, FailedSaveLeavesTheOldFileIntact) {
  String p = Path("doc.txt");
  ASSERT_TRUE(SaveFile(p, "old content"));

  // The disk fills up in the middle of writing (a file size limit applies to root too).
  struct rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the test
  // process.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = SaveFile(p, String(100000, 'n'));
  // Limit and handler are restored before any EXPECT, so the rest of the test writes freely.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(LoadFile(p), "old content");
  ExpectOnly({"doc.txt"});

  // A folder where the file should be, and a file where its folder should be.
  ASSERT_TRUE(RealizeDirectory(Path("folder")));
  // Saving onto a folder must fail without removing the folder.
  EXPECT_FALSE(SaveFile(Path("folder"), "x"));
  EXPECT_TRUE(DirectoryExists(Path("folder")));
  EXPECT_FALSE(SaveFile(Path("doc.txt/inner"), "x"));
  EXPECT_EQ(LoadFile(p), "old content");
  ExpectOnly({"doc.txt", "folder"});

  if (geteuid() != 0) { // permissions do not stop root
    // With mode 0555 no new entry can be created in the folder. It goes back to 0755 so that
    // TearDown can delete it.
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    EXPECT_FALSE(SaveFile(Path("new.txt"), "new"));
    chmod(dir_.c_str(), 0755);
    EXPECT_EQ(LoadFile(p), "old content");
  }
}

TEST_F(FileTest, SaveKeepsPermissionsAndWritesThroughLinks) {
  String p = Path("script");
  ASSERT_TRUE(SaveFile(p, "a"));
  ASSERT_EQ(chmod(p.c_str(), 0750), 0);
  ASSERT_TRUE(SaveFile(p, "b"));
  struct stat st;
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  // The relative target "script" resolves inside the same folder. Saving through the link must
  // change the target and leave the link a link (checked with lstat).
  ASSERT_EQ(symlink("script", Path("link").c_str()), 0);
  ASSERT_TRUE(SaveFile(Path("link"), "through the link"));
  EXPECT_EQ(LoadFile(p), "through the link");
  struct stat lst;
  ASSERT_EQ(lstat(Path("link").c_str(), &lst), 0);
  EXPECT_TRUE(S_ISLNK(lst.st_mode));
}

// A save killed while it writes (by the file size limit's signal), as a power cut or a
// crash would stop it: its temporary file stays.
void KillSaveHalfWay(const String& path) {
  // The child alone is killed. It turns off core dumps and restores SIGXFSZ's default action, so
  // crossing 4096 bytes kills it mid-write; it reaches _exit(0) only if the save stayed under the
  // limit, and WIFSIGNALED then fails.
  pid_t pid = fork();
  if (pid == 0) {
    struct rlimit none = {0, 0}, small = {4096, 4096};
    setrlimit(RLIMIT_CORE, &none);
    setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    SaveFile(path, String(100000, 'n'));
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST_F(FileTest, AReadOnlyFileIsReplacedOnlyWhenAllowed) {
  String p = Path("locked.txt");
  ASSERT_TRUE(SaveFile(p, "kept"));
  EXPECT_FALSE(IsReadOnlyFile(p));
  ASSERT_EQ(chmod(p.c_str(), 0444), 0);
  EXPECT_TRUE(IsReadOnlyFile(p));
  int error = 0;
  // With default options a read-only target is refused with EACCES; kReplace writes it and keeps
  // its 0444 mode.
  EXPECT_FALSE(SaveFile(p, "new", {}, &error));
  EXPECT_EQ(error, EACCES);
  EXPECT_EQ(LoadFile(p), "kept");
  ASSERT_TRUE(SaveFile(p, "new", {ReadOnlyTarget::kReplace}));
  EXPECT_EQ(LoadFile(p), "new");
  struct stat st;
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_FALSE(IsReadOnlyFile(Path("missing")));
  ExpectOnly({"locked.txt"});
}

TEST_F(FileTest, FailuresSayWhy) {
  ASSERT_TRUE(SaveFile(Path("doc.txt"), "0123456789"));
  struct Case {
    const char* what;
    std::function<bool(int*)> run;
    int error;
  };
  // Each case must return false and set the given errno, e.g. a cap of 9 under the 10-byte doc.txt
  // gives EFBIG.
  const Case cases[] = {
      {"load a missing file", [&](int* e) { return LoadFile(Path("none"), INT_MAX, e).has_value(); }, ENOENT},
      {"load a folder", [&](int* e) { return LoadFile(dir_, INT_MAX, e).has_value(); }, EISDIR},
      {"load over the cap", [&](int* e) { return LoadFile(Path("doc.txt"), 9, e).has_value(); }, EFBIG},
      {"save into a missing folder", [&](int* e) { return SaveFile(Path("none/x"), "x", {}, e); }, ENOENT},
      {"save below a file", [&](int* e) { return SaveFile(Path("doc.txt/x"), "x", {}, e); }, ENOTDIR},
      {"save onto a folder", [&](int* e) { return SaveFile(dir_, "x", {}, e); }, EISDIR},
  };
  for (const Case& c : cases) {
    int error = 0;
    EXPECT_FALSE(c.run(&error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
  EXPECT_EQ(ErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(ErrorText(ENOSPC), "No space left on device");
}

// A folder that an ordinary user may enter, for the cases run with an ordinary user's rights,
// and a cache folder of theirs.
class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp creates each folder with mode 0700, so it is opened to 0777 for the ordinary user.
    for (String* folder : {&dir_, &cache_}) {
      String templ = AppendFileName(GetTempFolder(), "quibo-save-XXXXXX");
      ASSERT_TRUE(mkdtemp(templ.data()));
      *folder = templ;
      ASSERT_EQ(chmod(folder->c_str(), 0777), 0);
    }
    ASSERT_EQ(setenv("XDG_CACHE_HOME", cache_.c_str(), 1), 0);
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    // A case may leave dir_ at 0555, which would block deleting its entries.
    chmod(dir_.c_str(), 0777);
    DeleteFolderDeep(dir_);
    DeleteFolderDeep(cache_);
  }
  String dir_, cache_;
};

TEST_F(SharedFolderTest, AnUnreadableFileSaysPermissionDenied) {
  String p = AppendFileName(dir_, "secret.txt");
  ASSERT_TRUE(SaveFile(p, "x"));
  // Root made the file, and mode 0 then keeps the ordinary user from reading it.
  ASSERT_EQ(chmod(p.c_str(), 0), 0);
  EXPECT_EQ(AsOrdinaryUser([&] {
              int error = 0;
              return LoadFile(p, INT_MAX, &error) ? 0 : error;
            }),
            EACCES);
}

// When the folder refuses the temporary file, a writable file is written in place (its copy
// in the cache folder meanwhile); a name too long for the temporary name beside it gets a
// short one. Each case runs with an ordinary user's rights, on a file of that user.
TEST_F(SharedFolderTest, SavesWhereTheFolderOrTheNameLeavesNoRoomForTheUsualTemporaryFile) {
  struct Case {
    const char* what;
    std::size_t name_bytes; // 0: "doc.txt"
    mode_t folder_mode;
    const char* old; // nullptr: no file yet
    mode_t file_mode;
    int error;
    bool in_place; // the same file afterwards, not a new one renamed over it
  };
  // in_place is true only where the folder refuses the temporary file but the file itself is
  // writable.
  const Case cases[] = {
      {"writable folder", 0, 0777, "old text, longer than the new", 0666, 0, false},
      {"folder refuses, file shrinks", 0, 0555, "old text, longer than the new", 0666, 0, true},
      {"folder refuses, file grows", 0, 0555, "old", 0666, 0, true},
      {"folder refuses, no file", 0, 0555, nullptr, 0, EACCES, false},
      {"folder refuses, read-only file", 0, 0555, "old", 0444, EACCES, false},
      {"name of 244 bytes", 244, 0777, "old", 0666, 0, false},
      {"name of 255 bytes", 255, 0777, "old", 0666, 0, false},
      {"name of 255 bytes, new file", 255, 0777, nullptr, 0, 0, false},
      {"name of 255 bytes, folder refuses", 255, 0555, "old", 0666, 0, true},
  };
  const String data = "new text";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // E.g. name_bytes 255 gives 251 'n' plus ".txt", 255 bytes in all.
    String name = c.name_bytes ? String(c.name_bytes - 4, 'n') + ".txt" : String("doc.txt");
    String path = AppendFileName(dir_, name);
    // The folder is opened and emptied so each case starts alone with its own file.
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    for (const String& left : ListFolder(dir_))
      DeleteFile(AppendFileName(dir_, left));
    struct stat before = {};
    if (c.old) {
      ASSERT_TRUE(SaveFile(path, c.old));
      ASSERT_EQ(chmod(path.c_str(), c.file_mode), 0);
      // Under root the file goes to nobody so the ordinary user owns it; otherwise the current
      // user already does.
      if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), test::kNobody, test::kNobody), 0);
      }
      ASSERT_EQ(stat(path.c_str(), &before), 0);
    }
    // The folder mode is set only now, since 0555 would have blocked creating the old file.
    ASSERT_EQ(chmod(dir_.c_str(), c.folder_mode), 0);
    EXPECT_EQ(AsOrdinaryUser([&] {
                int error = 0;
                return SaveFile(path, data, {}, &error) ? 0 : error;
              }),
              c.error);
    std::optional<String> now = LoadFile(path);
    if (c.error == 0)
      EXPECT_EQ(now, data);
    else if (c.old)
      EXPECT_EQ(now, String(c.old));
    else
      EXPECT_FALSE(now);
    struct stat after = {};
    if (c.old && c.error == 0) {
      ASSERT_EQ(stat(path.c_str(), &after), 0);
      // Equal inodes mean the save wrote into the same file; a new inode means a new file was
      // renamed over it.
      EXPECT_EQ(after.st_ino == before.st_ino, c.in_place);
    }
    EXPECT_EQ(ListFolder(dir_), now ? Vector<String>{name} : Vector<String>{});
    // No copy of the file may stay behind, including the one kept in the cache folder.
    EXPECT_TRUE(LeftoverSaveCopies(path).empty());
  }
}

TEST_F(FileTest, TheNextSaveRemovesTheTemporaryFilesOfASaveKilledHalfWay) {
  const String long_name = String(250, 'd') + ".txt";
  // The names resemble doc.txt's temporary names but differ: another file's name, a shorter
  // suffix, no leading dot. The next save must leave all of them.
  Vector<String> others = {"other.txt", ".other.txt.tmp-a1B2c3", ".doc.txt.tmp-a1B2c", "doc.txt.tmp-a1B2c3"};
  for (const String& name : others)
    ASSERT_TRUE(SaveFile(Path(name.c_str()), "not a leftover of doc.txt"));
  for (const String& name : {String("doc.txt"), long_name}) {
    ASSERT_TRUE(SaveFile(Path(name.c_str()), "old"));
    KillSaveHalfWay(Path(name.c_str()));
    EXPECT_EQ(LoadFile(Path(name.c_str())), "old");
  }
  // One leftover from each of the two killed saves.
  ASSERT_EQ(ListFolder(dir_).size(), others.size() + 4); // with the two leftovers
  for (const String& name : {String("doc.txt"), long_name})
    ASSERT_TRUE(SaveFile(Path(name.c_str()), "new"));
  Vector<String> expected = others;
  expected.push_back("doc.txt");
  expected.push_back(long_name);
  std::sort(expected.begin(), expected.end());
  ExpectOnly(expected);
}

// Four threads each append 50 lines of 101 bytes. The file must hold 4 × 50 × 101 = 20200 bytes,
// and each 101-byte slice must be one letter repeated and a newline, so no two appends
// interleaved.
TEST_F(FileTest, AppendToLockedFileKeepsLinesWhole) {
  String p = Path("list.usp");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; i++)
        AppendToLockedFile(p, String(100, static_cast<char>('a' + t)) + "\n");
    });
  for (auto& th : threads)
    th.join();
  String all = *LoadFile(p);
  EXPECT_EQ(all.size(), 4u * 50 * 101);
  for (size_t at = 0; at < all.size(); at += 101)
    EXPECT_EQ(all.substr(at, 101), String(100, all[at]) + "\n");
  // Appending does not create a missing folder.
  EXPECT_FALSE(AppendToLockedFile(Path("missing/x"), "x"));
}

TEST_F(FileTest, FoldersAndSearch) {
  String deep = Path("a/b/c");
  EXPECT_TRUE(RealizeDirectory(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  ASSERT_TRUE(SaveFile(AppendFileName(deep, "en-us.udc"), "x"));
  EXPECT_EQ(FindFileInFolders("en-us.udc", {"", Path("none"), Path("a"), deep}),
            AppendFileName(deep, "en-us.udc"));
  EXPECT_EQ(FindFileInFolders("en-us.udc", {Path("a")}), "");
  EXPECT_EQ(ListFolder(Path("a")), Vector<String>{"b"});
  EXPECT_TRUE(DeleteFolderDeep(Path("a")));
  EXPECT_FALSE(DirectoryExists(Path("a")));
  // An empty path cannot be created.
  EXPECT_FALSE(RealizeDirectory(""));
}

// The extension runs from the last dot; a leading dot alone starts no extension; a trailing slash
// leaves an empty name.
TEST(FilePaths, PiecesOfAPath) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* title;
    const char* ext;
  } cases[] = {
      {"/a/b/c.txt", "/a/b", "c.txt", "c", ".txt"},
      {"c.tar.gz", "", "c.tar.gz", "c.tar", ".gz"},
      {"/a/.quibo.ini", "/a", ".quibo.ini", ".quibo", ".ini"},
      {"/a/.hidden", "/a", ".hidden", ".hidden", ""},
      {"/top", "/", "top", "top", ""},
      {"dir/", "dir", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetFileFolder(c.path), c.folder) << c.path;
    EXPECT_EQ(GetFileName(c.path), c.name) << c.path;
    EXPECT_EQ(GetFileTitle(c.path), c.title) << c.path;
    EXPECT_EQ(GetFileExt(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(AppendFileName("/a", "b"), "/a/b");
  // A trailing slash on the folder and a leading slash on the name give one separator.
  EXPECT_EQ(AppendFileName("/a/", "/b"), "/a/b");
  EXPECT_EQ(AppendFileName("", "b"), "b");
  EXPECT_TRUE(IsFullPath(GetFullPath("x")));
}

TEST(FileFolders, ExeTempAndPrivateTemp) {
  EXPECT_TRUE(FileExists(GetExeFilePath()));
  // The name is that of this test program's binary.
  EXPECT_EQ(GetFileName(GetExeFilePath()), "platform_core_tests");
  EXPECT_TRUE(DirectoryExists(GetExeFolder()));
  EXPECT_TRUE(DirectoryExists(GetTempFolder()));
  String priv = GetPrivateTempFolder();
  ASSERT_TRUE(DirectoryExists(priv));
  // Repeated calls return the same folder, which lies directly in the temp folder and is private
  // to its owner (mode 0700).
  EXPECT_EQ(GetPrivateTempFolder(), priv);
  EXPECT_EQ(GetFileFolder(priv), GetTempFolder());
  struct stat st;
  ASSERT_EQ(stat(priv.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
} // namespace quibo
