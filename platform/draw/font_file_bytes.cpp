/*
 * Maps font files read-only and hands out one shared FontFileBytes per path, through a
 * process-wide registry of weak pointers guarded by one mutex. Map opens and checks the file,
 * sweeps out entries whose holders are gone, and reuses a live mapping whose device, inode, size
 * and modification time still match. Otherwise it maps the file anew and records it. Each mapped
 * object keeps its descriptor open so that Intact can compare the file's current size with the
 * mapped length.
 */
#include "platform/draw/font_file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>

namespace quibo {

namespace {

// What tells a file from the same file changed: its device, inode, size and time.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileIdentity& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified_ns == o.modified_ns;
  }
};

// The modification time is folded into nanoseconds, so two writes within one second still differ
// where the filesystem records sub-second times.
FileIdentity IdentityOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size,
          std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The files mapped now, by path, so that the faces of one file share a mapping.
struct MappedFiles {
  std::mutex mutex;
  std::map<String, std::pair<FileIdentity, std::weak_ptr<const FontFileBytes>>> by_path;
};

MappedFiles& Mapped() {
  static MappedFiles* files = new MappedFiles; // lives to the end of the process
  return *files;
}

} // namespace

// bytes_ views held_, which the member order initialises first.
FontFileBytes::FontFileBytes(String bytes) : held_(std::move(bytes)), bytes_(held_) {}

FontFileBytes::~FontFileBytes() {
  if (map_)
    munmap(map_, bytes_.size());
  if (fd_ >= 0)
    close(fd_);
}

std::shared_ptr<const FontFileBytes> FontFileBytes::Map(const String& path) {
  // O_NONBLOCK keeps a path naming a FIFO from blocking the open before the S_ISREG check rejects
  // it.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st;
  if (fd < 0)
    return nullptr;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
    close(fd);
    return nullptr;
  }
  const FileIdentity id = IdentityOf(st);
  MappedFiles& files = Mapped();
  std::lock_guard lock(files.mutex);
  // Each call sweeps expired entries, so the map holds only paths whose bytes are still in use.
  for (auto it = files.by_path.begin(); it != files.by_path.end();)
    it = it->second.second.expired() ? files.by_path.erase(it) : std::next(it);
  // For a new path operator[] makes an empty slot, whose weak pointer fails lock() and falls
  // through to mapping.
  auto& slot = files.by_path[path];
  // A rewritten or replaced file gets a new mapping, while earlier holders keep reading the old
  // one.
  if (auto shared = slot.second.lock(); shared && slot.first == id) {
    close(fd);
    return shared;
  }
  void* map = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) {
    close(fd);
    // Drops the slot so that a failed path leaves no entry behind.
    files.by_path.erase(path);
    return nullptr;
  }
  std::shared_ptr<FontFileBytes> file(new FontFileBytes);
  // The descriptor stays open for Intact's fstat and is closed by the destructor.
  file->fd_ = fd;
  file->map_ = map;
  file->bytes_ = std::string_view(static_cast<const char*>(map), std::size_t(st.st_size));
  slot = {id, file};
  return file;
}

bool FontFileBytes::Intact() const {
  struct stat st;
  // Bytes held in memory are always intact; a mapping is intact while the file still covers its
  // length (20000 bytes mapped, file cut to 8192, gives false).
  return !map_ || (fstat(fd_, &st) == 0 && std::uint64_t(st.st_size) >= bytes_.size());
}

} // namespace quibo
