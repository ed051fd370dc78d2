// PackedBytes: the bytes of a packed paragraph in one word. A text may hold a million
// paragraphs, most of them short or empty: up to 7 bytes (an empty paragraph's format
// mask) sit in the word itself, more on the heap behind their length. Bytes changed in
// place (Splice, a long paragraph being edited) get room to grow behind them, so that a
// key in a long paragraph moves its bytes instead of copying them.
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
  std::size_t size() const { return view().size(); }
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
  // holding the length and the bytes; with bit 1 set, the length, the room and the bytes.
  static constexpr std::uintptr_t kEmpty = 1;
  static constexpr std::uintptr_t kRoomy = 2;
  static constexpr std::size_t kInPlace = sizeof(std::uintptr_t) - 1;

  void Assign(std::string_view bytes);
  void Free();

  std::uintptr_t word = kEmpty;
};

} // namespace quibo
