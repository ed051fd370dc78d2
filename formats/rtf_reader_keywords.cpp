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

bool IsRtfDestination(RtfKeyword id) {
  switch (id) {
    case RTF_KW_fonttbl:
    case RTF_KW_colortbl:
    case RTF_KW_stylesheet:
    case RTF_KW_list:
    case RTF_KW_listoverride:
    case RTF_KW_info:
    case RTF_KW_generator:
    case RTF_KW_field:
    case RTF_KW_fldinst:
    case RTF_KW_fldrslt:
    case RTF_KW_pict:
    case RTF_KW_shpinst:
    case RTF_KW_shppict:
    case RTF_KW_nonshppict:
    case RTF_KW_shprslt:
    case RTF_KW_shptxt:
    case RTF_KW_sp:
    case RTF_KW_sn:
    case RTF_KW_sv:
    case RTF_KW_header:
    case RTF_KW_footer:
    case RTF_KW_headerr:
    case RTF_KW_footerr:
    case RTF_KW_headerl:
    case RTF_KW_footerl:
    case RTF_KW_headerf:
    case RTF_KW_footerf:
    case RTF_KW_footnote:
    case RTF_KW_bkmkstart:
    case RTF_KW_pntext:
    case RTF_KW_listtext:
    case RTF_KW_pn:
    case RTF_KW_pntxtb:
    case RTF_KW_pntxta:
    case RTF_KW_listtable:
    case RTF_KW_listoverridetable:
    case RTF_KW_leveltext:
    case RTF_KW_annotation:
    case RTF_KW_ud:
    case RTF_KW_do:
    case RTF_KW_dptxbxtext: return true;
    default: return false;
  }
}

} // namespace quibo
