/*
 * Formats page-number text by scanning the format byte by byte. Plain bytes and %% are copied as
 * they are. Each conversion that passes the checks is handed alone to snprintf with one of the two
 * numbers, so snprintf never sees any letter but an integer one.
 */
#include "richtext/layout/page_number_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quibo {

namespace {

constexpr int kMaxWidth = 100;

bool IsFlag(char c) { return std::strchr("-+ #0", c) != nullptr && c != 0; }
bool IsIntConversion(char c) { return c && std::strchr("diuxXo", c) != nullptr; }

} // namespace

String FormatPageNumber(const String& format, int page, int count) {
  const int args[2] = {page, count};
  int used = 0;
  String out;
  size_t i = 0, n = format.size();
  while (i < n) {
    char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    // A conversion: '%', flags, width, one integer letter.
    size_t j = i + 1;
    while (j < n && IsFlag(format[j]))
      ++j;
    int width = 0;
    bool too_wide = false;
    while (j < n && format[j] >= '0' && format[j] <= '9') {
      width = width * 10 + (format[j] - '0');
      // Capping at 101 stops a long digit run from overflowing width and still marks the
      // conversion as rejected.
      if (width > kMaxWidth)
        too_wide = true, width = kMaxWidth + 1;
      ++j;
    }
    if (j >= n || !IsIntConversion(format[j]) || too_wide || used >= 2) {
      out += c; // not one of ours: the '%' stands as it is, and so does what follows
      ++i;
      continue;
    }
    String directive = format.substr(i, j + 1 - i);
    char conv = format[j];
    char buf[160];
    int len = conv == 'd' || conv == 'i'
                  ? std::snprintf(buf, sizeof buf, directive.c_str(), args[used])
                  : std::snprintf(buf, sizeof buf, directive.c_str(), unsigned(args[used]));
    // snprintf returns the length it would have written, so the copy stops at what the 160-byte
    // buffer holds.
    if (len > 0)
      out.append(buf, std::min<size_t>(size_t(len), sizeof buf - 1));
    ++used;
    i = j + 1;
  }
  return out;
}

} // namespace quibo
