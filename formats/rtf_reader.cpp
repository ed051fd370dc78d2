#include "formats/rtf_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "formats/rtf_reader_state.h"
#include "platform/draw/font.h"

namespace quibo {

namespace {

bool IsBlank(const std::u32string& text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return c == ' ' || c == '\t'; });
}

} // namespace

RichText ParseRTF(std::string_view rtf, RtfLeftOut* left_out) {
  // A byte-order mark or blanks before the document's brace are no reason to refuse it.
  if (rtf.starts_with(kUtf8ByteOrderMark))
    rtf.remove_prefix(kUtf8ByteOrderMark.size());
  while (!rtf.empty() && (rtf[0] == ' ' || rtf[0] == '\t' || rtf[0] == '\r' || rtf[0] == '\n'))
    rtf.remove_prefix(1);
  RtfReader reader(rtf);
  RichText doc = reader.Run();
  if (left_out)
    *left_out = reader.LeftOut();
  return doc;
}

RichText ParseRTF(const char* rtf) { return ParseRTF(std::string_view(rtf ? rtf : "")); }

int RtfReader::TwipsToDots(int twips) {
  if (twips == RtfTokenizer::kNoParam)
    return 0;
  std::int64_t n = std::int64_t(twips) * 5 + 6;
  std::int64_t q = n / 12;
  if (n % 12 != 0 && n < 0)
    q--;
  return (int)std::clamp<std::int64_t>(q, INT32_MIN + 1, INT32_MAX);
}

int RtfReader::TwipsToDotsClamped(int twips) { return std::clamp(TwipsToDots(twips), 0, kMaxLengthDots); }

int RtfReader::HalfPointsToDots(int halfpoints) {
  std::int64_t n = std::clamp(halfpoints, 0, 3276);
  return int((25 * n + 5) / 6);
}

RtfReader::RtfReader(std::string_view input) : tok_(input) {
  // RTF's paragraphs allow lone lines unless the file asks for widow control.
  default_paraformat_.orphan = true;
  default_font_codepage_ = RtfCodePage::Default();
  document_codepage_ = RtfCodePage::Default();
  state_.paraformat = default_paraformat_;
  state_.charformat = default_charformat_;
  state_.text.codepage = default_font_codepage_;
  tok_.SetTextState(&state_.text);
}

// Tokens ------------------------------------------------------------------------------------

RtfToken RtfReader::Token() {
  if (fresh_)
    return tok_.Token();
  fresh_ = true;
  RtfToken t = tok_.Read();
  if (t == TOKEN_OPEN) {
    if (int(stack_.size()) < kMaxGroupDepth)
      stack_.push_back(state_);
    else
      overflow_++;
  } else if (t == TOKEN_CLOSE) {
    // Border words end with their group: a width after it must not reach the state restored.
    EndBorder();
    closed_state_kept_ = false;
    if (overflow_ > 0)
      overflow_--;
    else if (stack_.size() == 1)
      // The document's own group: its state stays in force for the paragraph that the
      // end of the input still places.
      stack_.pop_back();
    else if (!stack_.empty()) {
      closed_state_ = std::exchange(state_, std::move(stack_.back()));
      closed_state_kept_ = true;
      stack_.pop_back();
    }
  }
  return t;
}

RtfToken RtfReader::NextInGroup(int depth) {
  // A destination's reader ("\*\fchars", "\fonttbl") skips its group to the closing
  // brace: when that was the brace of this group, the group has ended already.
  if (!fresh_ && Depth() < depth)
    return TOKEN_END;
  RtfToken t = Token();
  if (t == TOKEN_CLOSE && Depth() < depth) {
    Consume();
    return TOKEN_END;
  }
  return t;
}

void RtfReader::SkipGroup() { SkipToDepth(Depth()); }

void RtfReader::SkipToDepth(int depth) {
  Consume();
  while (NextInGroup(depth) != TOKEN_END)
    Consume();
}

void RtfReader::ReadGroupTokens(int depth) {
  while (NextInGroup(depth) != TOKEN_END)
    ProcessToken();
}

std::u32string RtfReader::GroupText(int depth, size_t limit) {
  std::u32string text;
  while (RtfToken t = NextInGroup(depth)) {
    if (t == TOKEN_TEXT && text.size() < limit)
      text.append(tok_.Text(), 0, limit - text.size());
    Consume();
  }
  return text;
}

