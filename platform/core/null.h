// Null: the "no value" of the platform's plain types. The int Null is INT_MIN; the
// int64 Null is INT64_MIN; the double Null is -infinity... kept as the lowest double.
#pragma once

#include <climits>
#include <cstdint>
#include <limits>
#include <string>

namespace quibo {

struct NullType {
  constexpr operator int() const { return INT_MIN; }
  constexpr operator std::int64_t() const { return INT64_MIN; }
  constexpr operator double() const { return -std::numeric_limits<double>::max(); }
  operator std::string() const { return std::string(); }
  operator std::u32string() const { return std::u32string(); }
};
inline constexpr NullType Null{};

constexpr int INT_NULL = INT_MIN;
constexpr std::int64_t INT64_NULL = INT64_MIN;
constexpr double DOUBLE_NULL = -std::numeric_limits<double>::max();

constexpr bool IsNull(int v) { return v == INT_MIN; }
constexpr bool IsNull(std::int64_t v) { return v == INT64_MIN; }
constexpr bool IsNull(double v) { return v <= DOUBLE_NULL; }
inline bool IsNull(const std::string& s) { return s.empty(); }
inline bool IsNull(const std::u32string& s) { return s.empty(); }
template <class T>
bool IsNull(const T& v) requires requires {
  v.IsNullInstance();
}
{ return v.IsNullInstance(); }

// Nvl: the first argument unless it is Null.
template <class T>
T Nvl(const T& a, const T& b) {
  return IsNull(a) ? b : a;
}

} // namespace quibo
