// Format: printf-like formatting that is type-safe. The format text must be known when
// the program is compiled (a string literal): user or file data can never act as a format.
// A translated format goes through FormatText::Translated, which looks the literal up with
// t_ (translations come from the program's own tables).
//
// Specifications: %[N$][flags][width][.precision]conversion with the flags "-+ 0#" and the
// conversions d i u x X o c s f F e E g G and %%. "N$" takes the N-th argument (from 1)
// instead of the next one, so that a translation may put them in another order; the
// conversions without a number take the arguments in order, apart from the numbered ones.
// Each argument is taken by its own type: integers of any width, floating point, bool (as
// 0/1), String, const char*, WString (as UTF-8), char32_t and Value (as its text form). A
// conversion that does not fit the argument's kind formats the argument's text form under
// the same width and '-' flag ("%d" of a String gives the String). Missing arguments format
// as empty, extra ones are ignored; an int Null formats as empty under %d, as AsString does.
#pragma once

#include "platform/core/text.h"
#include "platform/core/translate.h"
#include "platform/core/value.h"

#include <concepts>
#include <string_view>
#include <type_traits>
#include <variant>

namespace quibo {

class FormatText {
 public:
  consteval FormatText(const char* text) : text_(text) {}
  // The translation of a format literal in the current language.
  static FormatText Translated(FormatText english) { return FormatText(t_(english.text_), 0); }
  const char* Get() const { return text_; }

 private:
  FormatText(const char* text, int) : text_(text) {}
  const char* text_;
};

struct FormatArg {
  std::variant<std::monostate, int64, qword, double, std::string_view, String, char32_t> v;
  bool int_null = false; // an int or int64 that was Null

  FormatArg() = default;
  template <std::signed_integral T>
  FormatArg(T x) : v(static_cast<int64>(x)) {
    if constexpr (sizeof(T) == sizeof(int))
      int_null = x == INT_MIN;
    if constexpr (sizeof(T) == sizeof(int64))
      int_null = x == INT64_MIN;
  }
  template <std::unsigned_integral T>
  FormatArg(T x) : v(static_cast<qword>(x)) {}
  FormatArg(bool x) : v(static_cast<int64>(x)) {}
  FormatArg(char x) : v(static_cast<int64>(x)) {}
  FormatArg(char32_t x) : v(x) {}
  FormatArg(float x) : v(static_cast<double>(x)) {}
  FormatArg(double x) : v(x) {}
  FormatArg(const char* x) : v(std::string_view(x ? x : "")) {}
  FormatArg(const String& x) : v(std::string_view(x)) {}
  FormatArg(std::string_view x) : v(x) {}
  FormatArg(const WString& x) : v(ToUtf8(x)) {}
  FormatArg(const Value& x) : v(x.ToString()) {}
};

String FormatArgs(const char* format, const FormatArg* args, int count);

template <class... Args>
String Format(FormatText format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatArgs(format.Get(), nullptr, 0);
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return FormatArgs(format.Get(), list, static_cast<int>(sizeof...(Args)));
  }
}

} // namespace quibo