// Main loop -------------------------------------------------------------------------------

RichText RtfReader::Run() {
  if (Token() == TOKEN_OPEN) {
    Consume();
    // Blanks between the brace and "\rtf" (pretty-printed files); line ends are no text.
    while (Token() == TOKEN_TEXT && IsBlank(tok_.Text()))
      Consume();
    // Files of other versions than 1 (\rtf0 of old writers, \rtf2 of some converters) hold
    // the same words: the version number is not a reason to leave the body out.
    if (IsKeyword(RTF_KW_rtf)) {
      Consume();
      while (Token() != TOKEN_END)
        ProcessToken();
      EndParagraph(false, 1);
      CloseTables(0);
      if (document_.GetPartCount() == 0) {
        // A document always has a paragraph: the one the input ended in, empty or not.
        state_.intable = false;
        EndParagraph(true, 1);
      }
    }
  }
  PlacePage();
  document_.Normalize();
  SpreadDefaultTabs(document_);
  return std::move(document_);
}

void RtfReader::ProcessToken() {
  switch (Token()) {
    case TOKEN_TEXT:
      AppendText(tok_.TakeText(), tok_.ContinuesRun());
      Consume();
      break;
    case TOKEN_KEYWORD: {
      RtfKeyword k = Keyword();
      bool starred = tok_.Starred();
      if (DispatchKeyword())
        break;
      Consume();
      // An unknown destination marked "\*" is skipped whole; the alternative picture of a
      // shape ("\*\shppict") is read.
      if (starred && k != RTF_KW_shppict)
        SkipGroup();
      break;
    }
    default: Consume(); break;
  }
}

bool RtfReader::DispatchKeyword() {
  if (Keyword() == RTF_KW_NONE)
    return false;
  NoteLeftOut();
  return ReadDestinationKeyword() || ReadSpecialKeyword() || ReadParagraphKeyword() || ReadTableKeyword() ||
         ReadCharacterKeyword();
}

// Header destinations ---------------------------------------------------------------------

bool RtfReader::ReadDestinationKeyword() {
  switch (Keyword()) {
    case RTF_KW_deff: default_font_ = ParamOr(0); break;
    case RTF_KW_htmautsp: spacing_collapses_ = true; break;
    case RTF_KW_fonttbl:
      Consume();
      state_.destination = true;
      ReadFontTable();
      // Text before any "\f" is in the default font.
      state_.charformat.Face(default_charformat_.GetFace());
      SetCodePage(default_font_codepage_);
      return true;
    case RTF_KW_colortbl:
      Consume();
      state_.destination = true;
      ReadColorTable();
      return true;
    case RTF_KW_listtable:
    case RTF_KW_listoverridetable: {
      bool overrides = Keyword() == RTF_KW_listoverridetable;
      Consume();
      state_.destination = true;
      ReadListTable(overrides);
      return true;
    }
    case RTF_KW_stylesheet:
    case RTF_KW_list:
    case RTF_KW_listoverride:
    case RTF_KW_info:
    // The producer's name, which some producers write without the "\*" of a destination.
    case RTF_KW_generator:
      state_.destination = true;
      SkipGroup();
      return true;
    default: return ReadPageKeyword() || ReadCodePage();
  }
  Consume();
  return true;
}

bool RtfReader::ReadCodePage() {
  int number = 0;
  switch (Keyword()) {
    case RTF_KW_ansi: number = 1252; break;
    case RTF_KW_mac: number = 10000; break;
    case RTF_KW_pc: number = 437; break;
    case RTF_KW_pca: number = 850; break;
    case RTF_KW_ansicpg: number = ParamOr(0); break;
    default: return false;
  }
  bool named = Keyword() == RTF_KW_ansicpg;
  Consume();
  // A code page named by number outranks the character set word, before it or after.
  if (ansicpg_seen_ && !named)
    return true;
  if (const RtfCodePage* cp = RtfCodePage::Get(number)) {
    ansicpg_seen_ = ansicpg_seen_ || named;
    // The document's code page is also that of the default font until the font table
    // names the default font's own.
    document_codepage_ = cp;
    default_font_codepage_ = cp;
    SetCodePage(cp);
  }
  return true;
}

