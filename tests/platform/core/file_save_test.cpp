// A save keeps the file as the system knows it: each case sets up files on a real folder
// (links, owners, groups, ACLs, attributes, long paths, folders that take no new file),
// saves, and compares what the system says of the file before and after.
#include "platform/core/file.h"
#include "platform/core/file_metadata.h"

#include "tests/platform/core/as_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace quibo {
namespace {

using test::AsUser;
using test::kNobody;

constexpr uid_t kDaemon = 1;
constexpr gid_t kUsers = 100;

// What the system says of a file, its bytes included.
struct Snapshot {
  String bytes;
  ino_t inode = 0;
  nlink_t links = 0;
  uid_t owner = 0;
  gid_t group = 0;
  mode_t mode = 0;
  Vector<std::pair<String, String>> attributes; // the system's own labels left out
};

// The labels a security module or the integrity measurement gives each file itself.
bool IsSystemLabel(const String& name) {
  return name == "security.selinux" || name == "security.apparmor" || name.starts_with("security.SMACK64") ||
         name == "security.ima" || name == "security.evm";
}

std::optional<Snapshot> Snap(const String& path) {
  struct stat st;
  std::optional<String> bytes = LoadFile(path);
  if (!bytes || stat(path.c_str(), &st) != 0)
    return std::nullopt;
  Snapshot s{*bytes, st.st_ino, st.st_nlink, st.st_uid, st.st_gid, st.st_mode & 07777, {}};
  char names[4096];
  ssize_t n = listxattr(path.c_str(), names, sizeof names);
  for (ssize_t at = 0; at < n; at += ssize_t(std::strlen(names + at)) + 1) {
    String name = names + at;
    if (IsSystemLabel(name))
      continue;
    char value[4096];
    ssize_t size = getxattr(path.c_str(), name.c_str(), value, sizeof value);
    s.attributes.emplace_back(name, size >= 0 ? String(value, size_t(size)) : String("?"));
  }
  std::sort(s.attributes.begin(), s.attributes.end());
  return s;
}

// An access ACL as the kernel keeps it: a version word, then (tag, permissions, id) entries.
String AclValue(std::initializer_list<std::tuple<uint16_t, uint16_t, uint32_t>> entries) {
  String v("\x02\0\0\0", 4);
  for (auto [tag, perm, id] : entries) {
    for (unsigned b = 0; b < 2; ++b)
      v += char(tag >> (8 * b) & 0xff);
    for (unsigned b = 0; b < 2; ++b)
      v += char(perm >> (8 * b) & 0xff);
    for (unsigned b = 0; b < 4; ++b)
      v += char(id >> (8 * b) & 0xff);
  }
  return v;
}
// u::rw-, u:daemon:r--, g::---, m::r--, o::---: the mode shows 0640, the mask as the group's.
const String kAclWithMask =
    AclValue({{0x01, 6, ~0u}, {0x02, 4, kDaemon}, {0x04, 0, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}});

// Every name under the folder, as paths relative to it.
Vector<String> AllNames(const String& folder, const String& prefix = String()) {
  Vector<String> out;
  for (const String& name : ListFolder(folder)) {
    String full = AppendFileName(folder, name), rel = prefix + name;
    out.push_back(rel);
    struct stat st;
    if (lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      for (const String& inner : AllNames(full, rel + "/"))
        out.push_back(inner);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Makes nested folders under base so that base/<folders>/name is `length` bytes long; empty
// when it cannot.
String PathOfLength(const String& base, const String& name, size_t length) {
  String path = base;
  for (;;) {
    size_t used = path.size() + 1 + name.size();
    if (used >= length)
      return used == length ? AppendFileName(path, name) : String();
    size_t room = length - used - 1; // the next folder's name, its "/" counted
    size_t piece = room <= 200 ? room : room - 200 < 3 ? 190 : 200;
    path = AppendFileName(path, String(piece, 'f'));
    if (piece == 0 || mkdir(path.c_str(), 0777) != 0)
      return String();
  }
}

// A file of these bytes and this mode, written without the code under test.
bool MakeFile(const String& path, std::string_view bytes, mode_t mode) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  return close(fd) == 0 && ok && chmod(path.c_str(), mode) == 0;
}

// The error a save in a child process reports through its exit status.
int ExitCode(int error) {
  return error == kErrorNoSaveCopy ? 254 : error == kErrorOtherUsersFile ? 253 : error;
}

// The copies of the file at path that a save left, as any user sees them: the names of the
// copy form beside it and in the cache folder.
Vector<String> CopyFilesOf(const String& path, const String& cache) {
  Vector<String> found;
  const String prefix = "." + GetFileName(path) + ".copy-", copies = cache + "/quibo/save-copies";
  for (const String& name : ListFolder(GetFileFolder(path)))
    if (name.starts_with(prefix))
      found.push_back(AppendFileName(GetFileFolder(path), name));
  for (const String& name : ListFolder(copies))
    if (name.starts_with(GetFileName(path) + ".") && name.find(".copy-") != String::npos)
      found.push_back(AppendFileName(copies, name));
  return found;
}

// Runs fn in a child process of this user and returns its result (0..255).
int InChild(const std::function<int()>& fn) {
  pid_t pid = fork();
  if (pid == 0)
    _exit(fn());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes the folders base/names[0]/names[1]... and gives each of them to owner with mode.
void MakeFoldersOf(const String& base, std::initializer_list<const char*> names, uid_t owner, mode_t mode) {
  String path = base;
  for (const char* name : names) {
    path = AppendFileName(path, name);
    mkdir(path.c_str(), mode);
    chown(path.c_str(), owner, owner);
    chmod(path.c_str(), mode);
  }
}

class FileSaveKeeps : public ::testing::Test {
 protected:
  void SetUp() override {
    String templ = AppendFileName(GetTempFolder(), "quibo-keeps-XXXXXX");
    ASSERT_TRUE(mkdtemp(templ.data()));
    dir_ = templ;
    ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
    cache_ = AppendFileName(dir_, "cache");
    ASSERT_EQ(mkdir(cache_.c_str(), 0777), 0);
    ASSERT_EQ(chmod(cache_.c_str(), 0777), 0);
    ASSERT_EQ(setenv("XDG_CACHE_HOME", cache_.c_str(), 1), 0);
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    for (const String& name : AllNames(dir_))
      chmod(AppendFileName(dir_, name).c_str(), 0777);
    DeleteFolderDeep(dir_);
  }
  String dir_, cache_;
};

// Who saves: this process, or an ordinary user (nobody) who is a member of the group users.
enum class Saver { kThisProcess, kMemberOfUsers };

TEST_F(FileSaveKeeps, WhatTheSystemKnowsOfTheFile) {
  const bool root = geteuid() == 0;
  String probe = AppendFileName(dir_, "probe");
  ASSERT_TRUE(MakeFile(probe, "x", 0644));
  const bool takes_acl =
      setxattr(probe.c_str(), "system.posix_acl_access", kAclWithMask.data(), kAclWithMask.size(), 0) == 0;
  const bool takes_user_attrs = setxattr(probe.c_str(), "user.note", "x", 1, 0) == 0;
  ASSERT_TRUE(DeleteFile(probe));

  struct Case {
    const char* what;
    // Makes the files in the case's folder; answers the path to save, or a reason to skip.
    std::function<String(const String& folder, String* skip)> setup;
    Saver saver;
    SaveOptions options;
    int error;           // 0, an errno value, kErrorNoSaveCopy or kErrorOtherUsersFile
    bool in_place;       // the same inode afterwards
    const char* written; // the file the save writes, under the case's folder (nullptr: the path)
    const char* also;    // another name that reads the new bytes afterwards (a hard link)
    const char* cache;   // the user's cache folder, under the test's folder (nullptr: "cache")
    // A file the save makes: its mode, which is also what the kernel gives a file created
    // there with mode 0666 (its ACL too).
    mode_t new_mode = 0;
    mode_t umask = 022;
    // The file size limit of the saver: the disk stops the save half-way; the file holds the
    // new bytes up to the limit, and one copy of the old bytes stays, which the user is told of.
    rlim_t size_limit = 0;
  };
  auto file = MakeFile;
  // A file of nobody's in a folder that takes no new file: written in place, its copy in the
  // cache folder.
  auto nobodys_file_in_a_closed_folder = [&](const String& f, String* skip) {
    if (!root)
      *skip = "the test cannot act as another user";
    file(f + "/a.rtf", "old", 0644);
    chown((f + "/a.rtf").c_str(), kNobody, kNobody);
    chmod(f.c_str(), 0555);
    return f + "/a.rtf";
  };
  const Case cases[] = {
      {"hard link",
       [&](const String& f, String*) {
         file(f + "/a.rtf", "old", 0644);
         link((f + "/a.rtf").c_str(), (f + "/b.rtf").c_str());
         return f + "/a.rtf";
       },
       Saver::kThisProcess,
       {},
       0,
       true,
       nullptr,
       "b.rtf",
       nullptr},
      {"group of the file (root:daemon 640)",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "only root may give a file to a group it is not in";
         file(f + "/a.rtf", "old", 0640);
         chown((f + "/a.rtf").c_str(), 0, kDaemon);
         return f + "/a.rtf";
       },
       Saver::kThisProcess,
       {},
       0,
       false,
       nullptr,
       nullptr,
       nullptr},
      {"owner of the file (daemon:users 664)",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "only root may give a file to another owner";
         file(f + "/a.rtf", "old", 0664);
         chown((f + "/a.rtf").c_str(), kDaemon, kUsers);
         return f + "/a.rtf";
       },
       Saver::kThisProcess,
       {},
       0,
       false,
       nullptr,
       nullptr,
       nullptr},
      {"owner the saver cannot give: a member of the group saves daemon:users 664",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "the test cannot act as another user";
         file(f + "/a.rtf", "old", 0664);
         chown((f + "/a.rtf").c_str(), kDaemon, kUsers);
         return f + "/a.rtf";
       },
       Saver::kMemberOfUsers,
       {},
       0,
       true,
       nullptr,
       nullptr,
       nullptr},
      {"ACL with a mask (600 + u:daemon:r)",
       [&](const String& f, String* skip) {
         if (!takes_acl)
           *skip = "the file system takes no ACL";
         file(f + "/a.rtf", "old", 0600);
         setxattr((f + "/a.rtf").c_str(), "system.posix_acl_access", kAclWithMask.data(), kAclWithMask.size(),
                  0);
         return f + "/a.rtf";
       },
       Saver::kThisProcess,
       {},
       0,
       false,
       nullptr,
       nullptr,
       nullptr},
      {"folder's default ACL, which the file does not have",
       [&](const String& f, String* skip) {
         if (!takes_acl)
           *skip = "the file system takes no ACL";
         file(f + "/a.rtf", "old", 0644);
         const String acl =
             AclValue({{0x01, 7, ~0u}, {0x02, 6, kDaemon}, {0x04, 5, ~0u}, {0x10, 7, ~0u}, {0x20, 5, ~0u}});
         setxattr(f.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0);
         return f + "/a.rtf";
       },
       Saver::kThisProcess,
       {},
       0,
       false,
       nullptr,
       nullptr,
       nullptr},
      {"user. attribute",
       [&](const String& f, String* skip) {
         if (!takes_user_attrs)
           *skip = "the file system takes no user. attributes";
         file(f + "/a.rtf", "old", 0644);
         setxattr((f + "/a.rtf").c_str(), "user.note", "keep me", 7, 0);
         return f + "/a.rtf";
       },
       Saver::kThisProcess,
       {},
       0,
       false,
       nullptr,
       nullptr,
       nullptr},
      {"dangling link: written through to its target's name",
       [&](const String& f, String*) {
         symlink("target.rtf", (f + "/link.rtf").c_str());
         return f + "/link.rtf";
       },
       Saver::kThisProcess,
       {},
       0,
       false,
       "target.rtf",
       nullptr,
       nullptr,
       0644},
      {"link of another user in a sticky folder everyone may write: not followed",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "only root may make a link of another user";
         file(f + "/victim.txt", "old", 0600);
         mkdir((f + "/shared").c_str(), 01777);
         chmod((f + "/shared").c_str(), 01777);
         symlink("../victim.txt", (f + "/shared/a.rtf").c_str());
         lchown((f + "/shared/a.rtf").c_str(), kDaemon, kDaemon);
         return f + "/shared/a.rtf";
       },
       Saver::kThisProcess,
       {},
       kErrorOtherUsersFile,
       true,
       "victim.txt",
       nullptr,
       nullptr},
      {"link of the folder's owner in a sticky folder everyone may write: followed",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "only root may make a link of another user";
         file(f + "/victim.txt", "old", 0600);
         mkdir((f + "/shared").c_str(), 01777);
         chmod((f + "/shared").c_str(), 01777);
         chown((f + "/shared").c_str(), kDaemon, kDaemon);
         symlink("../victim.txt", (f + "/shared/a.rtf").c_str());
         lchown((f + "/shared/a.rtf").c_str(), kDaemon, kDaemon);
         return f + "/shared/a.rtf";
       },
       Saver::kThisProcess,
       {},
       0,
       false,
       "victim.txt",
       nullptr,
       nullptr},
      {"path of 4085 bytes",
       [&](const String& f, String* skip) {
         String path = PathOfLength(f, "a.rtf", 4085);
         if (path.empty() || !file(path, "old", 0644))
           *skip = "the file system refuses the nested folders";
         return path;
       },
       Saver::kThisProcess,
       {},
       0,
       false,
       nullptr,
       nullptr,
       nullptr},
      {"folder that takes no new file: a copy in the cache folder meanwhile",
       nobodys_file_in_a_closed_folder,
       Saver::kMemberOfUsers,
       {},
       0,
       true,
       nullptr,
       nullptr,
       nullptr},
      {"folder that takes no new file and no cache folder: refused",
       nobodys_file_in_a_closed_folder,
       Saver::kMemberOfUsers,
       {},
       kErrorNoSaveCopy,
       true,
       nullptr,
       nullptr,
       "probe/cache"},
      {"folder that takes no new file and no cache folder: written after a yes",
       nobodys_file_in_a_closed_folder,
       Saver::kMemberOfUsers,
       {.in_place_without_copy = true},
       0,
       true,
       nullptr,
       nullptr,
       "probe/cache"},
      {"cache folder of another user: not used",
       [&](const String& f, String* skip) {
         MakeFoldersOf(dir_, {"others-cache", "quibo", "save-copies"}, kDaemon, 0777);
         return nobodys_file_in_a_closed_folder(f, skip);
       },
       Saver::kMemberOfUsers,
       {},
       kErrorNoSaveCopy,
       true,
       nullptr,
       nullptr,
       "others-cache"},
      {"cache folder that is a link, even to a folder of the saver's own: not followed",
       [&](const String& f, String* skip) {
         MakeFoldersOf(dir_, {"linked-cache", "quibo"}, kNobody, 0700);
         MakeFoldersOf(dir_, {"elsewhere"}, kNobody, 0700);
         symlink("../../elsewhere", (dir_ + "/linked-cache/quibo/save-copies").c_str());
         lchown((dir_ + "/linked-cache/quibo/save-copies").c_str(), kNobody, kNobody);
         return nobodys_file_in_a_closed_folder(f, skip);
       },
       Saver::kMemberOfUsers,
       {},
       kErrorNoSaveCopy,
       true,
       nullptr,
       nullptr,
       "linked-cache"},
      {"own cache folder that others may enter: not used",
       [&](const String& f, String* skip) {
         MakeFoldersOf(dir_, {"open-cache", "quibo", "save-copies"}, kNobody, 0755);
         return nobodys_file_in_a_closed_folder(f, skip);
       },
       Saver::kMemberOfUsers,
       {},
       kErrorNoSaveCopy,
       true,
       nullptr,
       nullptr,
       "open-cache"},
      {"file another user put in a sticky folder everyone may write: refused",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "the test cannot act as another user";
         MakeFoldersOf(f, {"shared"}, 0, 01777);
         file(f + "/shared/a.rtf", "his", 0666);
         chown((f + "/shared/a.rtf").c_str(), kDaemon, kDaemon);
         return f + "/shared/a.rtf";
       },
       Saver::kMemberOfUsers,
       {},
       kErrorOtherUsersFile,
       true,
       nullptr,
       nullptr,
       nullptr},
      {"hard link another user put in a sticky folder everyone may write: refused",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "the test cannot act as another user";
         MakeFoldersOf(f, {"shared"}, 0, 01777);
         file(f + "/his.txt", "his", 0666);
         chown((f + "/his.txt").c_str(), kDaemon, kDaemon);
         link((f + "/his.txt").c_str(), (f + "/shared/a.rtf").c_str());
         return f + "/shared/a.rtf";
       },
       Saver::kMemberOfUsers,
       {},
       kErrorOtherUsersFile,
       true,
       nullptr,
       nullptr,
       nullptr},
      {"file of the folder's owner in a sticky folder everyone may write: written",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "the test cannot act as another user";
         MakeFoldersOf(f, {"shared"}, kDaemon, 01777);
         file(f + "/shared/a.rtf", "his", 0666);
         chown((f + "/shared/a.rtf").c_str(), kDaemon, kDaemon);
         return f + "/shared/a.rtf";
       },
       Saver::kMemberOfUsers,
       {},
       0,
       true,
       nullptr,
       nullptr,
       nullptr},
      {"copies another user made or linked under the copy name: neither named nor removed",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "only root may make a file of another user";
         file(f + "/a.rtf", "old", 0644);
         file(f + "/.a.rtf.copy-a1B2c3", "planted", 0644);
         chown((f + "/.a.rtf.copy-a1B2c3").c_str(), kDaemon, kDaemon);
         file(f + "/.a.rtf.copy-d4E5f6", "linked", 0644);
         link((f + "/.a.rtf.copy-d4E5f6").c_str(), (f + "/elsewhere").c_str());
         return f + "/a.rtf";
       },
       Saver::kThisProcess,
       {},
       0,
       false,
       nullptr,
       nullptr,
       nullptr},
      {"another user's temporary beside the file: left alone",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "the test cannot act as another user";
         file(f + "/a.rtf", "old", 0666);
         chown((f + "/a.rtf").c_str(), kDaemon, kDaemon);
         file(f + "/.a.rtf.tmp-a1B2c3", "his save going on", 0600);
         chown((f + "/.a.rtf.tmp-a1B2c3").c_str(), kDaemon, kDaemon);
         return f + "/a.rtf";
       },
       Saver::kMemberOfUsers,
       {},
       0,
       true,
       nullptr,
       nullptr,
       nullptr},
      {"security. attribute only root may set: kept by writing in place",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "only root may set a security. attribute";
         file(f + "/a.rtf", "old", 0644);
         chown((f + "/a.rtf").c_str(), kNobody, kNobody);
         if (setxattr((f + "/a.rtf").c_str(), "security.quibo-test", "root's", 6, 0) != 0)
           *skip = "the file system takes no security. attribute of this name";
         return f + "/a.rtf";
       },
       Saver::kMemberOfUsers,
       {},
       0,
       true,
       nullptr,
       nullptr,
       nullptr},
      {"read-only file of the saver with a second link, after a yes: his write bit lent",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "the test cannot act as another user";
         file(f + "/a.rtf", "old", 0444);
         chown((f + "/a.rtf").c_str(), kNobody, kNobody);
         link((f + "/a.rtf").c_str(), (f + "/b.rtf").c_str());
         return f + "/a.rtf";
       },
       Saver::kMemberOfUsers,
       {.read_only = ReadOnlyTarget::kReplace},
       0,
       true,
       nullptr,
       "b.rtf",
       nullptr},
      {"read-only file of the saver in a group he is not in, after a yes: his write bit lent",
       [&](const String& f, String* skip) {
         if (!root)
           *skip = "the test cannot act as another user";
         file(f + "/a.rtf", "old", 0444);
         chown((f + "/a.rtf").c_str(), kNobody, kDaemon);
         return f + "/a.rtf";
       },
       Saver::kMemberOfUsers,
       {.read_only = ReadOnlyTarget::kReplace},
       0,
       true,
       nullptr,
       nullptr,
       nullptr},
      {"in-place save the disk stops half-way: the copy of the old bytes stays",
       [&](const String& f, String*) {
         file(f + "/a.rtf", "old", 0644);
         link((f + "/a.rtf").c_str(), (f + "/b.rtf").c_str());
         return f + "/a.rtf";
       },
       Saver::kThisProcess,
       {},
       EFBIG,
       true,
       nullptr,
       nullptr,
       nullptr,
       0,
       022,
       4},
  };
  // A file the save makes, under each umask and under the folder's default ACL.
  struct NewFile {
    const char* what;
    mode_t umask;
    String default_acl; // of the folder; empty for none
    mode_t mode;
  };
  const NewFile new_files[] = {
      {"umask 022", 022, "", 0644},
      {"umask 077", 077, "", 0600},
      {"umask 002", 002, "", 0664},
      {"umask 027", 027, "", 0640},
      // u::rwx, u:daemon:rwx, g::rwx, m::rwx, o::---: others shut out, the named user keeps
      // write.
      {"folder's default ACL shuts others out", 022,
       AclValue({{0x01, 7, ~0u}, {0x02, 7, kDaemon}, {0x04, 7, ~0u}, {0x10, 7, ~0u}, {0x20, 0, ~0u}}), 0660},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (const NewFile& n : new_files)
    all.push_back({n.what,
                   [&, acl = n.default_acl](const String& f, String* skip) {
                     if (!acl.empty() && (!takes_acl || setxattr(f.c_str(), "system.posix_acl_default",
                                                                 acl.data(), acl.size(), 0) != 0))
                       *skip = "the file system takes no ACL";
                     return f + "/new.rtf";
                   },
                   Saver::kThisProcess,
                   {},
                   0,
                   false,
                   nullptr,
                   nullptr,
                   nullptr,
                   n.mode,
                   n.umask});
  // A cache folder that cannot be made: below a file.
  ASSERT_TRUE(MakeFile(probe, "a file, not a folder", 0644));
  const String data = "new text";
  int row = 0;
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    const String folder = AppendFileName(dir_, std::to_string(row++));
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    String skip;
    const String path = c.setup(folder, &skip);
    if (!skip.empty()) {
      std::cout << "[ SKIPPED  ] " << c.what << ": " << skip << "\n";
      continue;
    }
    const String written = c.written ? AppendFileName(folder, c.written) : path;
    const std::optional<Snapshot> before = Snap(written);
    struct stat link_before = {}, link_after;
    const bool named = lstat(path.c_str(), &link_before) == 0; // a file or a link
    const Vector<String> names_before = AllNames(dir_);
    const String cache = AppendFileName(dir_, c.cache ? c.cache : "cache");
    ASSERT_EQ(setenv("XDG_CACHE_HOME", cache.c_str(), 1), 0);

    // The saver, in a child process with the case's umask and file size limit.
    auto as_saver = [&](const std::function<int()>& fn) {
      auto with_limits = [&] {
        umask(c.umask);
        if (c.size_limit) {
          std::signal(SIGXFSZ, SIG_IGN);
          struct rlimit limit;
          getrlimit(RLIMIT_FSIZE, &limit);
          limit.rlim_cur = c.size_limit;
          if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 255;
        }
        return fn();
      };
      return c.saver == Saver::kThisProcess ? InChild(with_limits)
                                            : AsUser(kNobody, kNobody, {kUsers}, with_limits);
    };
    const int result = as_saver([&] {
      int error = 0;
      return SaveFile(path, data, c.options, &error) ? 0 : ExitCode(error);
    });
    EXPECT_EQ(result, ExitCode(c.error));
    // The copies the saver is told of: none once a save ended, one when it was stopped.
    EXPECT_EQ(as_saver([&] { return int(LeftoverSaveCopies(path).size()); }), c.size_limit ? 1 : 0);

    const std::optional<Snapshot> after = Snap(written);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->bytes, c.size_limit   ? data.substr(0, c.size_limit)
                            : c.error == 0 ? data
                                           : before->bytes);
    if (before) {
      EXPECT_EQ(after->inode == before->inode, c.in_place || c.error != 0);
      EXPECT_EQ(after->links, before->links);
      EXPECT_EQ(after->owner, before->owner);
      EXPECT_EQ(after->group, before->group);
      EXPECT_EQ(after->mode, before->mode) << std::oct << after->mode << " for " << before->mode;
      EXPECT_EQ(after->attributes, before->attributes);
    }
    if (c.also) {
      EXPECT_EQ(LoadFile(AppendFileName(folder, c.also)), data);
    }
    if (!before) {
      // What the kernel gives a file created there with mode 0666.
      const String reference = AppendFileName(folder, "reference");
      ASSERT_EQ(as_saver([&] {
                  int fd = open(reference.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                  return fd >= 0 && close(fd) == 0 ? 0 : 1;
                }),
                0);
      const std::optional<Snapshot> made = Snap(reference);
      ASSERT_TRUE(made && DeleteFile(reference));
      EXPECT_EQ(after->mode, c.new_mode) << std::oct << after->mode;
      EXPECT_EQ(after->mode, made->mode) << std::oct << after->mode << " for " << made->mode;
      EXPECT_EQ(after->attributes, made->attributes);
    }
    // A link stays a link; no temporary file or copy is left anywhere.
    ASSERT_EQ(lstat(path.c_str(), &link_after), 0);
    EXPECT_EQ(S_ISLNK(link_after.st_mode), named && S_ISLNK(link_before.st_mode));
    Vector<String> names_expected = names_before;
    String written_name = written.substr(dir_.size() + 1);
    if (!before &&
        std::find(names_expected.begin(), names_expected.end(), written_name) == names_expected.end())
      names_expected.push_back(written_name);
    std::sort(names_expected.begin(), names_expected.end());
    Vector<String> names_after = AllNames(dir_);
    // The cache folder's own folders may have been made.
    std::erase_if(names_after, [&](const String& n) {
      return (n == "cache/quibo" || n == "cache/quibo/save-copies") &&
             std::find(names_before.begin(), names_before.end(), n) == names_before.end();
    });
    if (c.size_limit) {
      // The one copy that stays holds the old bytes whole.
      Vector<String> left;
      for (const String& n : names_after)
        if (std::find(names_before.begin(), names_before.end(), n) == names_before.end())
          left.push_back(n);
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(LoadFile(AppendFileName(dir_, left[0])), before->bytes);
      std::erase(names_after, left[0]);
    }
    EXPECT_EQ(names_after, names_expected);
  }
}

