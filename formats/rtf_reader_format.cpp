// Paragraph and character keywords of the RTF reader: alignment, indents, spacing, tab
// stops, borders (as rules), bullets, table nesting of paragraphs, and the font, size,
// style flags and colours of text. Settings go into the group state and last until its
// group closes.
#include <algorithm>

#include "formats/rtf_reader_state.h"
#include "platform/core/language.h"

namespace quibo {

bool RtfReader::ReadParagraphKeyword() {
  State& s = state_;
  RichPara::Format& f = s.paraformat;
  switch (Keyword()) {
    case RTF_KW_par:
      Consume();
      EndParagraph(true, s.level);
      return true;
    case RTF_KW_cell:
      Consume();
      // "\cell" ends the cell's last paragraph, an empty one too.
      EndParagraph(s.intable, 1);
      if (!tables_.empty())
        tables_.front().content = std::min(tables_.front().content + 1, kMaxRowCells - 1);
      return true;
    case RTF_KW_nestcell: {
      Consume();
      int level = s.level;
      EndParagraph(s.intable, level);
      if (int(tables_.size()) >= level)
        tables_[level - 1].content = std::min(tables_[level - 1].content + 1, kMaxRowCells - 1);
      return true;
    }
    case RTF_KW_pard:
      f = default_paraformat_;
      s.left_indent = s.right_indent = s.first_indent = 0;
      s.line_spacing = 0;
      s.line_multiple = false;
      s.intable = false;
      s.level = 1;
      s.nestprops = false;
      s.row = RowSettings();
      s.ls = s.ilvl = 0;
      s.top_border = s.bottom_border = s.side_border = ParaRule();
      s.shading = Null;
      s.style = 0;
      s.contextual = false;
      EndBorder();
      break;
    // A paragraph's top border is its rule; a bottom border becomes the rule of the next
    // paragraph. Side borders, a box and a bar are not kept, only counted when they show.
    case RTF_KW_brdrt:
    case RTF_KW_brdrb:
    case RTF_KW_brdrl:
    case RTF_KW_brdrr:
    case RTF_KW_box:
    case RTF_KW_brdrbar:
      EndBorder();
      para_border_ = Keyword() == RTF_KW_brdrt   ? &s.top_border
                     : Keyword() == RTF_KW_brdrb ? &s.bottom_border
                                                 : &s.side_border;
      *para_border_ = ParaRule();
      para_border_styled_ = false;
      para_border_width_ = -1;
      break;
    case RTF_KW_brdrbtw:
    case RTF_KW_chbrdr: EndBorder(); break;
    // A background the model has no place for: counted when it is not the page's white.
    case RTF_KW_cbpat: ParamColor(s.shading, Null); break;
    case RTF_KW_shading:
      if (ParamOr(0) > 0)
        s.shading = Gray();
      break;
    case RTF_KW_pntext:
      Consume();
      ReadPnText();
      return true;
    case RTF_KW_listtext:
      Consume();
      ReadListText();
      return true;
    case RTF_KW_pn:
      Consume();
      ReadPn();
      return true;
    case RTF_KW_ls: s.ls = ParamOr(0); break;
    case RTF_KW_ilvl: s.ilvl = ParamOr(0); break;
    case RTF_KW_pagebb: f.newpage = FlagParam(); break;
    case RTF_KW_keep: f.keep = FlagParam(); break;
    case RTF_KW_keepn: f.keepnext = FlagParam(); break;
    case RTF_KW_s: s.style = ParamOr(0); break;
    case RTF_KW_contextualspace: s.contextual = FlagParam(); break;
    case RTF_KW_ql: f.align = RICH_ALIGN_LEFT; break;
    case RTF_KW_qc: f.align = RICH_ALIGN_CENTER; break;
    case RTF_KW_qr: f.align = RICH_ALIGN_RIGHT; break;
    case RTF_KW_qj: f.align = RICH_ALIGN_JUSTIFY; break;
    // Indents stay signed until the paragraph ends: a negative first-line indent is the
    // hanging indent of a bullet.
    case RTF_KW_fi: s.first_indent = std::clamp(TwipsToDots(Param()), -kMaxLengthDots, kMaxLengthDots); break;
    // Word gives each indent twice, the second time ("\lin", "\rin") at the paragraph's start
    // and end side; the last one given holds, as in other readers.
    case RTF_KW_li:
    case RTF_KW_lin: s.left_indent = std::clamp(TwipsToDots(Param()), -kMaxLengthDots, kMaxLengthDots); break;
    case RTF_KW_ri:
    case RTF_KW_rin:
      s.right_indent = std::clamp(TwipsToDots(Param()), -kMaxLengthDots, kMaxLengthDots);
      break;
    case RTF_KW_sb: f.before = TwipsToDotsClamped(Param()); break;
    case RTF_KW_sa: f.after = TwipsToDotsClamped(Param()); break;
    // Spacing in multiples of a line takes the nearest the model has (Word's 1.08 stays
    // single); a spacing in points is single.
    case RTF_KW_sl:
    case RTF_KW_slmult: {
      if (Keyword() == RTF_KW_sl)
        s.line_spacing = ParamOr(0);
      else
        s.line_multiple = ParamOr(1) == 1;
      int n = s.line_multiple ? s.line_spacing : 0;
      f.linespacing = n >= 420 ? LSP20 : n >= 318 ? LSP15 : n >= 264 ? LSP115 : LSP10;
      break;
    }
    // Widow and orphan control on means a lone first or last line is not allowed. It is off
    // unless the document ("\widowctrl") or the paragraph asks for it.
    case RTF_KW_widowctrl:
      default_paraformat_.orphan = false;
      f.orphan = false;
      break;
    // The document's default tab stops, every so many twips where a paragraph sets none.
    case RTF_KW_deftab:
      if (ParamOr(0) > 0) {
        default_paraformat_.tabsize = std::max(1, TwipsToDotsClamped(Param()));
        f.tabsize = default_paraformat_.tabsize;
      }
      break;
    case RTF_KW_widctlpar: f.orphan = false; break;
    case RTF_KW_nowidctlpar: f.orphan = true; break;
    case RTF_KW_tql: tab_align_ = RICH_ALIGN_LEFT; break;
    case RTF_KW_tqc: tab_align_ = RICH_ALIGN_CENTER; break;
    case RTF_KW_tqr:
    case RTF_KW_tqdec: tab_align_ = RICH_ALIGN_RIGHT; break;
    case RTF_KW_tldot: tab_fill_ = 1; break;
    case RTF_KW_tlhyph: tab_fill_ = 2; break;
    case RTF_KW_tlul: tab_fill_ = 3; break;
    case RTF_KW_tlth:
    case RTF_KW_tleq: tab_fill_ = 0; break;
    case RTF_KW_tx:
    case RTF_KW_tb: AddTab(Param()); break;
    case RTF_KW_intbl: s.intable = true; break;
    case RTF_KW_itap: {
      int n = ParamOr(1);
      s.level = std::clamp(n, 1, kMaxTableLevel);
      if (n >= 2)
        s.intable = true;
      Consume();
      if (int(tables_.size()) < s.level)
        OpenTables(s.level);
      return true;
    }
    default: return ReadParaBorderKeyword();
  }
  Consume();
  return true;
}

bool RtfReader::ReadParaBorderKeyword() {
  if (!para_border_)
    return false;
  ParaRule& rule = *para_border_;
  // A line style shows the border, a dot wide unless a width says otherwise.
  const RtfKeyword k = Keyword();
  if (IsRtfBorderLine(k)) {
    para_border_styled_ = true;
    rule.style = k == RTF_KW_brdrdot ? RULER_DOT
                 : k == RTF_KW_brdrdash || k == RTF_KW_brdrdashsm || k == RTF_KW_brdrdashd ||
                         k == RTF_KW_brdrdashdd || k == RTF_KW_brdrdashdot || k == RTF_KW_brdrdashdotdot ||
                         k == RTF_KW_brdrdashdotstr
                     ? RULER_DASH
                     : RULER_SOLID;
    rule.width = para_border_width_ >= 0 ? para_border_width_ : 1;
    Consume();
    return true;
  }
  switch (k) {
    case RTF_KW_brdrw:
      para_border_width_ = ParamOr(0) > 0 ? std::max(1, TwipsToDotsClamped(Param())) : 0;
      if (para_border_styled_)
        rule.width = para_border_width_;
      break;
    case RTF_KW_brdrcf: ParamColor(rule.ink, Black()); break;
    case RTF_KW_brdrnone:
    case RTF_KW_brdrnil:
      para_border_styled_ = false;
      rule.width = 0;
      break;
    default: return false;
  }
  Consume();
  return true;
}

// Paragraphs in a row with the same borders, a bottom one among them, stand in one box as
// Word and LibreOffice draw them: no line between them. Our writer gives only top borders,
// so rules of its own paragraphs are never joined. The model draws a rule above its
// paragraph only, so a bottom border is drawn as the rule above the next paragraph.
void RtfReader::ApplyParaBorders(RichPara::Format& f, const ParaPlace& place) {
  const ParaRule& top = state_.top_border;
  const ParaRule& bottom = state_.bottom_border;
  LastBorders& last = last_borders_;
  const bool follows = place == last.next;
  const bool one_box = follows && bottom.width > 0 && top == last.top && bottom == last.bottom;
  // An empty paragraph with a bottom border alone is a horizontal line: its own rule.
  const bool line = !HasParaParts() && top.width == 0 && bottom.width > 0;
  ParaRule rule;
  if (line)
    rule = bottom;
  else if (!one_box)
    rule = top.width > 0 ? top : follows ? last.bottom : ParaRule();
  if (rule.width > 0) {
    f.ruler = rule.width;
    f.rulerink = rule.ink;
    f.rulerstyle = rule.style;
  }
  last.top = top;
  last.bottom = line ? ParaRule() : bottom;
  last.next = place;
  last.next.part++;
}

void RtfReader::CollapseSpacing(RichPara::Format& f, const ParaPlace& place, RichTxt& text) {
  LastBorders& last = last_borders_;
  const int after = f.after;
  // A page break before parts the two: the paragraph keeps its whole space at the top.
  if (place == last.next && !f.newpage && text.GetPartCount() > 0 && text.IsPara(text.GetPartCount() - 1)) {
    const bool same = last.style == state_.style;
    int above = last.after;
    if (same && last.contextual && above > 0) {
      const int i = text.GetPartCount() - 1;
      RichPara para = text.GetPara(i, document_.GetStyles());
      para.format.after = above = 0;
      text.SetPara(i, para, document_.GetStyles());
    }
    if (same && state_.contextual)
      f.before = 0;
    if (spacing_collapses_)
      f.before = std::max(0, f.before - above);
  }
  last.after = after;
  last.style = state_.style;
  last.contextual = state_.contextual;
}

void RtfReader::FitRightTabs(RichPara::Format& f) const {
  constexpr int kRounding = 2; // dots: three lengths rounded, each by at most half a dot
  const int edge = TextWidth() - f.rm;
  for (RichPara::Tab& t : f.tabs)
    if (t.align == RICH_ALIGN_RIGHT && t.pos > edge && t.pos <= edge + kRounding)
      t.pos = edge;
}

void RtfReader::AddTab(int twips) {
  RichPara::Tab tab;
  tab.pos = TwipsToDotsClamped(twips);
  tab.align = (std::uint8_t)tab_align_;
  tab.fillchar = (std::uint8_t)tab_fill_;
  tab_align_ = RICH_ALIGN_LEFT;
  tab_fill_ = 0;
  auto& tabs = state_.paraformat.tabs;
  if (int(tabs.size()) < kMaxTabs) {
    tabs.push_back(tab);
    state_.paraformat.SortTabs();
  }
}

// The bullet kind a bullet level's symbol shows: the box and white kinds as our writer puts
// them in Wingdings (or as their Unicode characters), else the round bullet.
static int BulletOfSymbol(int face, const std::u32string& symbol) {
  if (symbol.size() != 1)
    return BULLET_ROUND;
  char32_t c = symbol[0];
  if (face >= 0 && ToLowerAscii(Font::GetFaceName(face)) == "wingdings") {
    if (c >= 0xF000 && c <= 0xF0FF) // a symbol font's byte
      c -= 0xF000;
    switch (c) {
      case 0x6E:
      case 0xA7: return BULLET_BOX;
      case 0x6F:
      case 0x71:
      case 0xA8: return BULLET_BOXWHITE;
      case 0xA1: return BULLET_ROUNDWHITE;
      default: return BULLET_ROUND;
    }
  }
  switch (c) {
    case U'\u25A0':
    case U'\u25AA': return BULLET_BOX;
    case U'\u25A1': return BULLET_BOXWHITE;
    case U'\u25CB':
    case U'\u25E6': return BULLET_ROUNDWHITE;
    default: return BULLET_ROUND;
  }
}

// The list text that a producer writes before a numbered or bulleted paragraph: kept,
// so that a following "\pn" without a bullet level can put it before the text.
void RtfReader::ReadPnText() {
  if (object_depth_ >= kMaxObjectDepth || sink_) {
    SkipGroup();
    return;
  }
  int depth = Depth();
  pntext_.clear();
  list_text_read_ = true;
  std::u32string* saved = sink_;
  sink_ = &pntext_;
  ReadGroupTokens(depth);
  sink_ = saved;
}

// The list text of a paragraph in a list of the list table: its number or bullet, which
// stands in the paragraph's hanging indent. Blanks only (the empty number of a heading in
// an unnumbered outline) add nothing.
void RtfReader::ReadListText() {
  ReadPnText();
  size_t begin = pntext_.find_first_not_of(U" \t");
  if (begin == std::u32string::npos)
    pntext_.clear();
  else
    pntext_.erase(0, begin);
  list_text_ = !pntext_.empty();
}

// Paragraph numbering: a bullet level gives the round bullet; a numbered level gives the
// paragraph's numbering (the level's style, the texts before and after the number, a
// restart); any other keeps the list text of "\pntext" as a text bullet.
void RtfReader::ReadPn() {
  int depth = Depth();
  bool bullet = false, prev = false;
  int level = 0, start = -1, font = -1;
  std::uint8_t style = NUMBER_NONE;
  std::u32string before, after;
  while (RtfToken t = NextInGroup(depth)) {
    if (t == TOKEN_KEYWORD && Depth() == depth + 1 &&
        (Keyword() == RTF_KW_pntxtb || Keyword() == RTF_KW_pntxta)) {
      std::u32string& text = Keyword() == RTF_KW_pntxtb ? before : after;
      Consume();
      text = GroupText(depth + 1, 255);
      continue;
    }
    if (t == TOKEN_KEYWORD && Depth() == depth)
      switch (Keyword()) {
        case RTF_KW_pnlvlblt: bullet = true; break;
        case RTF_KW_pnlvl: level = std::clamp(ParamOr(1), 1, 8); break;
        case RTF_KW_pnlvlbody: level = 1; break;
        case RTF_KW_pndec:
        case RTF_KW_pncard:
        case RTF_KW_pnord:
        case RTF_KW_pnordt: style = NUMBER_1; break;
        case RTF_KW_pnlcltr: style = NUMBER_a; break;
        case RTF_KW_pnucltr: style = NUMBER_A; break;
        case RTF_KW_pnlcrm: style = NUMBER_i; break;
        case RTF_KW_pnucrm: style = NUMBER_I; break;
        case RTF_KW_pnstart: start = ParamOr(1); break;
        case RTF_KW_pnprev: prev = true; break;
        case RTF_KW_pnf: font = ParamOr(-1); break;
        default: break;
      }
    Consume();
  }
  if (!bullet && level > 0 && style != NUMBER_NONE) {
    RichPara::NumberFormat& n = state_.paraformat.GetNumberFormat();
    n = RichPara::NumberFormat();
    for (int k = 0; prev && k < level - 1; k++)
      n.level_style[k] = pn_styles_[k] ? pn_styles_[k] : std::uint8_t(NUMBER_1);
    n.level_style[level - 1] = pn_styles_[level - 1] = style;
    n.before_number = ToUtf8(before);
    n.after_number = ToUtf8(after);
    n.reset_number = start == 1 && pn_starts_[level - 1] != 1;
    if (start >= 0)
      pn_starts_[level - 1] = start;
    state_.paraformat.bullet = BULLET_NONE;
    pntext_.clear();
  } else if (bullet || pntext_.empty()) {
    auto f = fonts_.find(font);
    state_.paraformat.bullet = std::uint8_t(BulletOfSymbol(f == fonts_.end() ? -1 : f->second.face, before));
    pntext_.clear();
  } else
    state_.paraformat.bullet = BULLET_TEXT;
}

bool RtfReader::ReadCharacterKeyword() {
  RichPara::CharFormat& c = state_.charformat;
  switch (Keyword()) {
    case RTF_KW_plain:
      c = default_charformat_;
      state_.lang = state_.langfe = 0;
      state_.hidden = false;
      state_.highlight = state_.char_shading = Null;
      SetCodePage(default_font_codepage_);
      break;
    case RTF_KW_b: c.Bold(FlagParam()); break;
    case RTF_KW_i: c.Italic(FlagParam()); break;
    case RTF_KW_ul:
    case RTF_KW_uld:
    case RTF_KW_uldb:
    case RTF_KW_uldash:
    case RTF_KW_uldashd:
    case RTF_KW_uldashdd:
    case RTF_KW_ulth:
    case RTF_KW_ulw:
    case RTF_KW_ulwave: c.Underline(FlagParam()); break;
    case RTF_KW_ulnone: c.Underline(false); break;
    case RTF_KW_strike:
    case RTF_KW_strikedl: c.Strikeout(FlagParam()); break;
    case RTF_KW_caps:
    case RTF_KW_scaps: c.capitals = FlagParam(); break;
    case RTF_KW_super:
    case RTF_KW_up: c.script = SCRIPT_SUPER; break;
    case RTF_KW_sub:
    case RTF_KW_dn: c.script = SCRIPT_SUB; break;
    case RTF_KW_nosupersub: c.script = SCRIPT_NORMAL; break;
    case RTF_KW_f: {
      auto it = fonts_.find(ParamOr(0));
      if (it != fonts_.end()) {
        c.Face(it->second.face);
        SetCodePage(it->second.codepage ? it->second.codepage : document_codepage_);
      }
      break;
    }
    case RTF_KW_fs:
      // No size, or none above 0, keeps the height: a font of 0 dots would hide the text.
      if (HasParam() && Param() > 0)
        c.Height(HalfPointsToDots(Param()));
      break;
    case RTF_KW_cf: ParamColor(c.ink, Black()); break;
    case RTF_KW_cb:
    case RTF_KW_highlight:
    case RTF_KW_chcbpat:
      ParamColor(Keyword() == RTF_KW_highlight ? state_.highlight : state_.char_shading, Color());
      c.paper = IsNull(state_.highlight) ? state_.char_shading : state_.highlight;
      break;
    // The language of the text; East Asian text takes "\langfe" (AppendText). A language
    // given for text without proofing ("\langnp") counts when "\lang" named none.
    case RTF_KW_lang:
      state_.lang = LanguageFromLcid(ParamOr(0));
      c.language = state_.lang;
      break;
    case RTF_KW_langnp:
      if (!state_.lang) {
        state_.lang = LanguageFromLcid(ParamOr(0));
        c.language = state_.lang;
      }
      break;
    case RTF_KW_langfe:
    case RTF_KW_langfenp: state_.langfe = LanguageFromLcid(ParamOr(0)); break;
    case RTF_KW_v: state_.hidden = FlagParam(); break;
    default: return false;
  }
  Consume();
  return true;
}

void RtfReader::SpreadDefaultTabs(RichTxt& txt) {
  const int builtin = RichPara::Format().tabsize;
  if (default_paraformat_.tabsize == builtin)
    return;
  const RichStyles& styles = document_.GetStyles();
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (txt.IsTable(i)) {
      RichTable& table = txt.GetPartTable(i);
      for (int r = 0; r < table.GetRows(); r++)
        for (int c = 0; c < table.GetColumns(); c++)
          if (table.IsStartingCell(r, c))
            SpreadDefaultTabs(table.GetCell(r, c).text);
      continue;
    }
    if (txt.GetPartLength(i) != 0)
      continue;
    RichPara p = txt.GetPara(i, styles);
    if (p.format.tabsize != builtin)
      continue;
    p.format.tabsize = default_paraformat_.tabsize;
    txt.SetPara(i, p, styles);
  }
}

} // namespace quibo
