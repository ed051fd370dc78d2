/*
 * Validates, formats and parses Date and Time values and reads the local clock. ScanDate and
 * ScanTime accept only the fixed-width forms that the ToString methods write. They read the digits
 * with Digits and finish with IsValid, so any other text comes back Null.
 */
#include "platform/core/datetime.h"

#include <cstdio>
#include <ctime>

namespace quibo {

int GetDaysOfMonth(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12)
    return 0;
  // Gregorian rule: year 400 is a leap year and year 100 is not; the bool then adds one day, to
  // February only.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return days[month - 1] + (month == 2 && leap);
}

bool Date::IsValid() const {
  return !IsNullInstance() && month >= 1 && month <= 12 && day >= 1 && day <= GetDaysOfMonth(month, year);
}

bool Time::IsValid() const {
  return Date::IsValid() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
         second < 60;
}

String Date::ToString() const {
  if (IsNullInstance())
    return String();
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

String Time::ToString() const {
  if (IsNullInstance())
    return String();
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

namespace {

// Reads exactly n digits at text[pos]; -1 when they are not there.
int Digits(std::string_view text, size_t pos, int n) {
  // The bounds are checked first, so no character past the end of text is read.
  if (pos + n > text.size())
    return -1;
  int v = 0;
  for (int i = 0; i < n; i++) {
    char c = text[pos + i];
    if (c < '0' || c > '9')
      return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

} // namespace

Date ScanDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-')
    return Date();
  Date d(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
  // A year with a non-digit gives -1, which IsValid alone would accept, hence the year >= 0 test;
  // a bad month or day already fails IsValid.
  return d.year >= 0 && d.IsValid() ? d : Date();
}

Time ScanTime(std::string_view text) {
  if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    return Time();
  Date d = ScanDate(text.substr(0, 10));
  if (IsNull(d))
    return Time();
  Time t(d.year, d.month, d.day, Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2));
  return t.IsValid() ? t : Time();
}

Time GetSysTime() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to the calendar form that Time
  // holds.
  return Time(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

Date GetSysDate() {
  Time t = GetSysTime();
  return Date(t.year, t.month, t.day);
}

} // namespace quibo
