/*
 * Writes a fatal message to standard error and aborts, and stops any container that would hold
 * more items than an int counts.
 */
#include "platform/core/fatal.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace quibo {

void Panic(const char* text) {
  std::fputs(text, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::abort();
}

void CheckItemLimit(std::size_t count) {
  if (count > static_cast<std::size_t>(INT_MAX))
    Panic("Too many items in container!");
}

} // namespace quibo