void RtfReader::ReadFontTable() {
  // Entries stand in braces, one font each, or loose in the table itself (a table of one
  // font written without braces). An entry ends at its ";" or at its closing brace.
  int table_depth = Depth();
  int next_number = 0;
  struct Entry {
    int number = -1;
    Font::Family family = Font::Family::kAny;
    const RtfCodePage* codepage = nullptr;
    const RtfCodePage* own_codepage = nullptr; // "\cpgN", which outranks the charset
    std::u32string name;
    int generic = -1; // "\falt" naming a generic face
    bool open = false;
  } e;
  auto start = [&] {
    e = Entry();
    e.codepage = document_codepage_;
    e.open = true;
  };
  auto store = [&] {
    if (!e.open)
      return;
    e.open = false;
    int number = e.number < 0 ? next_number : e.number;
    if (number < 0 || number > kMaxFontNumber)
      return;
    std::u32string name = e.name;
    while (!name.empty() && name.back() == ' ')
      name.pop_back();
    while (!name.empty() && name.front() == ' ')
      name.erase(name.begin());
    // A face that is not installed keeps its name and draws in its family; only a
    // nameless font takes its family's generic face.
    int face = -1;
    if (name == U"STDFONT")
      face = 0;
    else if (!name.empty())
      face = Font::FindOrAddFaceName(ToUtf8(name), e.family);
    if (e.generic >= 0)
      face = e.generic;
    if (face < 0)
      face = GenericFace(e.family);
    const RtfCodePage* codepage = e.own_codepage ? e.own_codepage : e.codepage;
    fonts_[number] = FontEntry{face, codepage};
    if (number == default_font_) {
      default_charformat_.Face(face);
      default_font_codepage_ = codepage;
    }
    next_number = number + 1;
  };
  start();
  while (RtfToken t = NextInGroup(table_depth)) {
    Consume();
    if (t == TOKEN_CLOSE) {
      store(); // the brace of an entry
      continue;
    }
    if (t == TOKEN_OPEN) {
      int inner = Depth();
      if (inner == table_depth + 1)
        start();
      else if (e.open && Token() == TOKEN_KEYWORD && Keyword() == RTF_KW_falt) {
        // A generic face as the alternative is the one the writer meant: the name before
        // it is only what that face was drawn with where the file was written.
        Consume();
        int face = Font::FindFaceNameIndex(ToUtf8(GroupText(inner, 32)));
        if (face >= Font::SERIF && face <= Font::MONOSPACE)
          e.generic = face;
      } else
        SkipToDepth(inner);
      continue;
    }
    if (t == TOKEN_TEXT) {
      if (!e.open)
        continue;
      for (char32_t c : tok_.Text()) {
        if (c == ';') {
          store();
          if (Depth() == table_depth)
            start();
          else
            break;
        } else if (e.open && e.name.size() < 256)
          e.name.push_back(c);
      }
      continue;
    }
    if (!e.open) {
      if (tok_.Starred())
        SkipGroup();
      continue;
    }
    switch (Keyword()) {
      case RTF_KW_f: e.number = ParamOr(0); break;
      case RTF_KW_froman: e.family = Font::Family::kSerif; break;
      case RTF_KW_fswiss: e.family = Font::Family::kSans; break;
      case RTF_KW_fmodern: e.family = Font::Family::kMonospace; break;
      case RTF_KW_fscript: e.family = Font::Family::kScript; break;
      case RTF_KW_fdecor: e.family = Font::Family::kDecorative; break;
      case RTF_KW_fnil:
      case RTF_KW_ftech:
      case RTF_KW_fbidi: break;
      // The font's name is written in the font's own code page (a symbol font's in the
      // document's).
      case RTF_KW_fcharset:
        if (int number =
                RtfCodePageOfCharset(ParamOr(0), document_codepage_ ? document_codepage_->Number() : 1252))
          if (const RtfCodePage* cp = RtfCodePage::Get(number)) {
            e.codepage = cp;
            if (!e.own_codepage && number != RtfCodePage::kSymbol)
              SetCodePage(cp);
          }
        break;
      case RTF_KW_cpg:
        if (const RtfCodePage* cp = RtfCodePage::Get(ParamOr(0))) {
          e.own_codepage = cp;
          SetCodePage(cp);
        }
        break;
      default:
        if (tok_.Starred())
          SkipGroup();
        break;
    }
  }
  // A loose entry that lacks its ";" still defines its font.
  if (e.open && (e.number >= 0 || !e.name.empty()))
    store();
}

