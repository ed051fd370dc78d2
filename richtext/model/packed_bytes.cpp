/*
 * Keeps a byte string in one word, in one of three forms told apart by the word's two low bits: in
 * place, a plain heap block with its length in front, or a roomy block with a Roomy header and a
 * gap. Assign builds the first two forms and Splice alone makes the roomy one. MoveGap shifts
 * bytes across the gap so that view and View can return contiguous bytes. Every assignment goes
 * through the move assignment, which calls Free before taking the new word.
 */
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

// The source is left as kEmpty, the empty in-place form, so its destructor frees nothing.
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
  // In place, the count sits in bits 1..3 and the bytes start at the word's second byte, after the
  // low byte that holds the flag and count.
  if (word & 1)
    return std::string_view(reinterpret_cast<const char*>(&word) + 1, (word >> 1) & 7);
  if (IsRoomy()) {
    // Moving the gap to the end makes the bytes contiguous; this writes into the block from a
    // const method.
    MoveGap(Header()->length);
    return std::string_view(RoomyBytes(), Header()->length);
  }
  const char* block = reinterpret_cast<const char*>(word);
  std::size_t length;
  std::memcpy(&length, block, sizeof length);
  return std::string_view(block + sizeof length, length);
}

std::size_t PackedBytes::size() const {
  if (word & 1)
    return (word >> 1) & 7;
  if (IsRoomy())
    return Header()->length;
  std::size_t length;
  std::memcpy(&length, reinterpret_cast<const char*>(word), sizeof length);
  return length;
}

std::string_view PackedBytes::View(std::size_t from, std::size_t to) const {
  // substr clamps from and the count, and to - min(from, to) is 0 when to < from. Example: size 5,
  // from 3, to 10 gives substr(3, 7), which is 2 bytes.
  if (!IsRoomy())
    return view().substr(std::min(from, size()), to - std::min(from, to));
  const Roomy& h = *Header();
  to = std::min(to, h.length);
  from = std::min(from, to);
  // Example: gap 10, from 4, to 30: 6 < 20, so the gap moves to 4, shifting 6 bytes rather than
  // 20.
  if (from < h.gap && h.gap < to)
    MoveGap(h.gap - from < to - h.gap ? from : to); // the shorter way out of the range
  // Bytes at or after the gap lie gap-size further on. Example: length 20, room 30, gap 8, from
  // 12: they start at 12 + 10 = 22.
  const std::size_t skip = from >= h.gap ? h.room - h.length : 0;
  return std::string_view(RoomyBytes() + from + skip, to - from);
}

void PackedBytes::MoveGap(std::size_t at) const {
  Roomy& h = *Header();
  char* bytes = RoomyBytes();
  const std::size_t gap = h.room - h.length;
  // Moving left shifts the bytes [at, gap) up past the gap; moving right pulls the bytes that
  // follow the gap down into [gap, at).
  if (at < h.gap)
    std::memmove(bytes + at + gap, bytes + at, h.gap - at);
  else if (at > h.gap)
    std::memmove(bytes + h.gap, bytes + h.gap + gap, at - h.gap);
  h.gap = at;
}

void PackedBytes::Splice(std::size_t at, std::size_t count, std::string_view with) {
  const std::size_t old_size = size();
  at = std::min(at, old_size);
  count = std::min(count, old_size - at);
  const std::size_t length = old_size - count + with.size();
  if (!IsRoomy() || length > Header()->room) {
    // A new block with an eighth more room, the gap after the bytes put in: the next
    // edits move bytes in place.
    const std::string_view old = view();
    // Example: 800 bytes give room 800 + 100 + 64 = 964, a gap of 164.
    const std::size_t room = length + length / 8 + 64;
    char* block = new char[sizeof(Roomy) + room];
    const Roomy h{length, room, at + with.size()};
    std::memcpy(block, &h, sizeof h);
    char* bytes = block + sizeof(Roomy);
    std::memcpy(bytes, old.data(), at);
    std::memcpy(bytes + at, with.data(), with.size());
    // The bytes after the removed ones go to the end of the room, so the gap lies between them and
    // the inserted bytes.
    std::memcpy(bytes + room - (old.size() - at - count), old.data() + at + count, old.size() - at - count);
    Free();
    word = reinterpret_cast<std::uintptr_t>(block) | kRoomy;
    return;
  }
  // The gap moves to the change, takes the bytes removed and gives room to those put in.
  MoveGap(at);
  Roomy& h = *Header();
  // with fits because length <= room. The bytes after the change stay put, since the new gap plus
  // with.size() equals the old gap plus count.
  std::memcpy(RoomyBytes() + at, with.data(), with.size());
  h.length = length;
  h.gap = at + with.size();
}

void PackedBytes::Assign(std::string_view bytes) {
  // Called here only from constructors, on a word still kEmpty, so nothing is freed. At most 7
  // bytes fit beside the flag byte.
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
  // An in-place word owns no memory; the roomy bit is masked off to recover the block's address.
  if (!(word & 1))
    delete[] reinterpret_cast<char*>(word & ~kRoomy);
  word = kEmpty;
}

} // namespace quibo
