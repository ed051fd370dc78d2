#include "richtext/model/packed_bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quibo {

PackedBytes& PackedBytes::operator=(const PackedBytes& src) {
  if (this != &src)
    *this = src.view();
  return *this;
}

PackedBytes& PackedBytes::operator=(PackedBytes&& src) noexcept {
  if (this != &src) {
    Free();
    word = std::exchange(src.word, kEmpty);
  }
  return *this;
}

PackedBytes& PackedBytes::operator=(std::string_view bytes) {
  PackedBytes copy(bytes); // bytes may lie in this very object
  return *this = std::move(copy);
}

std::string_view PackedBytes::view() const {
  if (word & 1)
    return std::string_view(reinterpret_cast<const char*>(&word) + 1, (word >> 1) & 7);
  const char* block = reinterpret_cast<const char*>(word & ~kRoomy);
  std::size_t length;
  std::memcpy(&length, block, sizeof length);
  const std::size_t header = word & kRoomy ? 2 * sizeof length : sizeof length;
  return std::string_view(block + header, length);
}

void PackedBytes::Splice(std::size_t at, std::size_t count, std::string_view with) {
  const std::string_view old = view();
  at = std::min(at, old.size());
  count = std::min(count, old.size() - at);
  const std::size_t length = old.size() - count + with.size();
  std::size_t room = 0;
  if (word & kRoomy)
    std::memcpy(&room, reinterpret_cast<const char*>(word & ~kRoomy) + sizeof room, sizeof room);
  if (length > room) {
    // A new block with an eighth more room: the next edits move bytes in place.
    room = length + length / 8 + 64;
    char* block = new char[2 * sizeof room + room];
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, &room, sizeof room);
    char* bytes = block + 2 * sizeof room;
    std::memcpy(bytes, old.data(), at);
    std::memcpy(bytes + at, with.data(), with.size());
    std::memcpy(bytes + at + with.size(), old.data() + at + count, old.size() - at - count);
    Free();
    word = reinterpret_cast<std::uintptr_t>(block) | kRoomy;
    return;
  }
  char* block = reinterpret_cast<char*>(word & ~kRoomy);
  char* bytes = block + 2 * sizeof room;
  std::memmove(bytes + at + with.size(), bytes + at + count, old.size() - at - count);
  std::memcpy(bytes + at, with.data(), with.size());
  std::memcpy(block, &length, sizeof length);
}

void PackedBytes::Assign(std::string_view bytes) {
  if (bytes.size() <= kInPlace) {
    word = 1 | bytes.size() << 1;
    std::memcpy(reinterpret_cast<char*>(&word) + 1, bytes.data(), bytes.size());
    return;
  }
  const std::size_t length = bytes.size();
  char* block = new char[sizeof length + length];
  std::memcpy(block, &length, sizeof length);
  std::memcpy(block + sizeof length, bytes.data(), length);
  word = reinterpret_cast<std::uintptr_t>(block);
}

void PackedBytes::Free() {
  if (!(word & 1))
    delete[] reinterpret_cast<char*>(word & ~kRoomy);
  word = kEmpty;
}

} // namespace quibo
