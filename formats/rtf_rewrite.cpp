#include "formats/rtf_rewrite.h"

#include <algorithm>
#include <cctype>
#include <cstring>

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

void RemoveRtfPageBreaks(String& rtf) {
  // In place: what is kept never runs ahead of what is read.
  std::size_t out = 0;
  for (std::size_t i = 0; i < rtf.size();) {
    if (rtf[i] != '\\') {
      rtf[out++] = rtf[i++];
      continue;
    }
    if (std::size_t n = PageBreakLength(rtf, i)) {
      i += n;
      continue;
    }
    // Any other control: keep the backslash and the character it escapes.
    rtf[out++] = rtf[i++];
    if (i < rtf.size())
      rtf[out++] = rtf[i++];
  }
  rtf.resize(out);
}

void NormalizeRtfTabs(String& rtf) {
  // A tab word stays one; so the whole change is each raw TAB becoming a tab word. Made in
  // place, back to front, so that a file without raw TABs (most) is never copied.
  constexpr std::string_view kTabWord = "\\tab ";
  const std::size_t tabs = std::count(rtf.begin(), rtf.end(), '\t');
  if (tabs == 0)
    return;
  // Each run after a TAB moves right by the words put in before it, back to front so that
  // nothing unread is overwritten; the text before the first TAB stays where it is.
  std::size_t from = rtf.size();
  rtf.resize(from + tabs * (kTabWord.size() - 1));
  std::size_t to = rtf.size();
  char* bytes = rtf.data();
  for (std::size_t left = tabs; left > 0; left--) {
    const std::size_t tab = std::string_view(bytes, from).rfind('\t');
    const std::size_t run = from - tab - 1;
    to -= run;
    std::memmove(bytes + to, bytes + tab + 1, run);
    to -= kTabWord.size();
    std::memcpy(bytes + to, kTabWord.data(), kTabWord.size());
    from = tab;
  }
}

} // namespace quibo