void RtfReader::ReadColorTable() {
  int table_depth = Depth();
  int red = -1, green = -1, blue = -1;
  while (RtfToken t = NextInGroup(table_depth)) {
    Consume();
    if (t == TOKEN_CLOSE)
      continue;
    if (t == TOKEN_OPEN) {
      SkipGroup();
      continue;
    }
    if (t == TOKEN_TEXT) {
      // One colour per ";": the components given since the previous one, the automatic
      // colour (Null) when none was.
      for (char32_t c : tok_.Text())
        if (c == ';') {
          if (red < 0 && green < 0 && blue < 0)
            colors_.push_back(Color());
          else
            colors_.push_back(Color(std::max(red, 0), std::max(green, 0), std::max(blue, 0)));
          red = green = blue = -1;
        }
      continue;
    }
    switch (Keyword()) {
      case RTF_KW_red: red = ParamOr(0) & 0xFF; break;
      case RTF_KW_green: green = ParamOr(0) & 0xFF; break;
      case RTF_KW_blue: blue = ParamOr(0) & 0xFF; break;
      default:
        if (tok_.Starred())
          SkipGroup();
        break;
    }
  }
}

// Special keywords and characters --------------------------------------------------------

bool RtfReader::ReadSpecialKeyword() {
  char32_t c = 0;
  switch (Keyword()) {
    case RTF_KW_field:
      Consume();
      ReadField();
      return true;
    case RTF_KW_nonshppict: SkipGroup(); return true;
    case RTF_KW_header:
    case RTF_KW_headerr:
    case RTF_KW_headerl:
    case RTF_KW_footer:
    case RTF_KW_footerr:
    case RTF_KW_footerl: {
      RtfKeyword k = Keyword();
      Consume();
      ReadHeaderFooter(k == RTF_KW_footer || k == RTF_KW_footerr || k == RTF_KW_footerl,
                       k == RTF_KW_headerl || k == RTF_KW_footerl);
      return true;
    }
    case RTF_KW_bkmkstart: {
      // A bookmark names its paragraph: links to it ("HYPERLINK \l") find it as a label.
      Consume();
      std::u32string name = GroupText(Depth(), 256);
      while (!name.empty() && name.back() == ' ')
        name.pop_back();
      if (para_label_.empty() && !state_.destination && !sink_ && header_depth_ == 0)
        para_label_ = ToUtf8(name);
      return true;
    }
    case RTF_KW_headerf:
    case RTF_KW_footerf: {
      bool footer = Keyword() == RTF_KW_footerf;
      Consume();
      ReadHeaderFooter(footer, false, true);
      return true;
    }
    case RTF_KW_footnote:
      Consume();
      ReadFootnote();
      return true;
    case RTF_KW_annotation: SkipGroup(); return true;
    case RTF_KW_upr:
      Consume();
      ReadUnicodePair();
      return true;
    case RTF_KW_do:
      Consume();
      ReadDrawingObject();
      return true;
    case RTF_KW_chpgn:
      // The page number written as a character of its own, as in older producers' footers.
      Consume();
      if (header_depth_ > 0 && !state_.destination && !state_.hidden && !sink_)
        para_.AppendField("VALUE", "PAGENUMBER", state_.charformat);
      return true;
    case RTF_KW_chftn:
      // The number of the footnote, which its mark in the text shows; the footnote's
      // own text needs none.
      Consume();
      if (!in_footnote_) {
        std::string number = std::to_string(++footnotes_);
        AppendText(std::u32string(number.begin(), number.end()));
      }
      return true;
    case RTF_KW_shprslt:
      // The result of a shape repeats the shape's picture or text, which the shape gave
      // already.
      if (!shape_had_picture_)
        return false;
      shape_had_picture_ = false;
      SkipGroup();
      return true;
    case RTF_KW_pict:
      Consume();
      ReadPicture();
      return true;
    case RTF_KW_shpinst:
      Consume();
      ReadShapeInstance();
      return true;
    case RTF_KW_endash: c = 0x2013; break;
    case RTF_KW_emdash: c = 0x2014; break;
    case RTF_KW_tab: c = '\t'; break;
    case RTF_KW_enspace:
    case RTF_KW_emspace: c = ' '; break;
    case RTF_KW_bullet: c = 0x2022; break;
    case RTF_KW_lquote: c = 0x2018; break;
    case RTF_KW_rquote: c = 0x2019; break;
    case RTF_KW_ldblquote: c = 0x201C; break;
    case RTF_KW_rdblquote: c = 0x201D; break;
    case RTF_KW_UNDERSCORE: c = 0x2011; break;
    case RTF_KW_line:
      // The model has no line break inside a paragraph: the line ends a paragraph, which
      // the next one continues (EndParagraph).
      Consume();
      line_ends_ = true;
      EndParagraph(true, state_.level);
      line_ends_ = false;
      return true;
    case RTF_KW_page:
      Consume();
      if (HasParaParts())
        EndParagraph(true, state_.level);
      newpage_pending_ = true;
      return true;
    case RTF_KW_sect:
      // A section ends with its last paragraph, which has no "\par" of its own. The next
      // one starts a page unless its break says otherwise (a new page is the default).
      Consume();
      EndParagraph(false, state_.level);
      newpage_pending_ = section_break_ = true;
      first_section_ = header_depth_ > 0 && first_section_;
      return true;
    case RTF_KW_sbknone:
    case RTF_KW_sbkcol:
    case RTF_KW_sbkpage:
    case RTF_KW_sbkodd:
    case RTF_KW_sbkeven:
      if (section_break_)
        newpage_pending_ = Keyword() != RTF_KW_sbknone && Keyword() != RTF_KW_sbkcol;
      Consume();
      return true;
    case RTF_KW_HYPHEN:
    case RTF_KW_COLON:
    case RTF_KW_BAR:
    case RTF_KW_bin: Consume(); return true;
    default: return false;
  }
  Consume();
  PutSpecialChar(c);
  return true;
}

