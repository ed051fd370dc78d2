/*
 * Sorts the language codes in place and pairs each code with its text, where code 0 reads as the
 * translated "None".
 */
#include "editor/language_list.h"

#include <algorithm>

#include "platform/core/language.h"
#include "platform/core/translate.h"

namespace quibo {

String LanguageListText(int code) { return code == 0 ? String(t_("None")) : LanguageCodeToText(code); }

Vector<std::pair<int, String>> LanguageListEntries(Vector<int>& codes) {
  // The caller's vector is left in ascending order too, and duplicate codes keep one entry each.
  std::sort(codes.begin(), codes.end());
  Vector<std::pair<int, String>> entries;
  entries.reserve(codes.size());
  for (int code : codes)
    entries.emplace_back(code, LanguageListText(code));
  return entries;
}

} // namespace quibo
