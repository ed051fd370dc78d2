#include "richtext/model/packed_bytes.h"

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
  const char* block = reinterpret_cast<const char*>(word);
  std::size_t length;
  std::memcpy(&length, block, sizeof length);
  return std::string_view(block + sizeof length, length);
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
    delete[] reinterpret_cast<char*>(word);
  word = kEmpty;
}

} // namespace quibo
