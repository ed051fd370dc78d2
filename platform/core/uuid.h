// Uuid: a 128-bit identifier in two 64-bit halves. Null when both halves are 0 (that is
// the id of the default style); Uuid::Create never gives Null.
#pragma once

#include "platform/core/null.h"
#include "platform/core/text.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <string_view>

namespace quibo {

struct Uuid {
  qword a = 0;
  qword b = 0;

  constexpr Uuid() = default;
  constexpr Uuid(NullType) {}
  constexpr Uuid(qword a, qword b) : a(a), b(b) {}

  // A new random id from the system's random source (never all zero).
  static Uuid Create();

  bool IsNullInstance() const { return a == 0 && b == 0; }
  // 32 upper-case hexadecimal digits: a's upper and lower 32 bits, then b's.
  String ToString() const;
  // Reads exactly 32 hexadecimal digits (either case) as ToString writes them; Null
  // when the text is anything else.
  static Uuid FromString(std::string_view text);
  std::size_t GetHashValue() const;

  friend constexpr bool operator==(const Uuid&, const Uuid&) = default;
  friend constexpr auto operator<=>(const Uuid&, const Uuid&) = default;
};

inline String AsString(const Uuid& id) { return id.ToString(); }

} // namespace quibo

template <>
struct std::hash<quibo::Uuid> {
  std::size_t operator()(const quibo::Uuid& id) const { return id.GetHashValue(); }
};
