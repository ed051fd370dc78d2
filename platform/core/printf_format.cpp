/*
 * Formats a printf-style format over an array of FormatArg values. FormatArgs scans the format,
 * copies literal text, parses each specification into a Spec and picks its argument by number or
 * in turn. FormatOne then chooses by conversion and argument kind. Numeric cases go through
 * Printf, which rebuilds a C format from the Spec alone; every other case pads the argument's text
 * form with Pad.
 */
#include "platform/core/printf_format.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace quibo {

namespace {

// Width and precision are -1 when the specification gives none; flags are kept as written, repeats
// included.
struct Spec {
  String flags;
  int width = -1;
  int precision = -1;
  char conversion = 0;
};

void Pad(String& out, std::string_view text, const Spec& spec) {
  // Width is measured with Utf8Length rather than in bytes. Only the '-' flag affects padding
  // here; '0' takes effect only on the snprintf paths.
  size_t len = static_cast<size_t>(Utf8Length(text));
  size_t width = spec.width > 0 ? static_cast<size_t>(spec.width) : 0;
  bool left = spec.flags.find('-') != String::npos;
  if (!left && len < width)
    out.append(width - len, ' ');
  out.append(text);
  if (left && len < width)
    out.append(width - len, ' ');
}

// Runs snprintf with a format we build from a parsed spec and a value of the matching C
// type, so the C library never sees a format or a type from outside.
template <class T>
void Printf(String& out, const Spec& spec, const char* length, T value) {
  char fmt[32];
  String f = "%" + spec.flags;
  if (spec.width >= 0)
    f += std::to_string(spec.width);
  if (spec.precision >= 0)
    f += "." + std::to_string(spec.precision);
  f += length;
  f += spec.conversion;
  std::snprintf(fmt, sizeof fmt, "%s", f.c_str());
  // The first call only measures. The buffer gets one extra byte for snprintf's terminating NUL,
  // which the last resize removes. A count of zero or less appends nothing.
  int n = std::snprintf(nullptr, 0, fmt, value);
  if (n <= 0)
    return;
  size_t at = out.size();
  out.resize(at + static_cast<size_t>(n) + 1);
  std::snprintf(out.data() + at, static_cast<size_t>(n) + 1, fmt, value);
  out.resize(at + static_cast<size_t>(n));
}

String TextForm(const FormatArg& a) {
  if (a.int_null)
    return String();
  if (auto* p = std::get_if<int64>(&a.v))
    return std::to_string(*p);
  if (auto* p = std::get_if<qword>(&a.v))
    return std::to_string(*p);
  if (auto* p = std::get_if<double>(&a.v))
    return AsString(*p);
  if (auto* p = std::get_if<std::string_view>(&a.v))
    return String(*p);
  if (auto* p = std::get_if<String>(&a.v))
    return *p;
  if (auto* p = std::get_if<char32_t>(&a.v))
    return ToUtf8(*p);
  return String();
}

void FormatOne(String& out, const Spec& spec, const FormatArg& a) {
  char c = spec.conversion;
  bool is_int = std::holds_alternative<int64>(a.v) || std::holds_alternative<qword>(a.v);
  bool is_double = std::holds_alternative<double>(a.v);
  if (a.int_null) {
    Pad(out, "", spec);
    return;
  }
  if ((c == 'd' || c == 'i') && is_int) {
    if (auto* p = std::get_if<int64>(&a.v)) {
      Printf(out, spec, "ll", static_cast<long long>(*p));
    } else {
      // An unsigned 64-bit value under %d is printed with %u, so a value above INT64_MAX does not
      // come out negative.
      Spec u = spec;
      u.conversion = 'u';
      Printf(out, u, "ll", static_cast<unsigned long long>(std::get<qword>(a.v)));
    }
    return;
  }
  if ((c == 'u' || c == 'x' || c == 'X' || c == 'o') && is_int) {
    // A signed value under an unsigned conversion is reinterpreted as 64-bit unsigned: -1 under %x
    // gives ffffffffffffffff.
    unsigned long long u = std::holds_alternative<int64>(a.v)
                               ? static_cast<unsigned long long>(std::get<int64>(a.v))
                               : std::get<qword>(a.v);
    Printf(out, spec, "ll", u);
    return;
  }
  if (std::strchr("fFeEgG", c) && (is_double || is_int)) {
    double d = is_double                            ? std::get<double>(a.v)
               : std::holds_alternative<int64>(a.v) ? static_cast<double>(std::get<int64>(a.v))
                                                    : static_cast<double>(std::get<qword>(a.v));
    Printf(out, spec, "", d);
    return;
  }
  // An integer under %c is taken as a code point and written as UTF-8.
  if (c == 'c' && (is_int || std::holds_alternative<char32_t>(a.v))) {
    char32_t ch = std::holds_alternative<char32_t>(a.v)
                      ? std::get<char32_t>(a.v)
                      : static_cast<char32_t>(std::holds_alternative<int64>(a.v)
                                                  ? std::get<int64>(a.v)
                                                  : static_cast<int64>(std::get<qword>(a.v)));
    Pad(out, ToUtf8(ch), spec);
    return;
  }
  String text = TextForm(a);
  if (c == 's' && spec.precision >= 0) {
    // Precision cuts at a character, never inside a UTF-8 sequence.
    WString w = FromUtf8(text);
    if (w.size() > static_cast<size_t>(spec.precision))
      text = ToUtf8(w.substr(0, static_cast<size_t>(spec.precision)));
  }
  Pad(out, text, spec);
}

} // namespace

String FormatArgs(const char* format, const FormatArg* args, int count) {
  String out;
  int next = 0;
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      out += '%';
      p++;
      continue;
    }
    // "%2$s": the argument by its number, from 1, so that a translation can reorder them.
    int numbered = -1;
    if (*p >= '1' && *p <= '9') {
      const char* digits = p;
      int n = 0;
      while (*p >= '0' && *p <= '9')
        n = std::min(n * 10 + (*p++ - '0'), 4096);
      if (*p == '$') {
        numbered = n - 1;
        p++;
      } else {
        p = digits;
      }
    }
    Spec spec;
    while (*p && std::strchr("-+ 0#", *p))
      spec.flags += *p++;
    auto number = [&](int& v) {
      if (*p < '0' || *p > '9')
        return;
      v = 0;
      while (*p >= '0' && *p <= '9')
        v = std::min(v * 10 + (*p++ - '0'), 4096);
    };
    number(spec.width);
    if (*p == '.') {
      p++;
      spec.precision = 0;
      number(spec.precision);
    }
    // "%5k" copies "%5" here, and 'k' goes out as ordinary text on the next pass; a '%' at the
    // very end is copied alone.
    if (!*p || !std::strchr("diuxXocsfFeEgG", *p)) {
      out.append(start, static_cast<size_t>(p - start)); // not a conversion: copied as written
      continue;
    }
    spec.conversion = *p++;
    // A numbered specification leaves the running index alone, so "%2$s %s" takes argument 2 and
    // then argument 1.
    const int index = numbered >= 0 ? numbered : next++;
    // An argument number past count formats as blank padding of the given width.
    if (index < count)
      FormatOne(out, spec, args[index]);
    else
      Pad(out, "", spec);
  }
  return out;
}

} // namespace quibo
