/*
 * Recognises image paths by their lower-cased extension against a fixed list, and reads an image
 * file whole from one descriptor.
 */
#include "editor/image_file.h"

#include "platform/core/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace quibo {

namespace {

constexpr std::array<const char*, 8> kImageExtensions = {".png", ".jpg",  ".jpeg", ".gif",
                                                         ".tif", ".tiff", ".bmp",  ".svg"};

} // namespace

bool IsImageFileName(const String& path) {
  String ext = LowerExtension(path);
  return std::any_of(kImageExtensions.begin(), kImageExtensions.end(),
                     [&](const char* e) { return ext == e; });
}

bool IsSvgFileName(const String& path) { return LowerExtension(path) == ".svg"; }

std::optional<String> ReadImageFile(const String& path) {
  // Non-blocking, so that a FIFO swapped in after any check cannot hold the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return std::nullopt;
  struct stat st;
  // The checks run on the opened descriptor, not the path, so they describe the file actually
  // read. The size bound also caps the buffer allocated below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= kImageFileLimit) {
    ::close(fd);
    return std::nullopt;
  }
  String bytes;
  bytes.resize(std::size_t(st.st_size));
  std::size_t got = 0;
  // The size from fstat sets the buffer. Reading stops early at end of file or on an error, and
  // the resize afterwards keeps only the bytes read.
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    // An interrupted read is retried rather than ending the copy.
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    got += std::size_t(n);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

} // namespace quibo