void RtfReader::ReadUnicodePair() {
  if (object_depth_ >= kMaxObjectDepth) {
    SkipGroup();
    return;
  }
  object_depth_++;
  // The ANSI form is read aside and shows only when no Unicode form follows.
  int depth = Depth();
  Array<RichPara::Part> ansi;
  std::u32string ansi_sunk;
  bool unicode = false;
  while (RtfToken t = NextInGroup(depth)) {
    if (t != TOKEN_OPEN) {
      ProcessToken();
      continue;
    }
    Consume();
    int inner = Depth();
    if (IsKeyword(RTF_KW_ud)) {
      Consume();
      unicode = true;
      ReadGroupTokens(inner);
    } else if (unicode)
      SkipToDepth(inner);
    else {
      RichPara body = std::move(para_);
      para_ = RichPara();
      RichPackedParts body_packed = std::exchange(para_packed_, RichPackedParts());
      size_t sunk = sink_ ? sink_->size() : 0;
      packing_held_++;
      ReadGroupTokens(inner);
      packing_held_--;
      if (sink_ && sink_->size() > sunk) {
        ansi_sunk = sink_->substr(sunk);
        sink_->resize(sunk);
      }
      for (int i = 0; i < para_.part.GetCount(); i++)
        ansi.Add(std::move(para_.part[i]));
      para_ = std::move(body);
      para_packed_ = std::move(body_packed);
    }
  }
  object_depth_--;
  if (unicode)
    return;
  if (sink_)
    sink_->append(ansi_sunk);
  for (int i = 0; i < ansi.GetCount(); i++)
    para_.part.Add(std::move(ansi[i]));
}

// Paragraphs ------------------------------------------------------------------------------

