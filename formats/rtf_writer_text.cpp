// The RTF writer's paragraphs: paragraph and character formats, tab stops, bullets and
// the text of a paragraph block.
#include "formats/rtf_writer_state.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/charset.h"
#include "platform/core/language.h"
#include "platform/draw/font.h"

namespace quibo {

using rtf_writer::BulletLabel;
using rtf_writer::kFirstList;

// The locale number of text in no language.
constexpr int kNoLanguage = 1024;

WString rtf_writer::BulletLabel(const RichPara& para) {
  WString label;
  for (int i = 0; i < para.part.GetCount(); i++) {
    if (!para.part[i].IsText())
      continue;
    for (char32_t c : para.part[i].text) {
      if (c == '\t') {
        label += c;
        return label;
      }
      if (c >= 32 && c != 127)
        label += c;
    }
  }
  return label;
}

int rtf_writer::BulletLabelFace(const RichPara& para) {
  for (int i = 0; i < para.part.GetCount(); i++)
    if (para.part[i].IsText())
      for (char32_t c : para.part[i].text) {
        if (c == '\t')
          return -1;
        if (c >= 32 && c != 127)
          return para.part[i].format.GetFace();
      }
  return -1;
}

// Whether a paragraph lacks a flag that the one before had and that RTF can only turn off
// with "\pard".
static bool TurnsOffAWordWithoutOffForm(const RichPara::Format& f, const RichPara::Format& before) {
  return (before.keep && !f.keep) || (before.keepnext && !f.keepnext);
}

// A bullet or a number stands in the indent of the first line, the text beside it.
static bool Hangs(const RichPara::Format& f) { return f.bullet || f.IsNumbered(); }

bool RtfWriter::WriteParaFormat(const RichPara::Format& f, const RichPara::Format& old) {
  std::size_t start = out_.size();
  if (f.align != old.align && f.align >= 0 && f.align <= 4) {
    static const char* const word[] = {"ql", "ql", "qr", "qc", "qj"};
    PutCtrl(word[f.align]);
  }
  auto left = [](const RichPara::Format& x) { return x.lm + (Hangs(x) ? x.indent : 0); };
  if (left(f) != left(old))
    PutCtrl("li", DotsToTwips(left(f)));
  if (f.rm != old.rm)
    PutCtrl("ri", DotsToTwips(f.rm));
  // These words have no off form (readers take "\keepn0" for on): a paragraph without
  // them starts a block of its own ("\pard"), which WriteTxt sees to.
  if (f.newpage)
    PutCtrl("pagebb");
  if (f.keep && !old.keep)
    PutCtrl("keep");
  if (f.keepnext && !old.keepnext)
    PutCtrl("keepn");
  if (f.orphan != old.orphan)
    PutCtrl(f.orphan ? "nowidctlpar" : "widctlpar");
  if (f.before != old.before)
    PutCtrl("sb", DotsToTwips(f.before));
  if (f.after != old.after)
    PutCtrl("sa", DotsToTwips(f.after));
  if (f.linespacing != old.linespacing) {
    int n = f.linespacing == LSP20 ? 480 : f.linespacing == LSP15 ? 360 : f.linespacing == LSP115 ? 276 : 240;
    PutCtrl("sl", n);
    PutCtrl("slmult", 1);
  }
  // The rule above a paragraph is its top border.
  if (f.ruler != old.ruler ||
      (f.ruler > 0 && (f.rulerink != old.rulerink || f.rulerstyle != old.rulerstyle))) {
    String border;
    if (f.ruler > 0)
      PutBorder(border, f.ruler, f.rulerink, "brdrt", f.rulerstyle);
    else
      border = "\\brdrt\\brdrnone ";
    Put(border);
  }
  if (f.tabs != old.tabs)
    WriteTabs(f);
  PutCtrl("fi", DotsToTwips(Hangs(f) ? -f.indent : f.indent));
  return out_.size() != start;
}

void RtfWriter::WriteTabs(const RichPara::Format& f) {
  for (const RichTab& t : f.tabs) {
    if (t.align == RICH_ALIGN_RIGHT)
      PutCtrl("tqr");
    else if (t.align == RICH_ALIGN_CENTER)
      PutCtrl("tqc");
    if (t.fillchar == 3)
      PutCtrl("tlul");
    else if (t.fillchar == 2)
      PutCtrl("tlhyph");
    else if (t.fillchar == 1)
      PutCtrl("tldot");
    int pos = t.pos;
    // A stop measured from the right end of the line is placed on the text column.
    if (pos & RichTab::RIGHTPOS)
      pos = std::max(0, text_width_ - f.lm - f.rm - (pos & ~RichTab::RIGHTPOS));
    PutCtrl("tx", DotsToTwips(pos));
  }
}

bool RtfWriter::WriteCharFormat(const RichPara::CharFormat& f, const RichPara::CharFormat& old, bool pn) {
  bool any = false;
  auto word = [&](const char* w, int n, bool has_n) {
    Put('\\');
    if (pn)
      Put("pn");
    Put(w);
    if (has_n)
      Put(std::to_string(n));
    any = true;
  };
  if (f.GetFace() != old.GetFace())
    word("f", std::max(0, faces_.Find(f.GetFace())), true);
  if (DotsToHalfPoints(f.GetHeight()) != DotsToHalfPoints(old.GetHeight()))
    word("fs", DotsToHalfPoints(f.GetHeight()), true);
  if (!pn && f.script != old.script)
    word(f.script == SCRIPT_SUPER ? "super" : f.script == SCRIPT_SUB ? "sub" : "nosupersub", 0, false);
  auto flag = [&](bool a, bool b, const char* on, const char* off) {
    if (a != b)
      word(a ? on : off, 0, false);
  };
  flag(f.IsBold(), old.IsBold(), "b", "b0");
  flag(f.IsItalic(), old.IsItalic(), "i", "i0");
  flag(f.IsUnderline(), old.IsUnderline(), "ul", "ul0");
  flag(f.IsStrikeout(), old.IsStrikeout(), "strike", "strike0");
  flag(f.capitals, old.capitals, "scaps", "scaps0");
  if (!pn && f.language != old.language) {
    int lcid = LanguageToLcid(f.language);
    word("lang", lcid ? lcid : kNoLanguage, true);
  }
  int ink = ColorNumber(ink_map_, f.ink);
  if (ink != ColorNumber(ink_map_, old.ink))
    word("cf", ink, true);
  int paper = ColorNumber(paper_map_, f.paper);
  if (paper != ColorNumber(paper_map_, old.paper)) {
    word("cb", paper, true);
    // Word and LibreOffice ignore "\cb" and take the shading colour.
    if (!pn)
      word("chcbpat", paper, true);
  }
  return any;
}

void RtfWriter::WriteParts(const RichPara& para, RichPara::CharFormat& running, int first, int offset,
                           int last, int end) {
  if (last >= para.part.GetCount()) {
    last = para.part.GetCount() - 1;
    end = -1;
  }
  // Parts of one link share one field; the field's groups keep their formats inside.
  String link;
  RichPara::CharFormat outside;
  auto link_to = [&](const String& to) {
    if (in_bullet_ || to == link)
      return;
    if (!link.empty()) {
      Put("}}");
      running = outside;
    }
    link = to;
    if (!link.empty()) {
      outside = running;
      OpenLink(link);
    }
  };
  for (int i = std::max(first, 0); i <= last; i++) {
    const RichPara::Part& p = para.part[i];
    if (p.IsText()) {
      WString text = p.text;
      if (i == last && end >= 0 && end < int(text.size()))
        text.resize(end);
      if (i == first && offset > 0)
        text = offset < int(text.size()) ? text.substr(offset) : WString();
      if (text.empty())
        continue;
      link_to(p.format.link);
      WriteCharFormat(p.format, running, false);
      running = p.format;
      symbol_text_ = rtf_writer::IsSymbolFace(p.format.GetFace());
      PutChars(text);
      symbol_text_ = false;
    } else if (p.IsObject()) {
      link_to(p.format.link);
      // A picture takes the character format in force, as text does.
      WriteCharFormat(p.format, running, false);
      running = p.format;
      WritePicture(p.object);
    } else {
      link_to(String());
      WriteField(p, running);
    }
  }
  link_to(String());
}

void RtfWriter::OpenLink(const String& link) {
  // Inside the quotes a backslash is escaped and a quote cannot stand.
  WString target;
  for (char32_t c : FromUtf8(link.substr(link[0] == '#' ? 1 : 0)))
    if (c == '"')
      target += U"%22";
    else if (c == '\\')
      target += U"\\\\";
    else
      target += c;
  Put("{\\field{\\*\\fldinst HYPERLINK ");
  PutChars((link[0] == '#' ? U"\\l \"" : U"\"") + target + U"\"");
  Put("}{\\fldrslt ");
}

void RtfWriter::WriteField(const RichPara::Part& p, RichPara::CharFormat& running) {
  if (p.field != "VALUE" || (p.fieldparam != "PAGENUMBER" && p.fieldparam != "PAGECOUNT"))
    return;
  WriteCharFormat(p.format, running, false);
  running = p.format;
  Put("{\\field{\\*\\fldinst ");
  Put(p.fieldparam == "PAGENUMBER" ? "PAGE" : "NUMPAGES");
  Put("}{\\fldrslt ");
  // The number shown when the field was last evaluated, else one that readers update.
  WString shown;
  for (const RichPara::Part& d : p.fieldpart)
    if (d.IsText())
      shown += d.text;
  bool number = !shown.empty();
  for (char32_t c : shown)
    number = number && c >= '0' && c <= '9';
  PutChars(number ? shown : WString(U"1"));
  Put("}}");
}

// The largest text height of a paragraph, else its own format's height: a bullet is as
// tall as the text beside it, not as a picture.
static int GetMaxPartHeight(const RichPara& para) {
  int h = 0;
  for (int i = 0; i < para.part.GetCount(); i++)
    if (para.part[i].IsText())
      h = std::max(h, std::abs(para.part[i].format.GetHeight()));
  return h > 0 ? h : std::abs(para.format.GetHeight());
}

void RtfWriter::WriteBullet(const RichPara& para, int bullet, int height, int level, int& text_part,
                            int& text_offset) {
  int hp = DotsToHalfPoints(height);
  if (bullet != BULLET_TEXT) {
    int font = bullet == BULLET_ROUND || bullet > 5 ? symbol_font_ : wingdings_font_;
    const char* code = bullet == BULLET_ROUNDWHITE ? "\\'a1"
                       : bullet == BULLET_BOX      ? "\\'6e"
                       : bullet == BULLET_BOXWHITE ? "\\'6f"
                                                   : "\\'b7";
    Put("{\\pntext");
    PutCtrl("f", font);
    PutCtrl("fs", hp);
    Put(' ');
    Put(code);
    Put("\\tab }{\\*\\pn\\pnlvlblt");
    PutCtrl("pnf", font);
    PutCtrl("pnfs", hp);
    Put("\\pnql{\\pntxtb ");
    Put(code);
    Put("}{\\pntxta }}");
    return;
  }
  // The text bullet is the text up to and including the first TAB; the paragraph's own
  // text follows from after it, and the reader puts the two together again.
  int tp = para.part.GetCount(), to = 0;
  for (int i = 0; i < para.part.GetCount() && tp == para.part.GetCount(); i++)
    if (para.part[i].IsText()) {
      std::size_t k = para.part[i].text.find(U'\t');
      if (k != WString::npos) {
        tp = i;
        to = int(k);
      }
    }
  // Without a TAB the whole paragraph is the bullet, and no TAB is made up for it.
  auto bullet_text = [&] {
    RichPara::CharFormat running = charformat_;
    in_bullet_ = true;
    if (tp < para.part.GetCount()) {
      WriteParts(para, running, 0, 0, tp, to);
      Put("\\tab ");
    } else
      WriteParts(para, running, 0, 0, INT32_MAX, -1);
    in_bullet_ = false;
  };
  int list = labels_.Find(BulletLabel(para));
  if (list >= 0) {
    PutCtrl("ls", kFirstList + list);
    if (level > 0)
      PutCtrl("ilvl", level);
  }
  Put("{\\pntext");
  bullet_text();
  Put("}{\\*\\pn\\pnhang\\pnql");
  if (para.part.GetCount() && !(tp == 0 && to == 0) && para.part[0].IsText())
    WriteCharFormat(para.part[0].format, charformat_, true);
  Put("{\\pntxta }{\\pntxtb ");
  bullet_text();
  Put("}}");
  if (tp < para.part.GetCount()) {
    text_part = tp;
    text_offset = to + 1;
  } else {
    text_part = para.part.GetCount();
    text_offset = 0;
  }
}

int RtfWriter::SectionAt(const RichTxt& txt, int level, int i) const {
  if (level > 0 || in_hdrftr_ || &txt != &richtext_ || i <= 0)
    return -1;
  for (int k = 0; k < int(hdrftr_.size()); k++)
    if (hdrftr_[k].part == i)
      return k;
  return -1;
}

void RtfWriter::WriteHeaderFooterGroup(const char* word, const RichText& t) {
  RichPara::CharFormat charformat = charformat_;
  RichPara::Format paraformat = paraformat_;
  Uuid style = current_style_;
  int prev_height = prev_height_;
  const RichStyles* styles = styles_;
  Put("{\\");
  Put(word);
  Put("\\pard\\plain");
  charformat_ = PlainFormat();
  paraformat_ = RichPara::Format();
  new_block_ = true;
  styles_ = &t.GetStyles();
  in_hdrftr_ = true;
  WriteTxt(t, 0, page_.paper.cx - page_.left - page_.right);
  in_hdrftr_ = false;
  Put('}');
  charformat_ = charformat;
  paraformat_ = paraformat;
  current_style_ = style;
  prev_height_ = prev_height;
  styles_ = styles;
  new_block_ = true;
}

void RtfWriter::WriteHeaderFooter(int i) {
  const rtf_writer::HeaderFooter& hf = hdrftr_[i];
  // A section without a break of its own: its header shows from the next page on.
  if (hf.part > 0)
    Put("\\sectd\\sbknone");
  for (const RichText* t : {&hf.header, &hf.footer}) {
    // The document's own header or footer is left out when it has none.
    if (hf.part == 0 && !(t == &hf.header ? hf.has_header : hf.has_footer))
      continue;
    WriteHeaderFooterGroup(t == &hf.header ? "header" : "footer", *t);
  }
  new_block_ = true;
}

void RtfWriter::WriteNumber(const RichPara& para, const RichPara::Number& number, int height) {
  const RichPara::Format& f = para.format;
  int level = f.GetNumberLevel();
  RichPara::CharFormat shown = para.part.GetCount() ? para.part[0].format : RichPara::CharFormat(f);
  shown.Height(height);
  Put("{\\pntext");
  RichPara::CharFormat running = charformat_;
  WriteCharFormat(shown, running, false);
  PutChars(FromUtf8(number.GetText(f)));
  Put("\\tab}{\\*\\pn");
  PutCtrl("pnlvl", level);
  static const char* const style[] = {"pndec", "pndec", "pndec", "pnlcltr", "pnucltr", "pnlcrm", "pnucrm"};
  PutCtrl(style[std::min<int>(f.level_style[level - 1], 6)]);
  PutCtrl("pnstart", number.n[level - 1]);
  for (int k = 0; k < level - 1; k++)
    if (f.level_style[k]) {
      PutCtrl("pnprev");
      break;
    }
  PutCtrl("pnhang");
  WriteCharFormat(shown, charformat_, true);
  Put("{\\pntxtb ");
  PutChars(FromUtf8(f.before_number));
  Put("}{\\pntxta ");
  PutChars(FromUtf8(f.after_number));
  Put("}}");
}

void RtfWriter::WriteTxt(const RichTxt& txt, int level, int width) {
  const RichStyles& styles = *styles_;
  bool after_table = false;
  RichPara::Number number;
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (int sect = SectionAt(txt, level, i); sect >= 0) {
      // A paragraph before ended the section with its "\\sect"; a table did not.
      if (txt.IsTable(i - 1))
        PutCtrl("sect");
      WriteHeaderFooter(sect);
    }
    if (txt.IsTable(i)) {
      // Adjacent tables would read as one.
      if (after_table) {
        Put("{\\pard\\plain");
        if (level > 0)
          PutCtrl("intbl");
        if (level > 1)
          PutCtrl("itap", level);
        Put("\\par}");
      }
      RichPara::CharFormat saved = charformat_;
      WriteTable(txt.GetPartTable(i), level, width);
      charformat_ = saved;
      // The row groups restored the reader's state; start the next paragraph afresh.
      new_block_ = true;
      after_table = true;
      continue;
    }
    after_table = false;
    RichPara para = txt.GetPara(i, styles);
    const RichPara::Format& f = para.format;
    int h = GetMaxPartHeight(para);
    int b = f.bullet;
    number.Next(f);
    bool numbered = !b && f.IsNumbered();
    bool same = !new_block_ && !numbered && !paraformat_.IsNumbered() && f.style == current_style_ &&
                b == paraformat_.bullet && b != BULLET_TEXT && (b == 0 || h == prev_height_) &&
                f.tabs == paraformat_.tabs && !f.newpage && !paraformat_.newpage &&
                !TurnsOffAWordWithoutOffForm(f, paraformat_);
    if (!same) {
      PutCtrl("pard");
      int n = StyleNumber(f.style);
      if (n >= 0)
        PutCtrl("s", n);
      current_style_ = f.style;
      new_block_ = false;
      // "\pard" puts the reader back to the default paragraph format.
      paraformat_ = RichPara::Format();
      if (level > 0)
        PutCtrl("intbl");
      if (level > 1)
        PutCtrl("itap", level);
      // Widow control is on unless the paragraph allows lone lines; readers that take its
      // absence for off need the word in every block.
      PutCtrl(f.orphan ? "nowidctlpar" : "widctlpar");
      paraformat_.orphan = f.orphan;
      prev_height_ = 0;
    }
    text_width_ = width;
    int text_part = 0, text_offset = 0;
    if (b) {
      auto level = label_level_at_.find({&txt, i});
      WriteBullet(para, b, h, level == label_level_at_.end() ? 0 : level->second, text_part, text_offset);
    } else if (numbered) {
      // Readers of the list table take the list; ours and older ones the numbering.
      auto list = number_list_at_.find({&txt, i});
      if (list != number_list_at_.end()) {
        PutCtrl("ls", kFirstList + labels_.GetCount() + list->second);
        PutCtrl("ilvl", f.GetNumberLevel() - 1);
      }
      WriteNumber(para, number, h);
    }
    WriteParaFormat(f, paraformat_);
    prev_height_ = h;
    paraformat_ = f;
    // The label is the paragraph's bookmark, which links to it ("HYPERLINK \\l") find.
    if (!f.label.empty()) {
      Put("{\\*\\bkmkstart");
      PutChars(FromUtf8(f.label));
      Put("}{\\*\\bkmkend");
      PutChars(FromUtf8(f.label));
      Put('}');
    }
    if (text_part == 0 && text_offset == 0)
      WriteParts(para, charformat_, 0, 0, INT32_MAX, -1);
    else if (text_part < para.part.GetCount()) {
      // The bullet's part 0 was already written; the space after the words must still come.
      RichPara rest;
      rest.format = para.format;
      for (int k = text_part; k < para.part.GetCount(); k++)
        rest.part.Add(para.part[k]);
      if (rest.part[0].IsText())
        rest.part[0].text =
            text_offset < int(rest.part[0].text.size()) ? rest.part[0].text.substr(text_offset) : WString();
      WriteParts(rest, charformat_, 0, 0, INT32_MAX, -1);
    }
    // Readers drop an empty last paragraph unless it is ended.
    int prefix = text_offset;
    for (int k = 0; k < text_part && k < para.part.GetCount(); k++)
      prefix += para.part[k].GetLength();
    bool body_empty = para.GetLength() <= prefix;
    // A header's paragraphs are all ended, as their producers write them.
    const bool sect = SectionAt(txt, level, i + 1) >= 0;
    const bool par =
        !sect && (i + 1 < txt.GetPartCount() || (level == 0 && (in_hdrftr_ || (body_empty && (i > 0 || b)))));
    // An empty paragraph is as tall as its mark: the mark's format stands before the word
    // that ends it (in a cell, "\cell"), or before the end of a text of that one paragraph.
    if (body_empty && (sect || par || level > 0 || i == 0) &&
        WriteCharFormat(f.GetCharFormat(), charformat_, false))
      charformat_ = f.GetCharFormat();
    if (sect)
      PutCtrl("sect");
    else if (par)
      PutCtrl("par");
  }
}

} // namespace quibo