// A save killed at random moments of the in-place road (a hard link, whose copy goes beside
// the file; a folder that takes no new file, whose copy goes to the cache folder): the file
// is whole, old or new, or a copy of the old one is whole.
TEST_F(FileSaveKeeps, AnInPlaceSaveKilledAnywhereLeavesTheFileOrItsCopyWhole) {
  if (geteuid() != 0)
    GTEST_SKIP() << "the folder that takes no new file needs another user";
  const String old_bytes(256 << 10, 'o'), new_bytes(16 << 20, 'n');
  struct Road {
    const char* what;
    bool read_only_folder;
  } roads[] = {{"hard link", false}, {"folder that takes no new file", true}};
  std::mt19937 random(20261215);
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    const String folder = AppendFileName(dir_, road.read_only_folder ? "ro" : "linked");
    const String path = AppendFileName(folder, "doc.txt");
    ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
    auto reset = [&] {
      chmod(folder.c_str(), 0777);
      for (const String& name : ListFolder(folder))
        DeleteFile(AppendFileName(folder, name));
      for (const String& copy : CopyFilesOf(path, cache_))
        DeleteFile(copy);
      ASSERT_TRUE(SaveFile(path, old_bytes));
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
      if (road.read_only_folder)
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
      else
        ASSERT_EQ(link(path.c_str(), (folder + "/other.txt").c_str()), 0);
    };
    // How long a whole save takes here, to spread the kills over it.
    auto start_save = [&] {
      pid_t pid = fork();
      if (pid == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0)
          _exit(2);
        _exit(SaveFile(path, new_bytes) ? 0 : 1);
      }
      return pid;
    };
    reset();
    auto t0 = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(start_save(), &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto whole = std::chrono::steady_clock::now() - t0;
    ASSERT_EQ(LoadFile(path), new_bytes);

    int cut_files = 0;
    for (int round = 0; round < 24; ++round) {
      reset();
      const long long whole_us = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();
      pid_t pid = start_save();
      // Every other round from the moment the copy stands, when the file is being written.
      bool ended = false;
      if (round % 2 == 1)
        while (CopyFilesOf(path, cache_).empty() && !(ended = waitpid(pid, &status, WNOHANG) == pid))
          std::this_thread::yield();
      std::uniform_int_distribution<long long> at(0, round % 2 == 1 ? whole_us / 4 : whole_us);
      std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
      if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
      std::optional<String> now = LoadFile(path);
      ASSERT_TRUE(now);
      const Vector<String> copies = CopyFilesOf(path, cache_);
      for (const String& copy : copies)
        EXPECT_EQ(LoadFile(copy), old_bytes) << "round " << round;
      if (*now == old_bytes || *now == new_bytes)
        continue;
      ++cut_files;
      EXPECT_EQ(copies.size(), 1u) << "round " << round;
    }
    std::cout << road.what << ": " << cut_files << " of 24 kills cut the file; its copy was whole\n";
  }
}

