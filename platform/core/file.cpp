/*
 * Wraps POSIX calls for files: stat-based queries, whole-file loading, folder creation, listing
 * and deep removal. Path splitting and joining work on '/' as text and never touch the disk.
 * LoadFile checks, stamps and reads through one descriptor, so all three describe the same opened
 * file. The process's private temporary folder is held in a mutex-guarded holder whose destructor
 * deletes it.
 */
#include "platform/core/file.h"

#include "platform/core/mutex.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quibo {

namespace {

// A large block not yet touched is asked to be backed by large pages where the system
// gives them on request: reading a file of many megabytes then costs a fault for each
// 2 MB instead of each 4 KB.
void AskForLargePages(char* p, std::size_t n) {
  // Only whole 2 MB blocks inside the range are advised: for p = 0x1FF000 and n = 0x500000, from
  // rounds up to 0x200000 and to rounds down to 0x600000, so 4 MB are advised.
  constexpr std::uintptr_t kLarge = std::uintptr_t(2) << 20;
  std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(p) + kLarge - 1) & ~(kLarge - 1);
  std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(kLarge - 1);
  if (to > from)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// The modification time is joined into one count of nanoseconds, so two stamps compare with ==.
FileStamp StampOf(const struct stat& st) {
  return {qword(st.st_dev), qword(st.st_ino), int64(st.st_size),
          int64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileStamp> GetFileStamp(const String& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return StampOf(st);
}

std::optional<String> LoadFile(const String& path, int64 max_size, int* error, FileStamp* stamp) {
  auto fail = [error](int e) -> std::optional<String> {
    if (error)
      *error = e;
    return std::nullopt;
  };
  // Without waiting for a writer when the path names a pipe.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return fail(errno);
  struct stat st;
  // The checks run in order: a failed fstat keeps its errno, a folder gives EISDIR, any other kind
  // of file that is not regular (such as a pipe) gives EINVAL, and a size over max_size gives
  // EFBIG.
  int e = fstat(fd, &st) != 0     ? errno
          : S_ISDIR(st.st_mode)   ? EISDIR
          : !S_ISREG(st.st_mode)  ? EINVAL
          : st.st_size > max_size ? EFBIG
                                  : 0;
  if (e != 0) {
    close(fd);
    return fail(e);
  }
  // Taken before the read, so that a write meanwhile shows as a change.
  if (stamp)
    *stamp = StampOf(st);
  // Read straight into the string, sized as the file was and one byte more, so that the end
  // shows without growing it; it grows only if the file grows meanwhile.
  String data;
  data.reserve(static_cast<size_t>(st.st_size) + 1);
  // The advice is given while the reserved memory is still untouched, before resize writes into
  // it.
  AskForLargePages(data.data(), data.capacity());
  data.resize(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  for (;;) {
    // This is reached only when the spare byte was filled too, meaning the file grew; another 64
    // KB is added each time.
    if (got == data.size())
      data.resize(got + 65536);
    ssize_t n = read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      e = errno;
      close(fd);
      return fail(e);
    }
    if (n == 0)
      break;
    got += static_cast<size_t>(n);
    // The cap still holds for a file that grew.
    if (static_cast<int64>(got) > max_size) {
      close(fd);
      return fail(EFBIG);
    }
  }
  // Drops the unused spare byte, so a 10-byte file read whole yields a 10-byte string.
  data.resize(got);
  close(fd);
  return data;
}

bool IsReadOnlyFile(const String& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return false;
  // A file counts as read-only when it has no write bit at all or the effective user may not write
  // it; a missing file is not read-only.
  return (st.st_mode & 0222) == 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

String ErrorText(int error) {
  if (error == kErrorNoSaveCopy)
    return "No copy of the file could be made before it is written in place";
  if (error == kErrorOtherUsersFile)
    return "It belongs to another user, in a folder that everyone may write: another user may have put it "
           "there to read what is written into it, so it is not written";
  char buf[256];
  return strerror_r(error, buf, sizeof buf); // the GNU form returns the text
}

String DisplayFileName(const String& path) {
  gchar* shown = g_filename_display_name(path.c_str());
  String out = shown;
  g_free(shown);
  return out;
}

bool IsSameFile(const String& a, const String& b) {
  const std::optional<FileStamp> sa = GetFileStamp(a), sb = GetFileStamp(b);
  // When both paths exist as regular files, device and inode decide, so two hard links to one file
  // match; otherwise the full paths are compared as text.
  if (sa && sb)
    return sa->device == sb->device && sa->inode == sb->inode;
  return GetFullPath(a) == GetFullPath(b);
}

bool FileExists(const String& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const String& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64 GetFileLength(const String& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64>(st.st_size) : -1;
}

bool DeleteFile(const String& path) { return unlink(path.c_str()) == 0; }

bool DeleteFolderDeep(const String& path) {
  struct stat st;
  // lstat is used, not stat, so a link to a folder is unlinked itself and its target's content is
  // left alone.
  if (lstat(path.c_str(), &st) != 0)
    return false;
  if (!S_ISDIR(st.st_mode))
    return unlink(path.c_str()) == 0;
  // Failures inside are not checked here; they show only as rmdir failing on a folder that is not
  // empty.
  for (const String& name : ListFolder(path))
    DeleteFolderDeep(AppendFileName(path, name));
  return rmdir(path.c_str()) == 0;
}

bool RealizeDirectory(const String& path) {
  if (path.empty())
    return false;
  if (DirectoryExists(path))
    return true;
  String parent = GetFileFolder(path);
  // Recurses up to the first existing ancestor; the parent == path test stops at "/", whose folder
  // is itself.
  if (!parent.empty() && parent != path && !RealizeDirectory(parent))
    return false;
  // EEXIST with a folder now there counts as success, as when another process made it between the
  // checks.
  return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && DirectoryExists(path));
}

Vector<String> ListFolder(const String& path) {
  Vector<String> names;
  DIR* dir = opendir(path.c_str());
  if (!dir)
    return names;
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
      continue;
    names.push_back(e->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

String GetFileFolder(std::string_view path) {
  size_t q = path.rfind('/');
  if (q == std::string_view::npos)
    return String();
  // A path such as "/a" has the root as its folder, not an empty string.
  if (q == 0)
    return "/";
  return String(path.substr(0, q));
}

String GetFileName(std::string_view path) {
  size_t q = path.rfind('/');
  return String(q == std::string_view::npos ? path : path.substr(q + 1));
}

String GetFileExt(std::string_view path) {
  String name = GetFileName(path);
  size_t q = name.rfind('.');
  // A leading dot is no extension: ".profile" gives "" and "a.b.c" gives ".c".
  return q == String::npos || q == 0 ? String() : name.substr(q);
}

String GetFileTitle(std::string_view path) {
  String name = GetFileName(path);
  return name.substr(0, name.size() - GetFileExt(name).size());
}

String AppendFileName(std::string_view folder, std::string_view name) {
  if (folder.empty())
    return String(name);
  if (name.empty())
    return String(folder);
  String r(folder);
  // Exactly one '/' joins the two: ("/a/", "/b") gives "/a/b"; only one leading slash of name is
  // dropped.
  if (r.back() != '/')
    r += '/';
  r.append(name.front() == '/' ? name.substr(1) : name);
  return r;
}

bool IsFullPath(std::string_view path) { return !path.empty() && path.front() == '/'; }

String GetFullPath(std::string_view path) {
  if (IsFullPath(path))
    return String(path);
  return AppendFileName(GetCurrentFolder(), path);
}

String GetExeFilePath() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  return n > 0 ? String(buf, static_cast<size_t>(n)) : String();
}

String GetExeFolder() { return GetFileFolder(GetExeFilePath()); }

String GetCurrentFolder() {
  char buf[PATH_MAX + 1];
  return getcwd(buf, sizeof buf) ? String(buf) : String(".");
}

String GetHomeFolder() {
  if (const char* h = std::getenv("HOME"); h && *h)
    return h;
  if (const passwd* pw = getpwuid(getuid()))
    return pw->pw_dir;
  return "/";
}

String GetTempFolder() {
  const char* t = std::getenv("TMPDIR");
  return t && *t ? String(t) : String("/tmp");
}

namespace {

struct PrivateTemp {
  Mutex mutex;
  String path;
  ~PrivateTemp() {
    if (!path.empty())
      DeleteFolderDeep(path);
  }
};

} // namespace

String GetPrivateTempFolder() {
  PrivateTemp& t = Single<PrivateTemp>();
  Mutex::Lock lock(t.mutex);
  // The folder is made again when it is missing or was removed meanwhile; the mutex keeps two
  // threads from each making one.
  if (t.path.empty() || !DirectoryExists(t.path)) {
    String templ = AppendFileName(GetTempFolder(), "quibo-XXXXXX");
    // mkdtemp replaces the X's inside templ itself and creates the folder with mode 0700; on
    // failure path keeps its old value, which may be empty.
    if (mkdtemp(templ.data()))
      t.path = templ;
  }
  return t.path;
}

String GetConfigFolder() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME is used; a relative or empty one falls back to ~/.config.
  String base = x && *x == '/' ? String(x) : AppendFileName(GetHomeFolder(), ".config");
  String folder = AppendFileName(base, "quibo");
  RealizeDirectory(folder);
  return folder;
}

String FindFileInFolders(std::string_view name, const Vector<String>& folders) {
  for (const String& folder : folders) {
    if (folder.empty())
      continue;
    String path = AppendFileName(GetFullPath(folder), name);
    if (FileExists(path))
      return path;
  }
  return String();
}

String LowerExtension(std::string_view path) { return ToLowerAscii(GetFileExt(path)); }

} // namespace quibo
