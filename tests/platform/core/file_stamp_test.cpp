// The stamp by which the window tells that another program wrote a file it has open.
#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quibo {
namespace {

// Another program rewrites the file in place, to the same length, within the same second:
// only the nanoseconds of the modification time tell the change.
TEST(FileStamp, SeesAnInPlaceRewriteOfTheSameSizeWithinOneSecond) {
  const String dir = AppendFileName(QUIBO_TEST_OUT, "file_stamp_test");
  DeleteFolderDeep(dir);
  ASSERT_TRUE(RealizeDirectory(dir));
  const String path = AppendFileName(dir, "a.txt");
  ASSERT_TRUE(SaveFile(path, "first"));
  const timespec first[2] = {{1700000000, 100}, {1700000000, 100}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), first, 0), 0);
  const std::optional<FileStamp> before = GetFileStamp(path);
  ASSERT_TRUE(before);

  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "other", 5), 5);
  close(fd);
  const timespec second[2] = {{1700000000, 900}, {1700000000, 900}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), second, 0), 0);
  const std::optional<FileStamp> after = GetFileStamp(path);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->inode, before->inode);
  EXPECT_EQ(after->size, before->size);
  EXPECT_NE(*after, *before);
  DeleteFolderDeep(dir);
}

} // namespace
} // namespace quibo
