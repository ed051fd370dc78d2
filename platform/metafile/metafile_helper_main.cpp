// quibo-metafile: the editor's metafile helper. It reads a Windows metafile (WMF or EMF)
// on its standard input and writes its SVG on its standard output, inside the jail of
// helper_jail.h, which it enters before it reads a byte. Exit status: 0 with SVG written,
// 1 when the bytes are no metafile it can draw, 2 when the jail could not be entered.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/metafile/helper_jail.h"
#include "platform/metafile/metafile_convert.h"

namespace {

// More than any metafile a document holds.
constexpr std::size_t kMaxInputBytes = std::size_t(256) << 20;

bool ReadAll(std::string& to) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(0, buf, sizeof buf);
    if (n == 0)
      return true;
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 || to.size() + std::size_t(n) > kMaxInputBytes)
      return false;
    to.append(buf, std::size_t(n));
  }
}

bool WriteAll(const std::string& s) {
  std::size_t at = 0;
  while (at < s.size()) {
    ssize_t n = write(1, s.data() + at, s.size() - at);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    at += std::size_t(n);
  }
  return true;
}

} // namespace

int main() {
  if (!quibo::EnterHelperJail().Whole())
    return 2;
  std::string bytes;
  if (!ReadAll(bytes))
    return 1;
  std::string svg = quibo::MetafileToSvg(bytes);
  if (svg.empty())
    return 1;
  return WriteAll(svg) ? 0 : 1;
}
