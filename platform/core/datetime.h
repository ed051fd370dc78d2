// Date and Time: calendar values in local time. A default Date or Time is Null.
#pragma once

#include "platform/core/null.h"
#include "platform/core/text.h"

#include <climits>
#include <compare>
#include <cstddef>
#include <functional>
#include <string_view>

namespace quibo {

struct Date {
  int year = INT_MIN; // INT_MIN: Null
  int month = 0;      // 1..12
  int day = 0;        // 1..31

  constexpr Date() = default;
  constexpr Date(NullType) {}
  constexpr Date(int y, int m, int d) : year(y), month(m), day(d) {}

  bool IsNullInstance() const { return year == INT_MIN; }
  // True for a real calendar day (leap years counted).
  bool IsValid() const;
  // "YYYY-MM-DD"; empty for Null.
  String ToString() const;

  friend constexpr bool operator==(const Date&, const Date&) = default;
  friend constexpr auto operator<=>(const Date&, const Date&) = default;
};

struct Time : Date {
  int hour = 0;
  int minute = 0;
  int second = 0;

  constexpr Time() = default;
  constexpr Time(NullType) {}
  constexpr Time(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
      : Date(y, mo, d), hour(h), minute(mi), second(s) {}

  bool IsValid() const;
  // "YYYY-MM-DD HH:MM:SS"; empty for Null.
  String ToString() const;

  friend constexpr bool operator==(const Time&, const Time&) = default;
  friend constexpr auto operator<=>(const Time&, const Time&) = default;
};

int GetDaysOfMonth(int month, int year);
Date GetSysDate();
Time GetSysTime();
// Reads the forms ToString writes; Null on anything else.
Date ScanDate(std::string_view text);
Time ScanTime(std::string_view text);

inline String AsString(const Date& d) { return d.ToString(); }
inline String AsString(const Time& t) { return t.ToString(); }

} // namespace quibo

template <>
struct std::hash<quibo::Date> {
  std::size_t operator()(const quibo::Date& d) const {
    return std::hash<long long>()((static_cast<long long>(d.year) * 16 + d.month) * 32 + d.day);
  }
};
template <>
struct std::hash<quibo::Time> {
  std::size_t operator()(const quibo::Time& t) const {
    return std::hash<quibo::Date>()(t) * 86413u +
           static_cast<std::size_t>((t.hour * 60 + t.minute) * 60 + t.second);
  }
};
