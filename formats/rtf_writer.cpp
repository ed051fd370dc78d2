// The RTF writer: one pass collects the faces and colours the document uses, a second one
// writes the header and the body. Every paragraph block starts with "\pard", which puts
// every reader back to the default paragraph format, so the paragraph words that follow
// are coded against that default and not against the paragraph's style. Table rows are
// groups starting with "\pard\plain", so no format leaks into or out of a row.
#include "formats/rtf_writer_state.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "platform/core/charset.h"
#include "platform/core/language.h"
#include "platform/draw/font.h"

namespace quibo {

using rtf_writer::BulletLabel;
using rtf_writer::BulletLabelFace;
using rtf_writer::IsSymbolFace;
using rtf_writer::kFirstList;

bool rtf_writer::IsSymbolFace(int face) {
  static constexpr std::string_view kNames[] = {"symbol",      "wingdings",  "wingdings 2",
                                                "wingdings 3", "webdings",   "marlett",
                                                "mt extra",    "ms outlook", "bookshelf symbol 7"};
  const String name = ToLowerAscii(Font::GetFaceName(face));
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

int DotsToTwips(int dots) {
  std::int64_t n = std::int64_t(dots) * 12 + 2;
  std::int64_t q = n / 5;
  if (n % 5 != 0 && n < 0)
    q--;
  return int(std::clamp<std::int64_t>(q, INT32_MIN, INT32_MAX));
}

int DotsToHalfPoints(int height) {
  std::int64_t h = height < 0 ? -std::int64_t(height) : height;
  return int((h * 6 + 12) / 25);
}

namespace {

struct CharsetRow {
  int charset, codepage, fcharset;
};
constexpr CharsetRow kRtfCharsetTable[] = {
    {15, 1250, 238}, {16, 1251, 204}, {17, 1252, 0},   {18, 1253, 161}, {19, 1254, 162},
    {20, 1255, 177}, {21, 1256, 178}, {22, 1257, 186}, {23, 1258, 163},
};

// A list level's text starts with its length in one byte.
constexpr std::size_t kMaxLabel = 120;
constexpr int kMaxLists = 1000;
constexpr int kMaxListLevel = 8; // RTF's list levels are 0 to 8

} // namespace

RtfWriter::RtfWriter(String& out, const RichText& text, int charset, const PageSetup& page)
    : out_(out), richtext_(text), charset_(charset), page_(page), styles_(&text.GetStyles()) {
  const RichStyles& styles = text.GetStyles();
  for (int i = 0; i < styles.GetCount(); i++)
    style_ids_.push_back(styles.GetKey(i));
  for (const CharsetRow& row : kRtfCharsetTable)
    if (row.charset == (charset_ & 255))
      fallback_charset_ = row.charset;
}

void RtfWriter::PutCtrl(const char* word, int n) {
  Put('\\');
  Put(word);
  Put(std::to_string(n));
}

// Everything outside printable ASCII goes out as "\u" so that the declared code page
// never matters to readers that know Unicode; TAB is "\tab", other controls are dropped.
void RtfWriter::PutChars(const WString& text) {
  if (text.empty())
    return;
  if (EndsInControlWord())
    Put(' ');
  char buf[64];
  for (char32_t c : text) {
    // In a symbol face a byte reads as U+F000 + byte: other characters go as Unicode, and
    // a symbol's byte is what readers without Unicode show.
    if (symbol_text_ && c > ' ' && c < 127) {
      std::snprintf(buf, sizeof buf, "\\u%d\\'%02x", int(c), unsigned(c));
      Put(buf);
      continue;
    }
    if (symbol_text_ && c > 0xF020 && c <= 0xF0FF) {
      std::snprintf(buf, sizeof buf, "\\u%d\\'%02x", int(std::int16_t(std::uint16_t(c))),
                    unsigned(c - 0xF000));
      Put(buf);
      continue;
    }
    if (c == '\\' || c == '{' || c == '}') {
      Put('\\');
      Put(char(c));
    } else if (c == '\t')
      Put("\\tab ");
    else if (c < 32 || c == 127)
      continue;
    else if (c < 128)
      Put(char(c));
    else if (c <= 0xFFFF) {
      if (c >= 0xD800 && c < 0xE000)
        c = 0xFFFD;
      std::snprintf(buf, sizeof buf, "\\u%d", int(std::int16_t(std::uint16_t(c))));
      Put(buf);
      PutFallback(c);
    } else if (c <= 0x10FFFF) {
      unsigned v = unsigned(c) - 0x10000;
      std::snprintf(buf, sizeof buf, "\\uc0 \\u%d", int(std::int16_t(0xD800 + (v >> 10))));
      Put(buf);
      std::snprintf(buf, sizeof buf, "\\uc1 \\u%d", int(std::int16_t(0xDC00 + (v & 0x3FF))));
      Put(buf);
      PutFallback(0xFFFD);
    }
  }
}

// The character that readers without Unicode show after "\\u": its byte in the declared
// code page, else "?". Written as a hex escape, one token for every reader: some take a
// plain "?" and the letters after it as one word and skip them all.
void RtfWriter::PutFallback(char32_t c) {
  int b = UnicodeToChar(c, fallback_charset_);
  if (b < 0x80)
    b = '?';
  static const char hex[] = "0123456789abcdef";
  Put("\\'");
  Put(hex[b >> 4]);
  Put(hex[b & 15]);
}

// Whether the output ends in a control word, which text must not run into. A control
// word with its number is short, so only the last few bytes need a look.
bool RtfWriter::EndsInControlWord() const {
  const String& s = out_;
  constexpr std::size_t kLongestWord = 48;
  std::size_t i = s.size();
  while (i > 0 && s.size() - i <= kLongestWord && (std::isalnum((unsigned char)s[i - 1]) || s[i - 1] == '-'))
    i--;
  if (i == s.size() || s.size() - i > kLongestWord)
    return false;
  std::size_t slashes = 0;
  while (i > 0 && s[i - 1] == '\\') {
    i--;
    slashes++;
  }
  return slashes % 2 == 1;
}

// Font and style names: escaped like text, ";" would end the entry.
void RtfWriter::PutName(const String& utf8) {
  WString w = FromUtf8(utf8);
  for (char32_t& c : w)
    if (c == ';')
      c = '_';
    else if (c == '\t')
      c = ' ';
  PutChars(w);
}

void RtfWriter::PutHex(const String& data) {
  // Lines of a CR LF and up to 32 bytes, written into place: pictures are most of the
  // bytes of a document that has them.
  static const char hex[] = "0123456789abcdef";
  std::size_t n = data.size();
  std::size_t at = out_.size();
  out_.resize(at + 2 * n + 2 * ((n + 31) / 32));
  char* d = out_.data() + at;
  for (std::size_t i = 0; i < n; i++) {
    if (i % 32 == 0) {
      *d++ = '\r';
      *d++ = '\n';
    }
    unsigned char b = (unsigned char)data[i];
    *d++ = hex[b >> 4];
    *d++ = hex[b & 15];
  }
}

int RtfWriter::MapColor(std::unordered_map<std::uint32_t, int>& map, Color c) {
  auto it = map.find(c.GetRaw());
  if (it != map.end())
    return it->second;
  std::uint32_t rgb = ColorKey(c);
  int n = -1;
  auto f = map.find(rgb);
  if (f != map.end())
    n = f->second;
  else
    n = colors_.FindAdd(rgb);
  map[c.GetRaw()] = n;
  return n;
}

int RtfWriter::ColorNumber(const std::unordered_map<std::uint32_t, int>& map, Color c) const {
  auto it = map.find(c.GetRaw());
  return it == map.end() ? 0 : it->second;
}

void RtfWriter::CollectCharFormat(const RichPara::CharFormat& f) {
  faces_.FindAdd(f.GetFace());
  MapColor(ink_map_, f.ink);
  MapColor(paper_map_, f.paper);
}

void RtfWriter::CollectParaFormat(const RichPara::Format& f) {
  CollectCharFormat(f);
  if (f.ruler > 0)
    colors_.FindAdd(ColorKey(f.rulerink));
}

void RtfWriter::CollectTxt(const RichTxt& txt, const RichStyles& styles, bool top) {
  auto section = [&](int i, bool starts, const String& header, const String& footer) {
    if (top && starts)
      hdrftr_.push_back({i, ParseQTF(header), ParseQTF(footer), !header.empty(), !footer.empty()});
  };
  RichPara::Number number;
  int current_list = -1;
  // The left indents of the run of text bullets being read, outermost first: a bullet
  // indented further than the last one is a level deeper.
  std::vector<int> run;
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (txt.IsTable(i)) {
      run.clear();
      const RichTable& t = txt.GetPartTable(i);
      section(i, t.format.newhdrftr, t.format.header_qtf, t.format.footer_qtf);
      colors_.FindAdd(ColorKey(t.format.framecolor));
      colors_.FindAdd(ColorKey(t.format.gridcolor));
      for (int r = 0; r < t.GetRows(); r++)
        for (int c = 0; c < t.cell[r].GetCount(); c++) {
          const RichCell& cell = t.cell[r][c];
          if (!IsNull(cell.format.color))
            colors_.FindAdd(ColorKey(cell.format.color));
          colors_.FindAdd(ColorKey(cell.format.bordercolor));
          CollectTxt(cell.text, styles, false);
        }
      continue;
    }
    RichPara p = txt.GetPara(i, styles);
    section(i, p.format.newhdrftr, p.format.header_qtf, p.format.footer_qtf);
    CollectNumber(txt, i, p.format, number, current_list);
    if (p.format.bullet == BULLET_TEXT) {
      WString label = BulletLabel(p);
      if (!label.empty() && label.size() <= kMaxLabel && labels_.GetCount() < kMaxLists) {
        const int list = labels_.FindAdd(label);
        while (!run.empty() && run.back() > p.format.lm)
          run.pop_back();
        if (run.empty() || run.back() < p.format.lm)
          run.push_back(p.format.lm);
        const int level = std::min(int(run.size()) - 1, kMaxListLevel);
        label_depth_.resize(labels_.GetCount());
        label_depth_[list] = std::max(label_depth_[list], level);
        if (int(label_face_.size()) < labels_.GetCount())
          label_face_.push_back(BulletLabelFace(p));
        if (level > 0)
          label_level_at_[{&txt, i}] = level;
      }
    } else if (!p.format.bullet && !p.format.IsNumbered())
      run.clear();
    CollectParaFormat(p.format);
    for (int j = 0; j < p.part.GetCount(); j++)
      if (!p.part[j].IsObject())
        CollectCharFormat(p.part[j].format);
  }
}

// Numbered paragraphs of one text share a list while their texts and the styles of their
// levels agree; a restart that changes the count starts another list.
void RtfWriter::CollectNumber(const RichTxt& txt, int i, const RichPara::Format& f, RichPara::Number& number,
                              int& current) {
  RichPara::Number before = number;
  number.Next(f);
  int level = f.GetNumberLevel();
  if (f.bullet || level == 0)
    return;
  bool restart = f.reset_number && before.n[level - 1] != 0;
  bool fits = current >= 0 && !restart && number_lists_[current].before == f.before_number &&
              number_lists_[current].after == f.after_number;
  for (int k = 0; fits && k < level; k++)
    fits = number_lists_[current].style[k] < 0 || number_lists_[current].style[k] == f.level_style[k];
  if (!fits) {
    if (labels_.GetCount() + int(number_lists_.size()) >= kMaxLists)
      return;
    rtf_writer::NumberList list{f.before_number, f.after_number, {}};
    std::fill(std::begin(list.style), std::end(list.style), -1);
    number_lists_.push_back(list);
    current = int(number_lists_.size()) - 1;
  }
  for (int k = 0; k < level; k++)
    number_lists_[current].style[k] = f.level_style[k];
  number_list_at_[{&txt, i}] = current;
}

void RtfWriter::CollectFormats() {
  faces_.FindAdd(Font::SANSSERIF);
  colors_.FindAdd(0xFFFFFFFFu); // the automatic colour
  ink_map_[Color().GetRaw()] = 0;
  ink_map_[Black().GetRaw()] = 0;
  // A white background is one a run asked for (it hides what lies behind it): only the
  // lack of a colour is "\cb0".
  paper_map_[Color().GetRaw()] = 0;
  CollectTxt(richtext_, richtext_.GetStyles(), true);
  // The document's own header and footer, unless its first part starts others.
  if ((hdrftr_.empty() || hdrftr_[0].part != 0) &&
      (!richtext_.header_qtf.empty() || !richtext_.footer_qtf.empty()))
    hdrftr_.insert(hdrftr_.begin(), {0, ParseQTF(richtext_.header_qtf), ParseQTF(richtext_.footer_qtf),
                                     !richtext_.header_qtf.empty(), !richtext_.footer_qtf.empty()});
  for (rtf_writer::HeaderFooter& hf : hdrftr_) {
    CollectTxt(hf.header, hf.header.GetStyles(), false);
    CollectTxt(hf.footer, hf.footer.GetStyles(), false);
  }
  if (richtext_.first_page.IsOn()) {
    first_header_ = ParseQTF(richtext_.first_page.HeaderQtf());
    first_footer_ = ParseQTF(richtext_.first_page.FooterQtf());
    CollectTxt(first_header_, first_header_.GetStyles(), false);
    CollectTxt(first_footer_, first_footer_.GetStyles(), false);
  }
  const RichStyles& styles = richtext_.GetStyles();
  for (int i = 0; i < styles.GetCount(); i++)
    CollectParaFormat(styles[i].format);
}

int RtfWriter::StyleNumber(const Uuid& id) const {
  if (in_hdrftr_)
    return -1;
  for (int i = 0; i < int(style_ids_.size()); i++)
    if (style_ids_[i] == id)
      return i;
  return -1;
}

// Readers that know the list table and not the older paragraph numbering (LibreOffice
// among them) show a text bullet only through a list: each distinct label is a simple
// list whose level text is the label itself (no number), followed by a TAB when the
// label ends in one. Our reader takes a text bullet from the "\\pntext" group and the
// texts around a number from the list.
void RtfWriter::WriteListTable() {
  if (labels_.GetCount() == 0 && number_lists_.empty())
    return;
  Put("{\\*\\listtable");
  for (int i = 0; i < labels_.GetCount(); i++) {
    WString text = labels_[i];
    bool tab = !text.empty() && text.back() == '\t';
    if (tab)
      text.pop_back();
    unsigned units = 0;
    for (char32_t c : text)
      units += c > 0xFFFF ? 2 : 1;
    char count[16];
    std::snprintf(count, sizeof count, "\\'%02x", units & 0xFF);
    Put("{\\list");
    PutCtrl("listtemplateid", kFirstList + i);
    // A label used nested has a level for each depth, each showing the label.
    const int depth = i < int(label_depth_.size()) ? label_depth_[i] : 0;
    const int face = i < int(label_face_.size()) ? label_face_[i] : -1;
    if (depth == 0)
      Put("\\listsimple");
    for (int level = 0; level <= depth; level++) {
      // A label of one character is a bullet (readers draw a symbol font's bullet only as
      // one); a longer label is text that shows no number.
      Put(units == 1 ? "{\\listlevel\\levelnfc23\\levelstartat1"
                     : "{\\listlevel\\levelnfc255\\levelstartat1");
      PutCtrl("levelfollow", tab ? 0 : 2);
      Put("{\\leveltext");
      Put(count);
      PutLevelText(text);
      Put(";}{\\levelnumbers;}");
      // In its own face: a symbol font's bullet is no character of the text's face.
      if (face >= 0)
        PutCtrl("f", std::max(0, faces_.Find(face)));
      Put('}');
    }
    PutCtrl("listid", kFirstList + i);
    Put('}');
  }
  for (int i = 0; i < int(number_lists_.size()); i++)
    WriteNumberList(number_lists_[i], kFirstList + labels_.GetCount() + i);
  Put("}{\\*\\listoverridetable");
  for (int i = 0; i < labels_.GetCount() + int(number_lists_.size()); i++) {
    Put("{\\listoverride");
    PutCtrl("listid", kFirstList + i);
    PutCtrl("listoverridecount", 0);
    PutCtrl("ls", kFirstList + i);
    Put('}');
  }
  Put('}');
}

void RtfWriter::PutLevelText(const WString& text) {
  // ";" ends the level text, so one inside goes as its hex escape.
  std::size_t from = 0;
  for (std::size_t semi; (semi = text.find(U';', from)) != WString::npos; from = semi + 1) {
    PutChars(text.substr(from, semi - from));
    Put("\\'3b");
  }
  PutChars(text.substr(from));
}

void RtfWriter::WriteNumberList(const rtf_writer::NumberList& list, int id) {
  // Level numbers stand in the level text as the bytes 0 to 8.
  static const char hex[] = "0123456789abcdef";
  auto byte = [&](int b) {
    Put("\\'");
    Put(hex[(b >> 4) & 15]);
    Put(hex[b & 15]);
  };
  auto text = [&](const String& utf8) {
    WString w = FromUtf8(utf8);
    int units = 0;
    for (char32_t c : w)
      units += c > 0xFFFF ? 2 : 1;
    return std::pair{w, units};
  };
  auto [before, before_units] = text(list.before);
  auto [after, after_units] = text(list.after);
  Put("{\\list");
  PutCtrl("listtemplateid", id);
  for (int l = 0; l < 9; l++) {
    int style = l < 8 ? list.style[l] : -1;
    // Decimal, upper and lower roman, upper and lower letters; 255 shows no number.
    static const int nfc[] = {255, 0, 0, 4, 3, 2, 1};
    Put("{\\listlevel");
    PutCtrl("levelnfc", style > 0 && style <= 6 ? nfc[style] : 255);
    PutCtrl("levelstartat", style == NUMBER_0 ? 0 : 1);
    PutCtrl("levelfollow", 0);
    std::vector<int> shown;
    for (int k = 0; k <= l && k < 8; k++)
      if (list.style[k] > 0)
        shown.push_back(k);
    int units = before_units + after_units + std::max(0, 2 * int(shown.size()) - 1);
    Put("{\\leveltext");
    byte(std::min(units, 255));
    PutLevelText(before);
    std::vector<int> at;
    for (std::size_t k = 0; k < shown.size(); k++) {
      if (k)
        Put('.');
      at.push_back(before_units + 2 * int(k) + 1);
      byte(shown[k]);
    }
    PutLevelText(after);
    Put(";}{\\levelnumbers");
    for (int a : at)
      byte(a);
    Put(";}}");
  }
  PutCtrl("listid", id);
  Put('}');
}

void RtfWriter::WriteHeader() {
  for (const CharsetRow& row : kRtfCharsetTable)
    if (row.charset == (charset_ & 255)) {
      PutCtrl("ansicpg", row.codepage);
      fcharset_ = row.fcharset;
    }
  PutCtrl("deff", 0);
  Put("{\\fonttbl");
  for (int i = 0; i < faces_.GetCount(); i++) {
    int face = faces_[i];
    Put('{');
    PutCtrl("f", i);
    // The family draws a face that is not installed where the file is read again.
    switch (Font::GetFaceInfo(face) & Font::FIXEDPITCH ? Font::Family::kMonospace
                                                       : Font::GetFaceFamily(face)) {
      case Font::Family::kSerif: PutCtrl("froman"); break;
      case Font::Family::kSans: PutCtrl("fswiss"); break;
      case Font::Family::kMonospace: PutCtrl("fmodern"); break;
      case Font::Family::kScript: PutCtrl("fscript"); break;
      case Font::Family::kDecorative: PutCtrl("fdecor"); break;
      case Font::Family::kAny: break;
    }
    if (IsSymbolFace(face))
      PutCtrl("fcharset", 2);
    else if (fcharset_ >= 0)
      PutCtrl("fcharset", fcharset_);
    Put(' ');
    if (face >= Font::SERIF && face <= Font::MONOSPACE) {
      // Other readers know no generic names: the face drawn with, and the generic one as
      // the alternative, which our reader takes.
      PutName(Font::GetDrawnFaceName(face));
      Put("{\\*\\falt ");
      PutName(Font::GetFaceName(face));
      Put('}');
    } else
      PutName(face == 0 ? String("STDFONT") : Font::GetFaceName(face));
    Put(";}");
  }
  // Bullet characters live in the symbol fonts.
  symbol_font_ = faces_.GetCount();
  wingdings_font_ = symbol_font_ + 1;
  Put("{");
  PutCtrl("f", symbol_font_);
  Put("\\ftech\\fcharset2 Symbol;}{");
  PutCtrl("f", wingdings_font_);
  Put("\\fnil\\fcharset2 Wingdings;}}");
  if (colors_.GetCount() > 1) {
    Put("{\\colortbl;");
    for (int i = 1; i < colors_.GetCount(); i++) {
      Color c = Color::FromRaw(colors_[i]);
      PutCtrl("red", c.GetR());
      PutCtrl("green", c.GetG());
      PutCtrl("blue", c.GetB());
      Put(';');
    }
    Put('}');
  }
  const RichStyles& styles = richtext_.GetStyles();
  Put("{\\stylesheet");
  for (int j = 0; j < styles.GetCount(); j++) {
    const RichStyle& s = styles[j];
    Put('{');
    PutCtrl("s", j);
    text_width_ = page_.paper.cx - page_.left - page_.right;
    WriteParaFormat(s.format, RichPara::Format());
    WriteCharFormat(s.format, RichPara::CharFormat(), false);
    PutCtrl("sbasedon", 222);
    if (s.next != styles.GetKey(j)) {
      int n = StyleNumber(s.next);
      if (n >= 0)
        PutCtrl("snext", n);
    }
    Put(' ');
    PutName(s.name);
    Put(";}");
  }
  Put('}');
  WriteListTable();
  // The page a file implied by naming none is written as none again.
  if (page_.source != PageSource::kImplied) {
    PutCtrl("paperw", DotsToTwips(page_.paper.cx));
    PutCtrl("paperh", DotsToTwips(page_.paper.cy));
    PutCtrl("margl", DotsToTwips(page_.left));
    PutCtrl("margr", DotsToTwips(page_.right));
    PutCtrl("margt", DotsToTwips(page_.top));
    PutCtrl("margb", DotsToTwips(page_.bottom));
    if (page_.IsLandscape())
      Put("\\landscape");
  }
  // The default tab stops of the first paragraph, when they are not the model's own, as
  // the document's: the reader gives them to every paragraph.
  for (int i = 0; i < richtext_.GetPartCount(); i++)
    if (!richtext_.IsTable(i)) {
      const int tabsize = richtext_.GetPara(i, styles).format.tabsize;
      if (tabsize > 0 && tabsize != RichPara::Format().tabsize)
        PutCtrl("deftab", DotsToTwips(tabsize));
      break;
    }
  // The distances always: a reader takes RTF's default for one not written.
  PutCtrl("headery", DotsToTwips(page_.header_y));
  PutCtrl("footery", DotsToTwips(page_.footer_y));
  if (richtext_.first_page.IsOn())
    Put("\\titlepg");
}

void RtfWriter::Run() {
  CollectFormats();
  Put("{\\rtf1\\ansi");
  struct Closer {
    RtfWriter& w;
    ~Closer() { w.Put('}'); }
  } closer{*this};
  WriteHeader();
  charformat_ = RichPara::CharFormat();
  charformat_.Height(0);
  charformat_.language = 0;
  prev_height_ = 0;
  new_block_ = true;
  if (!hdrftr_.empty() && hdrftr_[0].part == 0)
    WriteHeaderFooter(0);
  if (richtext_.first_page.IsOn()) {
    if (!richtext_.first_page.HeaderQtf().empty())
      WriteHeaderFooterGroup("headerf", first_header_);
    if (!richtext_.first_page.FooterQtf().empty())
      WriteHeaderFooterGroup("footerf", first_footer_);
  }
  WriteTxt(richtext_, 0, page_.paper.cx - page_.left - page_.right);
}

String EncodeRTF(const RichText& text, byte charset, const PageSetup& page) {
  // Appending to a string directly: a stream call per byte was most of the writer's time.
  String out;
  {
    RtfWriter w(out, text, charset, page);
    w.Run();
  }
  return out;
}

String EncodeRTF(const RichText& text) {
  int charset = GetDefaultCharset();
  if (charset == CHARSET_UTF8) {
    static const int system_charset = [] {
      int c = GetLNGCharset(GetSystemLanguage());
      return c ? c : int(CHARSET_UTF8);
    }();
    charset = system_charset;
  }
  return EncodeRTF(text, byte(charset), DocumentPage(text));
}

} // namespace quibo
