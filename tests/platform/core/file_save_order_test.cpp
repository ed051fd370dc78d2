// The order of the calls that make a save safe, seen by putting this binary's own fsync and
// renameat in front of the C library's: the new content reaches the disk before its name
// replaces the old file, and the folder's entry after that; in place, the copy of the old
// bytes before the file.
#include "platform/core/file.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The calls seen while a test records, as "fsync PATH" and "rename FROM TO".
std::vector<std::string>* recorded = nullptr;

std::string PathOf(int fd) {
  char link[64], buf[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, std::size_t(n)) : "?";
}

} // namespace

extern "C" int fsync(int fd) {
  static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  if (recorded)
    recorded->push_back("fsync " + PathOf(fd));
  return real(fd);
}

extern "C" int renameat(int from_dir, const char* from, int to_dir, const char* to) noexcept {
  static auto real =
      reinterpret_cast<int (*)(int, const char*, int, const char*)>(dlsym(RTLD_NEXT, "renameat"));
  if (recorded)
    recorded->push_back("rename " + PathOf(from_dir) + "/" + from + " " + PathOf(to_dir) + "/" + to);
  return real(from_dir, from, to_dir, to);
}

namespace quibo {
namespace {

class FileSaveOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/quibo-order-XXXXXX";
    ASSERT_TRUE(mkdtemp(templ));
    // The names as /proc gives them back.
    char* real = realpath(templ, nullptr);
    dir_ = real;
    std::free(real);
  }
  void TearDown() override {
    recorded = nullptr;
    DeleteFolderDeep(dir_);
  }
  std::vector<std::string> Save(const String& path, const String& data) {
    std::vector<std::string> calls;
    recorded = &calls;
    bool ok = SaveFile(path, data);
    recorded = nullptr;
    EXPECT_TRUE(ok);
    return calls;
  }
  String dir_;
};

TEST_F(FileSaveOrder, TheTemporaryFileIsSyncedBeforeItsRenameAndTheFolderAfter) {
  const String path = AppendFileName(dir_, "doc.qtf");
  for (const char* old : {(const char*)nullptr, "old content"}) {
    SCOPED_TRACE(old ? "over an old file" : "a new file");
    if (old) {
      ASSERT_TRUE(SaveFile(path, old));
    }
    std::vector<std::string> calls = Save(path, "new content");
    ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
    const std::string temp = calls[0].substr(6);
    EXPECT_EQ(calls[0].substr(0, 6), "fsync ");
    EXPECT_EQ(GetFileFolder(temp), dir_);
    EXPECT_NE(temp, path);
    EXPECT_EQ(calls[1], "rename " + temp + " " + path);
    EXPECT_EQ(calls[2], "fsync " + dir_);
    EXPECT_EQ(LoadFile(path), "new content");
  }
}

// A file written in place (it has a second link): the copy of its old bytes reaches the disk,
// with its name in the folder, before the file is written and flushed.
TEST_F(FileSaveOrder, AnInPlaceSaveSyncsTheCopyAndItsFolderBeforeTheFile) {
  const String path = AppendFileName(dir_, "doc.qtf");
  ASSERT_TRUE(SaveFile(path, "old content"));
  ASSERT_EQ(link(path.c_str(), AppendFileName(dir_, "other.qtf").c_str()), 0);
  std::vector<std::string> calls = Save(path, "new content");
  ASSERT_EQ(calls.size(), 3u) << ::testing::PrintToString(calls);
  EXPECT_EQ(calls[0].rfind("fsync " + dir_ + "/.doc.qtf.", 0), 0u) << calls[0];
  EXPECT_EQ(calls[1], "fsync " + dir_);
  EXPECT_EQ(calls[2], "fsync " + path);
  EXPECT_EQ(LoadFile(AppendFileName(dir_, "other.qtf")), "new content");
  EXPECT_EQ(ListFolder(dir_), (Vector<String>{"doc.qtf", "other.qtf"}));
}

} // namespace
} // namespace quibo
