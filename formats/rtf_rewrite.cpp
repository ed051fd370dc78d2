#include "formats/rtf_rewrite.h"

#include <cctype>

namespace quibo {

namespace {

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of a page-break control word starting at the backslash at `i`, with its
// parameter and delimiting blank; 0 when another word or symbol starts there.
std::size_t PageBreakLength(std::string_view rtf, std::size_t i) {
  for (std::string_view word : {std::string_view("\\pagebb"), std::string_view("\\page")}) {
    if (rtf.substr(i, word.size()) != word)
      continue;
    std::size_t end = i + word.size();
    if (end < rtf.size() && IsLetter(rtf[end]))
      continue;
    if (end < rtf.size() && rtf[end] == '-' && end + 1 < rtf.size() && IsDigit(rtf[end + 1]))
      ++end;
    while (end < rtf.size() && IsDigit(rtf[end]))
      ++end;
    if (end < rtf.size() && rtf[end] == ' ')
      ++end;
    return end - i;
  }
  return 0;
}

} // namespace

String RemoveRtfPageBreaks(std::string_view rtf) {
  String out;
  out.reserve(rtf.size());
  for (std::size_t i = 0; i < rtf.size();) {
    if (rtf[i] != '\\') {
      out += rtf[i++];
      continue;
    }
    if (std::size_t n = PageBreakLength(rtf, i)) {
      i += n;
      continue;
    }
    // Any other control: keep the backslash and the character it escapes.
    out += rtf[i++];
    if (i < rtf.size())
      out += rtf[i++];
  }
  return out;
}

String NormalizeRtfTabs(std::string_view rtf) {
  // A tab word stays one; so the whole change is each raw TAB becoming a tab word, made in
  // one pass of whole runs (a long document has few tabs).
  constexpr std::string_view kTabWord = "\\tab ";
  String out;
  out.reserve(rtf.size());
  for (std::size_t i = 0;;) {
    const std::size_t tab = rtf.find('\t', i);
    out.append(rtf.substr(i, tab == std::string_view::npos ? std::string_view::npos : tab - i));
    if (tab == std::string_view::npos)
      return out;
    out += kTabWord;
    i = tab + 1;
  }
}

} // namespace quibo
