#include "formats/rtf_reader_keywords.h"

#include <unordered_map>

namespace quibo {

namespace {

const std::string_view kNames[RTF_KW_COUNT] = {
    "",
#define QUIBO_RTF_KW_NAME(name) #name,
    QUIBO_RTF_KEYWORDS(QUIBO_RTF_KW_NAME)
#undef QUIBO_RTF_KW_NAME
        "-",
    ":",
    "_",
    "|",
};

const std::unordered_map<std::string_view, RtfKeyword>& KeywordMap() {
  static const std::unordered_map<std::string_view, RtfKeyword> map = [] {
    std::unordered_map<std::string_view, RtfKeyword> m;
    for (int i = 1; i < RTF_KW_COUNT; i++)
      m.emplace(kNames[i], (RtfKeyword)i);
    return m;
  }();
  return map;
}

} // namespace

RtfKeyword FindRtfKeyword(std::string_view word) {
  const auto& map = KeywordMap();
  auto q = map.find(word);
  return q == map.end() ? RTF_KW_NONE : q->second;
}

std::string_view RtfKeywordName(RtfKeyword id) {
  return id >= 0 && id < RTF_KW_COUNT ? kNames[id] : std::string_view();
}

} // namespace quibo
