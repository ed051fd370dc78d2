// PackedBytes: the bytes of a packed paragraph in one word. A text may hold a million
// paragraphs, most of them short or empty: up to 7 bytes (an empty paragraph's format
// mask) sit in the word itself, more on the heap behind their length. Bytes changed in
// place (Splice, a long paragraph being edited) get room to grow, kept as a gap where the
// last change was: a key then moves the bytes between it and the last key, not the half
// of a paragraph of megabytes after it. Reading all the bytes closes the gap; reading a
// range (View) moves it out of the range only. So reading changes the block: bytes
// being changed are read by one thread only (a copy is made gapless).
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace quibo {

class PackedBytes {
 public:
  PackedBytes() = default;
  explicit PackedBytes(std::string_view bytes) { Assign(bytes); }
  PackedBytes(const PackedBytes& src) { Assign(src.view()); }
  PackedBytes(PackedBytes&& src) noexcept : word(src.word) { src.word = kEmpty; }
  PackedBytes& operator=(const PackedBytes& src);
  PackedBytes& operator=(PackedBytes&& src) noexcept;
  PackedBytes& operator=(std::string_view bytes);
  ~PackedBytes() { Free(); }

  std::string_view view() const;
  operator std::string_view() const { return view(); }
  // Bytes [from, to) (clamped to the bytes) in one piece.
  std::string_view View(std::size_t from, std::size_t to) const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // The bytes sit in the word itself (short ones): comparing them costs nothing.
  bool InPlace() const { return (word & 1) != 0; }
  friend bool operator==(const PackedBytes& a, std::string_view b) { return a.view() == b; }
  // Replaces count bytes from at (both clamped to the bytes) by with, which must not lie
  // in these bytes.
  void Splice(std::size_t at, std::size_t count, std::string_view with);

 private:
  static_assert(std::endian::native == std::endian::little, "the in-place bytes follow the low byte");
  // The low bit set: the bytes are in place, their count in bits 1..3, the bytes in the
  // word's other seven bytes. Clear: a heap block (aligned, so its two low bits are 0)
  // holding the length and the bytes; with bit 1 set, a Roomy header and room bytes,
  // the gap of room - length bytes after the first `gap` bytes.
  struct Roomy {
    std::size_t length;
    std::size_t room;
    std::size_t gap;
  };
  static constexpr std::uintptr_t kEmpty = 1;
  static constexpr std::uintptr_t kRoomy = 2;
  static constexpr std::size_t kInPlace = sizeof(std::uintptr_t) - 1;

  void Assign(std::string_view bytes);
  void Free();
  bool IsRoomy() const { return (word & 3) == kRoomy; }
  Roomy* Header() const { return reinterpret_cast<Roomy*>(word & ~kRoomy); }
  char* RoomyBytes() const { return reinterpret_cast<char*>(word & ~kRoomy) + sizeof(Roomy); }
  // Moves the gap of roomy bytes to after the first `at` bytes.
  void MoveGap(std::size_t at) const;

  std::uintptr_t word = kEmpty;
};

} // namespace quibo
