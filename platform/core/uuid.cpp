/*
 * Makes random 128-bit ids from the kernel's random source and converts them to and from 32 hex
 * digits. Create redraws the all-zero Null, and FromString reads back exactly what ToString
 * writes.
 */
#include "platform/core/uuid.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include "platform/core/fatal.h"
#include "platform/core/text_scan.h"

namespace quibo {

namespace {

// Fills buf from the kernel's random source; falls back to /dev/urandom where the
// getrandom call is missing.
void SystemRandom(void* buf, size_t len) {
  auto* p = static_cast<unsigned char*>(buf);
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked; the loop keeps the running count and retries
  // after a signal interruption.
  while (got < len) {
    ssize_t n = getrandom(p + got, len - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    break;
  }
  if (got == len)
    return;
  // /dev/urandom continues from where getrandom stopped; if it too falls short, Panic.
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  while (fd >= 0 && got < len) {
    ssize_t n = read(fd, p + got, len - got);
    if (n > 0)
      got += static_cast<size_t>(n);
    else if (!(n < 0 && errno == EINTR))
      break;
  }
  if (fd >= 0)
    close(fd);
  if (got < len)
    Panic("No system random source");
}

} // namespace

Uuid Uuid::Create() {
  Uuid id;
  do
    SystemRandom(&id, sizeof id);
  while (id.IsNullInstance());
  return id;
}

String Uuid::ToString() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08X%08X%08X%08X", static_cast<unsigned>(a >> 32), static_cast<unsigned>(a),
                static_cast<unsigned>(b >> 32), static_cast<unsigned>(b));
  return buf;
}

Uuid Uuid::FromString(std::string_view text) {
  if (text.size() != 32)
    return Uuid();
  Uuid id;
  for (int i = 0; i < 32; i++) {
    int d = HexDigitValue(text[i]);
    if (d < 0)
      return Uuid();
    // The first 16 digits build a and the last 16 build b, each shifted in from the right: sixteen
    // zeros then "000000000000000A" give a = 0 and b = 10.
    qword& half = i < 16 ? id.a : id.b;
    half = (half << 4) | static_cast<qword>(d);
  }
  return id;
}

std::size_t Uuid::GetHashValue() const {
  // The halves are random already; mixing keeps hand-made ids (1, 2, ...) spread too.
  qword h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
  return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace quibo
