/*
 * Maps RTF control words to small integer ids and back. kNames holds each id's text at the index
 * equal to its enum value, built from the same macro list as the enum. A hash map built once
 * inverts it for lookups, and two switches sort ids into destinations and drawn border styles.
 */
#include "formats/rtf_reader_keywords.h"

#include <unordered_map>

namespace quibo {

namespace {

// Order must match the enum exactly: index 0 is RTF_KW_NONE's empty name, then the macro list,
// then "-", ":", "_", "|" in the order RTF_KW_HYPHEN to RTF_KW_BAR. An entry added on one side
// only shifts every later id.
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
  // Built on the first call only, with thread-safe static initialization. Keys are views into
  // kNames, which lives as long as the program.
  static const std::unordered_map<std::string_view, RtfKeyword> map = [] {
    std::unordered_map<std::string_view, RtfKeyword> m;
    // Starting at 1 keeps RTF_KW_NONE's empty name out of the keys; "" then misses and still
    // yields RTF_KW_NONE.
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
  // Matching is exact and case-sensitive: "Par" misses and gives RTF_KW_NONE.
  return q == map.end() ? RTF_KW_NONE : q->second;
}

std::string_view RtfKeywordName(RtfKeyword id) {
  // Ids outside the table, such as RTF_KW_COUNT or -1, give an empty view instead of reading past
  // kNames.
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

bool IsRtfBorderLine(RtfKeyword id) {
  switch (id) {
    case RTF_KW_brdrs:
    case RTF_KW_brdrth:
    case RTF_KW_brdrsh:
    case RTF_KW_brdrdb:
    case RTF_KW_brdrtriple:
    case RTF_KW_brdrwavy:
    case RTF_KW_brdrwavydb:
    case RTF_KW_brdrdot:
    case RTF_KW_brdrdash:
    case RTF_KW_brdrdashsm:
    case RTF_KW_brdrdashd:
    case RTF_KW_brdrdashdd:
    case RTF_KW_brdrdashdot:
    case RTF_KW_brdrdashdotdot:
    case RTF_KW_brdrdashdotstr:
    case RTF_KW_brdrhair:
    case RTF_KW_brdrtnthsg:
    case RTF_KW_brdrthtnsg:
    case RTF_KW_brdrtnthtnsg:
    case RTF_KW_brdrtnthmg:
    case RTF_KW_brdrthtnmg:
    case RTF_KW_brdrtnthtnmg:
    case RTF_KW_brdrtnthlg:
    case RTF_KW_brdrthtnlg:
    case RTF_KW_brdrtnthtnlg:
    case RTF_KW_brdremboss:
    case RTF_KW_brdrengrave:
    case RTF_KW_brdroutset:
    case RTF_KW_brdrinset:
    case RTF_KW_brdrframe: return true;
    default: return false;
  }
}

} // namespace quibo
