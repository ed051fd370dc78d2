// The safe save makes its temporary file in the target's own folder: a rename only
// replaces a file within one file system, so a temporary file anywhere else fails the
// save as soon as the target lives on another disk. The folder's inotify events show
// where the file was made and renamed, whatever file systems the test runs on.
#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quibo {
namespace {

struct FolderEvent {
  std::uint32_t mask;
  std::uint32_t cookie;
  std::string name;
};

// The create and rename events queued for the watched folder.
std::vector<FolderEvent> ReadEvents(int fd) {
  std::vector<FolderEvent> out;
  alignas(inotify_event) char buf[64 * 1024];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, 0) > 0) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0)
      break;
    for (char* at = buf; at < buf + n;) {
      auto* e = reinterpret_cast<inotify_event*>(at);
      out.push_back({e->mask, e->cookie, e->len ? std::string(e->name) : std::string()});
      at += sizeof(inotify_event) + e->len;
    }
  }
  return out;
}

TEST(FileSaveFolder, TheTemporaryFileIsMadeAndRenamedInTheTargetsFolder) {
  const String root = AppendFileName(QUIBO_TEST_OUT, "file_save_folder_test");
  const String target_dir = AppendFileName(root, "docs");
  const String other_dir = AppendFileName(root, "links");
  DeleteFolderDeep(root);
  ASSERT_TRUE(RealizeDirectory(target_dir));
  ASSERT_TRUE(RealizeDirectory(other_dir));
  const String target = AppendFileName(target_dir, "letter.rtf");
  const String link = AppendFileName(other_dir, "letter.rtf");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

  struct Case {
    const char* what;
    String path; // what the save is given
    bool exists; // the target is there before the save
  } cases[] = {
      {"a new file", target, false},
      {"a file replaced", target, true},
      {"a file saved through a link in another folder", link, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.exists) {
      ASSERT_TRUE(SaveFile(target, "old"));
    } else {
      DeleteFile(target);
    }
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_GE(inotify_add_watch(fd, target_dir.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO), 0);
    ASSERT_TRUE(SaveFile(c.path, "new content"));
    std::vector<FolderEvent> events = ReadEvents(fd);
    close(fd);
    EXPECT_EQ(LoadFile(target), "new content");

    // Made here under another name, then renamed here onto the target's name.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].mask, std::uint32_t(IN_CREATE));
    EXPECT_NE(events[0].name, "letter.rtf");
    EXPECT_EQ(events[1].mask, std::uint32_t(IN_MOVED_FROM));
    EXPECT_EQ(events[1].name, events[0].name);
    EXPECT_EQ(events[2].mask, std::uint32_t(IN_MOVED_TO));
    EXPECT_EQ(events[2].name, "letter.rtf");
    EXPECT_EQ(events[2].cookie, events[1].cookie);
  }
  DeleteFolderDeep(root);
}

} // namespace
} // namespace quibo
