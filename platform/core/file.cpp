#include "platform/core/file.h"

#include "platform/core/mutex.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quibo {

namespace {

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// The process's umask, read without changing it (umask() would, racing other threads).
mode_t CurrentUmask() {
  mode_t mask = 022;
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    std::fclose(f);
  }
  return mask;
}

void SyncFolder(const String& folder) {
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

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
  String data(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t got = 0;
  for (;;) {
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
  data.resize(got);
  close(fd);
  return data;
}

bool IsReadOnlyFile(const String& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0)
    return false;
  return (st.st_mode & 0222) == 0 || faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

namespace {

// Temporary names are "." + the file's name + ".tmp-" + six letters or digits; a name that
// would pass the file system's limit gets ".qb-", a hash of the name and "-" instead, which
// still tells whose it is.
constexpr std::string_view kTempSuffix = ".tmp-";
constexpr std::string_view kShortTempPrefix = ".qb-";
constexpr std::size_t kRandomChars = 6; // mkostemp's XXXXXX

String NameHash(std::string_view name) {
  uint32_t h = 2166136261u; // FNV-1a
  for (char c : name)
    h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", h);
  return hex;
}

// The temporary name of `name`'s file without its random part.
String TempStem(const String& name) {
  String stem = "." + name + String(kTempSuffix);
  if (stem.size() + kRandomChars <= NAME_MAX)
    return stem;
  return String(kShortTempPrefix) + NameHash(name) + "-";
}

bool IsTempNameOf(std::string_view entry, std::string_view stem) {
  if (entry.size() != stem.size() + kRandomChars || !entry.starts_with(stem))
    return false;
  return std::all_of(entry.begin() + stem.size(), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files of earlier saves of the file with this stem that did not get
// to their rename: only regular files of ours with exactly that name form.
void RemoveLeftoverTemps(const String& folder, const String& stem) {
  DIR* d = opendir(folder.c_str());
  if (!d)
    return;
  int dfd = dirfd(d);
  while (dirent* e = readdir(d)) {
    struct stat st;
    if (IsTempNameOf(e->d_name, stem) && fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && st.st_uid == geteuid())
      unlinkat(dfd, e->d_name, 0);
  }
  closedir(d);
}

// Writes the file over its old content: for a folder that allows no new files. The space
// is reserved first, so that a full disk stops the save before the old content is touched.
int WriteInPlace(const String& path, std::string_view data) {
  int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  off_t size = static_cast<off_t>(data.size());
  if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    int e = errno;
    close(fd);
    return e;
  }
  int e = 0;
  if (!WriteAll(fd, data) || ftruncate(fd, size) != 0 || fsync(fd) != 0)
    e = errno;
  if (close(fd) != 0 && e == 0)
    e = errno;
  return e;
}

} // namespace

bool SaveFile(const String& path_in, std::string_view data, ReadOnlyTarget read_only, int* error) {
  auto fail = [error](int e) {
    if (error)
      *error = e;
    return false;
  };
  if (path_in.empty())
    return fail(ENOENT);
  String path = path_in;
  // Replace what a link points to, not the link.
  struct stat lst;
  if (lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* real = realpath(path.c_str(), nullptr)) {
      path = real;
      std::free(real);
    }
  }
  struct stat old;
  bool exists = stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode))
    return fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
  if (exists && read_only == ReadOnlyTarget::kRefuse && IsReadOnlyFile(path))
    return fail(EACCES);
  String folder = GetFileFolder(path);
  if (folder.empty())
    folder = ".";
  String stem = TempStem(GetFileName(path));
  RemoveLeftoverTemps(folder, stem);
  String temp = AppendFileName(folder, stem + String(kRandomChars, 'X'));
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    if (exists && (e == EACCES || e == EPERM)) {
      e = WriteInPlace(path, data);
      return e == 0 || fail(e);
    }
    return fail(e);
  }
  mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  (void)fchmod(fd, mode); // a foreign file system may refuse; the content matters more
  int e = 0;
  if (!WriteAll(fd, data) || fsync(fd) != 0)
    e = errno;
  if (close(fd) != 0 && e == 0)
    e = errno;
  if (e == 0 && rename(temp.c_str(), path.c_str()) != 0)
    e = errno;
  if (e != 0) {
    unlink(temp.c_str());
    return fail(e);
  }
  SyncFolder(folder);
  return true;
}

String ErrorText(int error) {
  char buf[256];
  return strerror_r(error, buf, sizeof buf); // the GNU form returns the text
}

bool AppendToLockedFile(const String& path, std::string_view data) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0)
    return false;
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd);
      return false;
    }
  }
  bool ok = WriteAll(fd, data);
  flock(fd, LOCK_UN);
  return close(fd) == 0 && ok;
}

String DisplayFileName(const String& path) {
  gchar* shown = g_filename_display_name(path.c_str());
  String out = shown;
  g_free(shown);
  return out;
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
  if (lstat(path.c_str(), &st) != 0)
    return false;
  if (!S_ISDIR(st.st_mode))
    return unlink(path.c_str()) == 0;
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
  if (!parent.empty() && parent != path && !RealizeDirectory(parent))
    return false;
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
  if (t.path.empty() || !DirectoryExists(t.path)) {
    String templ = AppendFileName(GetTempFolder(), "quibo-XXXXXX");
    if (mkdtemp(templ.data()))
      t.path = templ;
  }
  return t.path;
}

String GetConfigFolder() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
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
