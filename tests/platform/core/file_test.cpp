#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quibo {
namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = AppendFileName(QUIBO_TEST_OUT, "file_test");
    DeleteFolderDeep(dir_);
    ASSERT_TRUE(RealizeDirectory(dir_));
  }
  void TearDown() override { DeleteFolderDeep(dir_); }
  String Path(const char* name) const { return AppendFileName(dir_, name); }
  // Nothing but the listed names is left in the folder (no temporary files).
  void ExpectOnly(const Vector<String>& names) const { EXPECT_EQ(ListFolder(dir_), names); }

  String dir_;
};

TEST_F(FileTest, SaveReplacesAndLoadReadsBack) {
  String p = Path("a.txt");
  ASSERT_TRUE(SaveFile(p, "first"));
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
  EXPECT_TRUE(LoadFile(p, 1000).has_value());
  EXPECT_FALSE(LoadFile(p, 999).has_value());
}

TEST_F(FileTest, FailedSaveLeavesTheOldFileIntact) {
  String p = Path("doc.txt");
  ASSERT_TRUE(SaveFile(p, "old content"));

  // The disk fills up in the middle of writing (a file size limit applies to root too).
  struct rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = SaveFile(p, String(100000, 'n'));
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(LoadFile(p), "old content");
  ExpectOnly({"doc.txt"});

  // A folder where the file should be, and a file where its folder should be.
  ASSERT_TRUE(RealizeDirectory(Path("folder")));
  EXPECT_FALSE(SaveFile(Path("folder"), "x"));
  EXPECT_TRUE(DirectoryExists(Path("folder")));
  EXPECT_FALSE(SaveFile(Path("doc.txt/inner"), "x"));
  EXPECT_EQ(LoadFile(p), "old content");
  ExpectOnly({"doc.txt", "folder"});

  if (geteuid() != 0) { // permissions do not stop root
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    EXPECT_FALSE(SaveFile(p, "new"));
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
  ASSERT_EQ(symlink("script", Path("link").c_str()), 0);
  ASSERT_TRUE(SaveFile(Path("link"), "through the link"));
  EXPECT_EQ(LoadFile(p), "through the link");
  struct stat lst;
  ASSERT_EQ(lstat(Path("link").c_str(), &lst), 0);
  EXPECT_TRUE(S_ISLNK(lst.st_mode));
}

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
  EXPECT_FALSE(RealizeDirectory(""));
}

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
  EXPECT_EQ(AppendFileName("/a/", "/b"), "/a/b");
  EXPECT_EQ(AppendFileName("", "b"), "b");
  EXPECT_TRUE(IsFullPath(GetFullPath("x")));
}

TEST(FileFolders, ExeTempAndPrivateTemp) {
  EXPECT_TRUE(FileExists(GetExeFilePath()));
  EXPECT_EQ(GetFileName(GetExeFilePath()), "platform_core_tests");
  EXPECT_TRUE(DirectoryExists(GetExeFolder()));
  EXPECT_TRUE(DirectoryExists(GetTempFolder()));
  String priv = GetPrivateTempFolder();
  ASSERT_TRUE(DirectoryExists(priv));
  EXPECT_EQ(GetPrivateTempFolder(), priv);
  EXPECT_EQ(GetFileFolder(priv), GetTempFolder());
  struct stat st;
  ASSERT_EQ(stat(priv.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
} // namespace quibo