void RtfReader::EndParagraph(bool force, int level) {
  if (sink_)
    return;
  if (!HasParaParts() && !force) {
    CloseTables(level);
    return;
  }
  RichPara::Format& f = para_.format;
  f = state_.paraformat;
  // An empty paragraph is as tall as its mark, which takes the character format in force.
  if (!HasParaParts()) {
    RichPara::CharFormat& mark = f.GetCharFormat();
    mark = state_.charformat;
    mark.link.clear();
    mark.indexentry.clear();
  }
  f.SortTabs();
  ApplyListLevel(f);
  list_text_read_ = false;
  if (list_text_ && !pntext_.empty() && f.bullet == BULLET_NONE && !f.IsNumbered())
    f.bullet = BULLET_TEXT;
  // A "\listtext" is there for readers without lists, and its "\plain" may leave the
  // label in the defaults (as LibreOffice writes it): what it does not set is the mark's,
  // as other programs format a list's label.
  if (list_text_)
    pntext_format_.Restyle(default_charformat_, state_.charformat);
  list_text_ = false;
  // A bullet or number stands in the first-line indent: it at li + fi, the text at li.
  auto clamp = [](std::int64_t v) { return (int)std::clamp<std::int64_t>(v, 0, kMaxLengthDots); };
  if (f.bullet || f.IsNumbered()) {
    f.lm = clamp(std::int64_t(state_.left_indent) + state_.first_indent);
    f.indent = clamp(-std::int64_t(state_.first_indent));
  } else {
    // A plain paragraph keeps a hanging first line, but never left of the page's margin.
    f.lm = clamp(state_.left_indent);
    f.indent = (int)std::clamp<std::int64_t>(state_.first_indent, -f.lm, kMaxLengthDots);
  }
  f.rm = clamp(state_.right_indent);
  // Paragraphs that "\line" parts are the lines of one: no space between them, and the
  // later ones at the indent of a paragraph's later lines, without a label.
  if (line_continues_) {
    f.before = 0;
    f.bullet = BULLET_NONE;
    f.GetNumberFormat() = RichPara::NumberFormat();
    f.lm = clamp(state_.left_indent);
    f.indent = 0;
    pntext_.clear();
  }
  if (line_ends_)
    f.after = 0;
  line_continues_ = line_ends_;
  section_break_ = false;
  if (newpage_pending_) {
    f.newpage = true;
    newpage_pending_ = false;
  }
  if (!state_.intable)
    PlaceSectionHeaders(f.newhdrftr, f.header_qtf, f.footer_qtf);
  if (!para_label_.empty()) {
    if (f.label.empty())
      f.label = para_label_;
    para_label_.clear();
  }
  // The paragraphs after it under the same "\pn" count on.
  state_.paraformat.reset_number = false;
  if (f.bullet == BULLET_TEXT && !pntext_.empty()) {
    // The TAB parts the list text from the paragraph's own text; a paragraph that is all
    // list text needs none.
    std::u32string bullet = pntext_;
    if (bullet.back() != '\t' && HasParaParts())
      bullet.push_back('\t');
    RichPara::Part label;
    label.text = bullet;
    label.format = pntext_format_;
    if (para_packed_.IsEmpty())
      para_.part.Insert(0, std::move(label));
    else
      para_packed_.Prepend(label, GetStyle(document_.GetStyles(), f.style).format.GetCharFormat());
  }
  pntext_.clear();
  if (state_.side_border.width > 0)
    left_out_.boxed_paras++;
  Color shading = state_.shading;
  if (state_.intable) {
    CloseTables(level);
    OpenTables(level);
    const int table = std::clamp(level, 1, int(tables_.size()));
    TableState& t = tables_[table - 1];
    Cell& cell = GrowRow(t, t.rows.back(), t.content);
    // Shading of the cell's own colour shows as it is.
    if (shading == cell.format.color)
      shading = Null;
    const ParaPlace place{table, t.rows.size(), t.content, cell.text.GetPartCount()};
    CollapseSpacing(f, place, cell.text);
    ApplyParaBorders(f, place);
    cell.text.SetPara(cell.text.GetPartCount(), para_, std::move(para_packed_), document_.GetStyles());
  } else {
    CloseTables(0);
    FitRightTabs(f);
    const ParaPlace place{0, 0, 0, document_.GetPartCount()};
    CollapseSpacing(f, place, document_);
    ApplyParaBorders(f, place);
    document_.SetPara(document_.GetPartCount(), para_, std::move(para_packed_), document_.GetStyles());
  }
  if (!IsNull(shading) && shading != White())
    left_out_.shaded_paras++;
  para_.part.Clear();
  para_.format = RichPara::Format();
  para_packed_ = RichPackedParts();
  unpacked_chars_ = 0;
}

} // namespace quibo
