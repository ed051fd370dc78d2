// The list table of the RTF reader: the lists with their levels' number styles and texts,
// the overrides that give each list its "\ls" number, and what a paragraph of a list shows
// when it brings no list text of its own, or gives its numbering the older way too.
#include <algorithm>

#include "formats/rtf_reader_state.h"

namespace quibo {

namespace {

constexpr size_t kMaxLists = 4096;
constexpr size_t kMaxLevels = 9;
constexpr size_t kMaxLevelText = 256; // a level text's length is one byte

// A level's number format ("\levelnfc") as the model's number style; bullets (23) and
// texts without a number (255) have none, other numbers count in decimal.
std::uint8_t NumberStyle(int nfc) {
  switch (nfc) {
    case 1: return NUMBER_I;
    case 2: return NUMBER_i;
    case 3: return NUMBER_A;
    case 4: return NUMBER_a;
    case 23:
    case 255: return NUMBER_NONE;
    default: return NUMBER_1;
  }
}

// The level numbers in a level text: the model counts 8 levels.
bool IsLevelNumber(char32_t c) { return c < 8; }

// Text of a level text without its level numbers and other control characters.
String LevelText(const std::u32string& text) {
  std::u32string out;
  for (char32_t c : text)
    AppendRtfChar(out, c);
  return ToUtf8(out);
}

} // namespace

void RtfReader::ReadListTable(bool overrides) {
  int depth = Depth();
  while (RtfToken t = NextInGroup(depth)) {
    Consume();
    if (t != TOKEN_OPEN)
      continue;
    int inner = Depth();
    if (overrides)
      ReadListOverride(inner);
    else if (IsKeyword(RTF_KW_list)) {
      Consume();
      int id = -1;
      std::vector<ListLevel> levels = ReadList(inner, id);
      if (id >= 0 && (lists_.size() < kMaxLists || lists_.count(id)))
        lists_[id] = std::move(levels);
    } else
      SkipToDepth(inner);
  }
}

std::vector<RtfReader::ListLevel> RtfReader::ReadList(int depth, int& id) {
  std::vector<ListLevel> levels;
  while (RtfToken t = NextInGroup(depth)) {
    if (t == TOKEN_OPEN) {
      Consume();
      int inner = Depth();
      if (IsKeyword(RTF_KW_listlevel) && levels.size() < kMaxLevels) {
        Consume();
        levels.push_back(ReadListLevel(inner));
      } else
        SkipToDepth(inner);
      continue;
    }
    if (t == TOKEN_KEYWORD && Keyword() == RTF_KW_listid)
      id = ParamOr(-1);
    Consume();
  }
  return levels;
}

RtfReader::ListLevel RtfReader::ReadListLevel(int depth) {
  ListLevel level;
  int nfc = 0;
  while (RtfToken t = NextInGroup(depth)) {
    if (t == TOKEN_OPEN) {
      Consume();
      int inner = Depth();
      if (IsKeyword(RTF_KW_leveltext)) {
        Consume();
        tok_.KeepControlBytes(true);
        std::u32string text = GroupText(inner, kMaxLevelText + 1);
        tok_.KeepControlBytes(false);
        // The first character is the text's length; a ";" ends it.
        if (!text.empty())
          text.erase(0, 1);
        level.text = text.substr(0, text.find(U';'));
      } else
        SkipToDepth(inner);
      continue;
    }
    if (t == TOKEN_KEYWORD)
      switch (Keyword()) {
        case RTF_KW_levelnfc:
        case RTF_KW_levelnfcn: nfc = ParamOr(0); break;
        case RTF_KW_levelfollow: level.follow = std::clamp(ParamOr(0), 0, 2); break;
        case RTF_KW_f:
          if (auto it = fonts_.find(ParamOr(0)); it != fonts_.end())
            level.face = it->second.face;
          break;
        default: break;
      }
    Consume();
  }
  level.style = NumberStyle(nfc);
  level.bullet = nfc == 23;
  return level;
}

void RtfReader::ReadListOverride(int depth) {
  int id = -1, ls = -1;
  while (RtfToken t = NextInGroup(depth)) {
    if (t == TOKEN_KEYWORD && Depth() == depth && Keyword() == RTF_KW_listid)
      id = ParamOr(-1);
    if (t == TOKEN_KEYWORD && Depth() == depth && Keyword() == RTF_KW_ls)
      ls = ParamOr(-1);
    Consume();
  }
  if (id >= 0 && ls > 0 && (list_overrides_.size() < kMaxLists || list_overrides_.count(ls)))
    list_overrides_[ls] = id;
}

// A paragraph of a list takes its number from the list's level: one without a list text
// of its own its number or label too (the list's label outranks the bullet of a "\pn",
// which is there for older readers), one numbered the older way ("\pn") the texts and styles of
// its number, as other readers show it.
void RtfReader::ApplyListLevel(RichPara::Format& f) {
  auto over = list_overrides_.find(state_.ls);
  if (state_.ls <= 0 || over == list_overrides_.end())
    return;
  auto list = lists_.find(over->second);
  int ilvl = std::clamp(state_.ilvl, 0, 7);
  if (list == lists_.end() || ilvl >= int(list->second.size()))
    return;
  const std::vector<ListLevel>& levels = list->second;
  const ListLevel& level = levels[ilvl];
  bool numbered = f.IsNumbered() && !f.bullet;
  if (!numbered && (f.bullet == BULLET_TEXT || list_text_read_))
    return;
  bool has_number = level.style != NUMBER_NONE && std::any_of(level.text.begin(), level.text.end(),
                                                              [](char32_t c) { return IsLevelNumber(c); });
  if (has_number) {
    RichPara::NumberFormat& n = f.GetNumberFormat();
    // A list counts on from its own paragraphs before; another list starts again.
    bool reset = numbered ? n.reset_number : list_counted_[ilvl] != state_.ls;
    n = RichPara::NumberFormat();
    size_t first = level.text.size(), last = 0;
    for (size_t i = 0; i < level.text.size(); i++)
      if (char32_t k = level.text[i]; IsLevelNumber(k)) {
        first = std::min(first, i);
        last = i;
        n.level_style[k] = k < levels.size() && levels[k].style ? levels[k].style : std::uint8_t(NUMBER_1);
      }
    n.level_style[ilvl] = level.style;
    n.before_number = LevelText(level.text.substr(0, first));
    n.after_number = LevelText(level.text.substr(last + 1));
    n.reset_number = reset;
    f.bullet = BULLET_NONE;
    list_counted_[ilvl] = state_.ls;
  } else if (!numbered && !level.text.empty()) {
    // A bullet has no number to show: a text that refers to level numbers (left from
    // the number the level was before) shows the bullet, in the text's face.
    bool refers =
        std::any_of(level.text.begin(), level.text.end(), [](char32_t c) { return IsLevelNumber(c); });
    bool bullet = level.bullet && refers;
    pntext_ = bullet ? std::u32string(U"\u2022") : FromUtf8(LevelText(level.text));
    if (level.follow < 2)
      pntext_.push_back(level.follow == 0 ? '\t' : ' ');
    pntext_format_ = state_.charformat;
    if (level.face >= 0 && !bullet)
      pntext_format_.Face(level.face);
    f.bullet = BULLET_TEXT;
  }
}

} // namespace quibo
