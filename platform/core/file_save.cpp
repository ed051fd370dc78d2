#include "platform/core/file_save.h"

#include "platform/core/file.h"
#include "platform/core/file_metadata.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <functional>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quibo {

namespace {

// An open file descriptor, closed with its holder.
class OpenFd {
 public:
  explicit OpenFd(int fd = -1) : fd_(fd) {}
  OpenFd(OpenFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  OpenFd& operator=(OpenFd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~OpenFd() { Close(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  int Close() { return fd_ >= 0 ? close(std::exchange(fd_, -1)) : 0; }

 private:
  int fd_;
};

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

// The file a save writes: its folder, open, and its name there, after following links.
struct SaveSpot {
  OpenFd folder;
  String folder_path;
  String name;
  bool exists = false;
  struct stat st = {};        // of the file at name when it exists (never a link)
  struct stat folder_st = {}; // of the folder
};

// As many links in a row as the kernel follows.
constexpr int kMaxLinks = 40;

// A sticky folder that everyone may write (the system's temporary folder): another user may
// plant a link or a file there.
bool IsSharedStickyFolder(const struct stat& folder) {
  return (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

// The kernel's protected-link and protected-regular rules, whatever the system's setting: in
// a shared sticky folder only what this user or the folder's owner put there is ours to follow
// or to write.
bool IsOtherUsersInSharedFolder(const struct stat& entry, const struct stat& folder) {
  return IsSharedStickyFolder(folder) && entry.st_uid != geteuid() && entry.st_uid != folder.st_uid;
}

// A file of this user with no other name: one that may be a copy a save of ours left.
bool IsOwnLoneFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == geteuid() && st.st_nlink == 1;
}

// Finds the file a save of path writes; 0 or an errno value.
int FindSaveSpot(const String& path, bool follow_link, SaveSpot& spot) {
  String at = path;
  for (int links = 0;; ++links) {
    String folder = GetFileFolder(at), name = GetFileName(at);
    if (folder.empty())
      folder = ".";
    if (name.empty())
      return EISDIR;
    // A folder the user may enter but not list is still one to write in.
    OpenFd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok() && errno == EACCES)
      dir = OpenFd(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir.ok())
      return errno;
    struct stat st, dir_st;
    const bool exists = fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
      return errno;
    if (fstat(dir.get(), &dir_st) != 0)
      return errno;
    if (!exists || !S_ISLNK(st.st_mode)) {
      spot.folder = std::move(dir);
      spot.folder_path = folder;
      spot.name = name;
      spot.exists = exists;
      if (exists)
        spot.st = st;
      spot.folder_st = dir_st;
      return 0;
    }
    if (!follow_link || links >= kMaxLinks)
      return ELOOP;
    if (IsOtherUsersInSharedFolder(st, dir_st))
      return kErrorOtherUsersFile;
    String target(PATH_MAX, '\0');
    ssize_t n = readlinkat(dir.get(), name.c_str(), target.data(), target.size());
    if (n < 0)
      return errno;
    target.resize(static_cast<size_t>(n));
    at = IsFullPath(target) ? target : AppendFileName(folder, target);
  }
}

// Temporary names are "." + the file's name + ".tmp-" + six letters or digits, copies kept
// during an in-place save the same with ".copy-"; a name that would pass the file system's
// limit gets a short prefix, a hash of the name and "-" instead, which still tells whose it
// is. Copies in the cache folder are named after the file, a hash of its full path and
// ".copy-".
constexpr std::string_view kTempSuffix = ".tmp-";
constexpr std::string_view kShortTempPrefix = ".qb-";
constexpr std::string_view kCopySuffix = ".copy-";
constexpr std::string_view kShortCopyPrefix = ".qc-";
constexpr std::size_t kRandomChars = 6;

String NameHash(std::string_view name) {
  uint64_t h = 14695981039346656037ull; // FNV-1a
  for (char c : name)
    h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

// A name beside the file without its random part.
String BesideStem(const String& name, std::string_view suffix, std::string_view short_prefix) {
  String stem = "." + name + String(suffix);
  if (stem.size() + kRandomChars <= NAME_MAX)
    return stem;
  return String(short_prefix) + NameHash(name) + "-";
}

String TempStem(const String& name) { return BesideStem(name, kTempSuffix, kShortTempPrefix); }
String CopyStem(const String& name) { return BesideStem(name, kCopySuffix, kShortCopyPrefix); }

// The file's path from the root: the folder as the system names it, then the name.
String FullPathOf(const SaveSpot& spot) {
  char link[64], buf[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", spot.folder.get());
  ssize_t n = readlink(link, buf, sizeof buf);
  String folder = n > 0 && n < ssize_t(sizeof buf) && buf[0] == '/' ? String(buf, static_cast<size_t>(n))
                                                                    : GetFullPath(spot.folder_path);
  return AppendFileName(folder, spot.name);
}

// A name in the cache folder without its random part: suffix is kCopySuffix or, for a copy
// being made, kTempSuffix.
String CacheStem(const SaveSpot& spot, std::string_view suffix) {
  String hash = NameHash(FullPathOf(spot));
  size_t room = NAME_MAX - kRandomChars - suffix.size() - hash.size() - 1;
  return spot.name.substr(0, room) + "." + hash + String(suffix);
}

// $XDG_CACHE_HOME or ~/.cache.
String CacheBaseFolder() {
  const char* x = std::getenv("XDG_CACHE_HOME");
  return x && *x == '/' ? String(x) : AppendFileName(GetHomeFolder(), ".cache");
}

constexpr const char* kCacheAppFolder = "quibo";
constexpr const char* kCacheCopyFolder = "save-copies";

// CacheBaseFolder()/quibo/save-copies.
String CacheCopyFolder() {
  return AppendFileName(AppendFileName(CacheBaseFolder(), kCacheAppFolder), kCacheCopyFolder);
}

// The folder `name` in `parent`, made (mode 0700) when `create` and missing, opened without
// following a link; nothing unless it is this user's own and, when `shut`, closed to others.
OpenFd OpenOwnFolder(int parent, const char* name, bool create, bool shut) {
  if (create && mkdirat(parent, name, 0700) != 0 && errno != EEXIST)
    return OpenFd();
  OpenFd fd(openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || fstat(fd.get(), &st) != 0 || st.st_uid != geteuid() ||
      (shut && (st.st_mode & 0777) != 0700))
    return OpenFd();
  return fd;
}

// The cache folder for copies, opened (and made with its missing parents when `create`): used
// only when its two folders are this user's own and not links, and the last is shut to others,
// so that no other user can read a copy or plant one.
OpenFd OpenCacheCopyFolder(bool create) {
  const String base = CacheBaseFolder();
  if (create && !RealizeDirectory(base))
    return OpenFd();
  OpenFd base_fd(open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!base_fd.ok())
    return OpenFd();
  OpenFd app = OpenOwnFolder(base_fd.get(), kCacheAppFolder, create, false);
  return app.ok() ? OpenOwnFolder(app.get(), kCacheCopyFolder, create, true) : OpenFd();
}

bool IsNameWithStem(std::string_view entry, std::string_view stem) {
  if (entry.size() != stem.size() + kRandomChars || !entry.starts_with(stem))
    return false;
  return std::all_of(entry.begin() + stem.size(), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The regular files of the folder named stem + random letters, with their stat.
Vector<std::pair<String, struct stat>> FilesWithStem(int folder, const String& stem) {
  Vector<std::pair<String, struct stat>> found;
  int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0)
      close(fd);
    return found;
  }
  while (dirent* e = readdir(d)) {
    struct stat st;
    if (IsNameWithStem(e->d_name, stem) && fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      found.emplace_back(e->d_name, st);
  }
  closedir(d);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return found;
}

// Removes the temporary files of earlier saves of the file that did not get to their rename,
// beside it and in the cache folder: only files of this user with exactly that name form.
// (Another user's may be a save of his going on.)
void RemoveLeftoverTemps(const SaveSpot& spot) {
  for (const auto& [name, st] : FilesWithStem(spot.folder.get(), TempStem(spot.name)))
    if (st.st_uid == geteuid())
      unlinkat(spot.folder.get(), name.c_str(), 0);
  OpenFd cache = OpenCacheCopyFolder(false);
  if (cache.ok())
    for (const auto& [name, st] : FilesWithStem(cache.get(), CacheStem(spot, kTempSuffix)))
      if (st.st_uid == geteuid())
        unlinkat(cache.get(), name.c_str(), 0);
}

String RandomChars() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[kRandomChars];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t seed = uint64_t(now.tv_nsec) ^ (uint64_t(getpid()) << 20);
    for (unsigned char& b : bytes) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<unsigned char>(seed >> 33);
    }
  }
  String out;
  for (unsigned char b : bytes)
    out += kChars[b % (sizeof kChars - 1)];
  return out;
}

// A new file of this process in the folder, named stem + random letters (*name), created with
// `mode` (which the umask or the folder's default ACL then limits).
OpenFd CreateUniqueFile(int folder, const String& stem, String* name, mode_t mode = 0600) {
  for (int tries = 0; tries < 100; ++tries) {
    *name = stem + RandomChars();
    int fd = openat(folder, name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST)
      return OpenFd(fd);
  }
  return OpenFd();
}

// What WriteNewFile answers when a new file cannot stand in for the old one.
constexpr int kCannotStandIn = -1000;

// The save by a new file: made beside the old one, given its metadata (unless not
// `carry_metadata`), flushed and renamed over its name. 0, an errno value or kCannotStandIn.
// A file that gets no metadata is created with 0666 and keeps what the kernel makes of it
// (the folder's default ACL, else the umask): a mode set over that would widen what the ACL
// gives others, or narrow what it gives its named users.
int WriteNewFile(const SaveSpot& spot, std::string_view data, bool carry_metadata = true) {
  std::optional<FileMetadata> old;
  if (spot.exists && carry_metadata) {
    OpenFd in(openat(spot.folder.get(), spot.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.ok())
      old = ReadFileMetadata(in.get());
    if (!old)
      return kCannotStandIn;
  }
  String temp;
  OpenFd fd = CreateUniqueFile(spot.folder.get(), TempStem(spot.name), &temp, old ? 0600 : 0666);
  if (!fd.ok())
    return spot.exists && carry_metadata && (errno == EACCES || errno == EPERM) ? kCannotStandIn : errno;
  int e = 0;
  if (old && !GiveFileMetadata(fd.get(), *old))
    e = kCannotStandIn;
  if (e == 0 && (!WriteAll(fd.get(), data) || fsync(fd.get()) != 0))
    e = errno;
  if (fd.Close() != 0 && e == 0)
    e = errno;
  if (e == 0 && renameat(spot.folder.get(), temp.c_str(), spot.folder.get(), spot.name.c_str()) != 0)
    e = errno;
  if (e != 0) {
    unlinkat(spot.folder.get(), temp.c_str(), 0);
    return e;
  }
  fsync(spot.folder.get());
  return 0;
}

bool CopyBytes(int in, int out) {
  if (lseek(in, 0, SEEK_SET) != 0)
    return false;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return n == 0;
    if (!WriteAll(out, std::string_view(buf, static_cast<size_t>(n))))
      return false;
  }
}

// A whole copy of a file's old bytes, flushed to the disk with its name.
struct SaveCopy {
  OpenFd folder;
  String folder_path;
  String name;
};

// Copies the file into the folder: made under a temporary name and given its copy name
// (name_for(0), name_for(1)... until one is free) only once whole, so that a copy a kill
// leaves is always whole.
std::optional<SaveCopy> CopyInto(int in, OpenFd folder, const String& folder_path, const String& temp_stem,
                                 const std::function<String(int)>& name_for) {
  String temp;
  OpenFd out = CreateUniqueFile(folder.get(), temp_stem, &temp);
  if (!out.ok())
    return std::nullopt;
  bool ok = CopyBytes(in, out.get()) && fsync(out.get()) == 0;
  ok = out.Close() == 0 && ok;
  String name;
  for (int tries = 0; ok && tries < 100; ++tries) {
    name = name_for(tries);
    // A link, unlike a rename, never replaces a file of that name.
    if (linkat(folder.get(), temp.c_str(), folder.get(), name.c_str(), 0) == 0)
      break;
    ok = errno == EEXIST;
    name.clear();
  }
  unlinkat(folder.get(), temp.c_str(), 0);
  if (!ok || name.empty())
    return std::nullopt;
  fsync(folder.get());
  return SaveCopy{std::move(folder), folder_path, name};
}

// A copy of the open file `in` (the file of the spot) beside it when the folder allows, else
// in the user's cache folder; named by `beside_name` or `cache_name` (given the try number).
std::optional<SaveCopy> CopyBesideOrInCache(const SaveSpot& spot, int in,
                                            const std::function<String(int)>& beside_name,
                                            const std::function<String(int)>& cache_name) {
  if (std::optional<SaveCopy> beside =
          CopyInto(in, OpenFd(dup(spot.folder.get())), spot.folder_path, TempStem(spot.name), beside_name))
    return beside;
  OpenFd cache = OpenCacheCopyFolder(true);
  if (!cache.ok())
    return std::nullopt;
  return CopyInto(in, std::move(cache), CacheCopyFolder(), CacheStem(spot, kTempSuffix), cache_name);
}

// The copy of the file's old bytes that an in-place save keeps until it is done.
std::optional<SaveCopy> MakeSaveCopy(const SaveSpot& spot) {
  OpenFd in(openat(spot.folder.get(), spot.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!in.ok())
    return std::nullopt;
  const String beside = CopyStem(spot.name), cache = CacheStem(spot, kCopySuffix);
  return CopyBesideOrInCache(
      spot, in.get(), [&](int) { return beside + RandomChars(); },
      [&](int) { return cache + RandomChars(); });
}

// "NAME (label).EXT" for the file name NAME.EXT, "NAME (label 2).EXT" and so on for the later
// tries, cut to the file system's limit.
String LabeledName(const String& file_name, std::string_view label, int try_number) {
  String ext = GetFileExt(file_name);
  if (ext.size() > NAME_MAX / 4)
    ext.clear();
  String title = file_name.substr(0, file_name.size() - ext.size());
  String tail =
      " (" + String(label) + (try_number > 0 ? " " + std::to_string(try_number + 1) : "") + ")" + ext;
  return title.substr(0, NAME_MAX - tail.size()) + tail;
}

// Writes data over the open file from its start. The space is reserved first, so that a full
// disk stops the save before the old content is touched (*touched stays false then).
int WriteOver(int fd, std::string_view data, bool* touched) {
  off_t size = static_cast<off_t>(data.size());
  if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
    return errno;
  *touched = true;
  if (!WriteAll(fd, data) || ftruncate(fd, size) != 0 || fsync(fd) != 0)
    return errno;
  return 0;
}

// The save of a file that no new file can stand in for: a copy of its old bytes first, then
// the file itself, then the copy goes. A failure after the file was touched keeps the copy.
int WriteInPlaceKeepingACopy(const SaveSpot& spot, std::string_view data, bool without_copy) {
  OpenFd out(openat(spot.folder.get(), spot.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!out.ok())
    return errno;
  struct stat st;
  if (fstat(out.get(), &st) != 0)
    return errno;
  if (!S_ISREG(st.st_mode))
    return EINVAL;
  std::optional<SaveCopy> copy = MakeSaveCopy(spot);
  if (!copy && !without_copy)
    return kErrorNoSaveCopy;
  bool touched = false;
  int e = WriteOver(out.get(), data, &touched);
  if (out.Close() != 0 && e == 0)
    e = errno;
  if (copy && (e == 0 || !touched))
    unlinkat(copy->folder.get(), copy->name.c_str(), 0);
  return e;
}

// WriteInPlaceKeepingACopy; a read-only file of this user that the user agreed to replace
// gets its owner's write bit for the write (as careful editors do for a forced write) and
// its mode back after it.
int WriteInPlace(const SaveSpot& spot, std::string_view data, const SaveOptions& options) {
  const mode_t mode = spot.st.st_mode & 07777;
  const bool lend_write_bit =
      options.read_only == ReadOnlyTarget::kReplace && spot.st.st_uid == geteuid() && (mode & S_IWUSR) == 0;
  OpenFd file;
  if (lend_write_bit) {
    file =
        OpenFd(openat(spot.folder.get(), spot.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!file.ok() || fstat(file.get(), &st) != 0)
      return errno;
    if (st.st_dev != spot.st.st_dev || st.st_ino != spot.st.st_ino)
      return EAGAIN; // another file took the name meanwhile
    if (fchmod(file.get(), mode | S_IWUSR) != 0)
      return errno;
  }
  const int e = WriteInPlaceKeepingACopy(spot, data, options.in_place_without_copy);
  if (lend_write_bit)
    fchmod(file.get(), mode);
  return e;
}

bool IsReadOnlyAt(const SaveSpot& spot) {
  return (spot.st.st_mode & 0222) == 0 ||
         faccessat(spot.folder.get(), spot.name.c_str(), W_OK, AT_EACCESS) != 0;
}

} // namespace

bool SaveFile(const String& path, std::string_view data, const SaveOptions& options, int* error) {
  auto fail = [error](int e) {
    if (error)
      *error = e;
    return false;
  };
  if (path.empty())
    return fail(ENOENT);
  SaveSpot spot;
  if (int e = FindSaveSpot(path, !options.own_name_only, spot))
    return fail(e);
  if (spot.exists && !S_ISREG(spot.st.st_mode))
    return fail(S_ISDIR(spot.st.st_mode) ? EISDIR : EINVAL);
  if (spot.exists && IsOtherUsersInSharedFolder(spot.st, spot.folder_st))
    return fail(kErrorOtherUsersFile);
  if (spot.exists && options.read_only == ReadOnlyTarget::kRefuse && IsReadOnlyAt(spot))
    return fail(EACCES);
  RemoveLeftoverTemps(spot);
  // A new file would cut the file's other links off, which only the program's own file wants.
  const bool linked = spot.exists && spot.st.st_nlink > 1 && !options.own_name_only;
  int e = linked ? kCannotStandIn : WriteNewFile(spot, data);
  if (e == kCannotStandIn && options.own_name_only)
    e = WriteNewFile(spot, data, false); // a new file of this user, not the old one's
  else if (e == kCannotStandIn)
    e = WriteInPlace(spot, data, options);
  return e == 0 || fail(e);
}

bool MayReplaceReadOnlyFile(const String& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && (st.st_uid == geteuid() || geteuid() == 0);
}

void RemoveLeftoverTemporaries(const String& path) {
  SaveSpot spot;
  if (FindSaveSpot(path, true, spot) == 0)
    RemoveLeftoverTemps(spot);
}

Vector<String> LeftoverSaveCopies(const String& path) {
  Vector<String> copies;
  SaveSpot spot;
  if (path.empty() || FindSaveSpot(path, true, spot) != 0)
    return copies;
  for (const auto& [name, st] : FilesWithStem(spot.folder.get(), CopyStem(spot.name)))
    if (IsOwnLoneFile(st))
      copies.push_back(AppendFileName(spot.folder_path, name));
  OpenFd folder = OpenCacheCopyFolder(false);
  if (folder.ok())
    for (const auto& [name, st] : FilesWithStem(folder.get(), CacheStem(spot, kCopySuffix)))
      if (IsOwnLoneFile(st))
        copies.push_back(AppendFileName(CacheCopyFolder(), name));
  return copies;
}

bool RestoreSaveCopy(const String& path, const String& copy, String* kept, int* error) {
  auto fail = [error](int e) {
    if (error)
      *error = e;
    return false;
  };
  SaveSpot spot;
  if (int e = FindSaveSpot(path, true, spot))
    return fail(e);
  int e = 0;
  std::optional<String> bytes = LoadFile(copy, INT64_MAX, &e);
  if (!bytes)
    return fail(e);
  // What the file holds now may have the newest text in its head: it is kept too.
  std::optional<SaveCopy> torn;
  if (spot.exists) {
    OpenFd in(openat(spot.folder.get(), spot.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!in.ok())
      return fail(errno);
    auto name = [&](int n) { return LabeledName(spot.name, "as an unfinished save left it", n); };
    torn = CopyBesideOrInCache(spot, in.get(), name, name);
    if (!torn)
      return fail(kErrorNoSaveCopy);
  }
  if (!SaveFile(path, *bytes, {}, error)) {
    if (torn)
      unlinkat(torn->folder.get(), torn->name.c_str(), 0);
    return false;
  }
  DeleteFile(copy);
  if (kept)
    *kept = torn ? AppendFileName(torn->folder_path, torn->name) : String();
  return true;
}

String KeepSaveCopy(const String& path, const String& copy) {
  const String folder = GetFileFolder(copy), from = GetFileName(copy);
  OpenFd dir(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat st;
  if (!dir.ok() || fstatat(dir.get(), from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !IsOwnLoneFile(st))
    return String();
  for (int tries = 0; tries < 100; ++tries) {
    // A link, unlike a rename, never replaces a file of that name.
    const String name = LabeledName(GetFileName(path), "before an unfinished save", tries);
    if (linkat(dir.get(), from.c_str(), dir.get(), name.c_str(), 0) == 0) {
      unlinkat(dir.get(), from.c_str(), 0);
      return AppendFileName(folder, name);
    }
    if (errno != EEXIST)
      break;
  }
  return String();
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

} // namespace quibo