// Where a file's ACL is not carried, the mode's group bits are what the owning group could
// do: its own entry limited by the mask, never the mask alone.
TEST(FileMetadata, TheModeWithoutTheAclNeverWidensTheGroupsAccess) {
  struct Case {
    const char* what;
    mode_t mode;
    String acl;
    mode_t expected;
  } cases[] = {
      {"no ACL", 0640, "", 0640},
      {"group ---, mask r--", 0640, kAclWithMask, 0600},
      {"group r--, mask rw-", 0660,
       AclValue({{0x01, 6, ~0u}, {0x02, 6, kDaemon}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}}), 0640},
      {"group rw-, mask r--", 0640,
       AclValue({{0x01, 6, ~0u}, {0x02, 4, kDaemon}, {0x04, 6, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}}), 0640},
      {"group rw-, no mask", 0664, AclValue({{0x01, 6, ~0u}, {0x04, 6, ~0u}, {0x20, 4, ~0u}}), 0664},
      {"damaged value", 0640, String("\x02\0\0\0\x04\0", 6), 0640},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModeWithoutAcl(c.mode, c.acl), c.expected) << c.what;
}

// A copy that a killed save left is named for the file it belongs to, beside it or in the
// cache folder, and only for that file.
TEST_F(FileSaveKeeps, LeftoverCopiesAreFoundForTheirFileOnly) {
  const String a = AppendFileName(dir_, "a.txt"), b = AppendFileName(dir_, "b.txt");
  ASSERT_TRUE(SaveFile(a, "a"));
  ASSERT_TRUE(SaveFile(b, "b"));
  ASSERT_TRUE(SaveFile(AppendFileName(dir_, ".a.txt.copy-a1B2c3"), "old a"));
  ASSERT_TRUE(SaveFile(AppendFileName(dir_, ".a.txt.copy-a1B2c"), "not a copy"));
  ASSERT_TRUE(SaveFile(AppendFileName(dir_, ".a.txt.tmp-a1B2c3"), "a temporary"));
  EXPECT_EQ(LeftoverSaveCopies(a), Vector<String>{AppendFileName(dir_, ".a.txt.copy-a1B2c3")});
  EXPECT_TRUE(LeftoverSaveCopies(b).empty());
  // Opening removes the temporary, not the copy.
  RemoveLeftoverTemporaries(a);
  EXPECT_FALSE(FileExists(AppendFileName(dir_, ".a.txt.tmp-a1B2c3")));
  EXPECT_TRUE(FileExists(AppendFileName(dir_, ".a.txt.copy-a1B2c3")));
}

} // namespace
} // namespace quibo
