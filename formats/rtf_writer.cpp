// The RTF writer: one pass collects the faces and colours the document uses, a second one
// writes the header and the body. Every paragraph block starts with "\pard", which puts
// every reader back to the default paragraph format, so the paragraph words that follow
// are coded against that default and not against the paragraph's style. Table rows are
// groups starting with "\pard\plain", so no format leaks into or out of a row.
#include "formats/rtf_writer.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/charset.h"
#include "platform/core/containers.h"
#include "platform/core/language.h"
#include "platform/draw/font.h"
#include "platform/draw/image.h"
#include "platform/draw/raster.h"
#include "richtext/model/object_kind_util.h"

namespace quibo {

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

// Picture sides are capped so that a huge object cannot make a huge bitmap.
constexpr int kMaxPictureSide = 8192;

// The blip word of an object that shows encoded picture bytes it holds ("rawimage", and
// "PING", which the system fills with PNG) when they are PNG or JPEG with a sound header,
// with the bytes in bytes; null for every other object, which is rendered instead.
const char* EncodedPictureBlip(const RichObject& object, String& bytes) {
  String kind = object.GetTypeName();
  if ((kind != "rawimage" && kind != "PING") || !GetObjectBytes(object.GetData(), bytes))
    return nullptr;
  std::unique_ptr<StreamRaster> raster = OpenObjectRaster(bytes);
  if (!raster)
    return nullptr;
  if (raster->GetFormat() == "png")
    return "pngblip";
  if (raster->GetFormat() == "jpeg")
    return "jpegblip";
  return nullptr;
}

struct CharsetRow {
  int charset, codepage, fcharset;
};
constexpr CharsetRow kRtfCharsetTable[] = {
    {15, 1250, 238}, {16, 1251, 204}, {17, 1252, 0},   {18, 1253, 161}, {19, 1254, 162},
    {20, 1255, 177}, {21, 1256, 178}, {22, 1257, 186}, {23, 1258, 163},
};

// The list text of a text bullet: the paragraph's text up to and including its first
// TAB (all of it without one), controls left out as the writer leaves them out.
WString BulletLabel(const RichPara& para) {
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

// A list level's text starts with its length in one byte.
constexpr std::size_t kMaxLabel = 120;
// Our lists are numbered from 1000 on: LibreOffice gives the lists it makes of "\pn"
// bullets the low numbers, and a list of ours sharing one would take over their bullets.
constexpr int kFirstList = 1000;
constexpr int kMaxLists = 1000;

// One cell of a written row: columns c..v, the cell that owns them, and whether it
// continues a vertical merge from the row above.
struct RowCell {
  int c, v;
  Point owner;
  bool merge;
};

} // namespace

class RtfWriter {
 public:
  RtfWriter(String& out, const RichText& text, int charset, Size page, const Rect& margins);
  ~RtfWriter() = default;
  void Run();

 private:
  String& out_;
  const RichText& richtext_;
  int charset_;
  Size page_;
  Rect margins_;
  RichPara::CharFormat charformat_;
  RichPara::Format paraformat_;
  Uuid current_style_;
  bool new_block_ = true; // the next paragraph opens a block whatever its style
  int prev_height_ = 0;
  Index<int> faces_; // first-insertion order, as the tables list them
  std::unordered_map<std::uint32_t, int> ink_map_;
  std::unordered_map<std::uint32_t, int> paper_map_;
  Index<std::uint32_t> colors_;
  std::vector<Uuid> style_ids_;
  Index<WString> labels_; // text-bullet labels, each one list of the list table
  int fcharset_ = -1;
  int fallback_charset_ = CHARSET_WIN1252; // the declared code page, "\\ansi" without one
  int symbol_font_ = 0;
  int wingdings_font_ = 0;
  int text_width_ = 0; // width of the text column of the paragraph being written

  void Put(std::string_view s) { out_.append(s); }
  void Put(char c) { out_.push_back(c); }
  void PutCtrl(const char* word) {
    Put('\\');
    Put(word);
  }
  void PutCtrl(const char* word, int n);
  void PutChars(const WString& text);
  void PutFallback(char32_t c);
  bool EndsInControlWord() const;
  void PutName(const String& utf8);
  void PutHex(const String& data);

  void CollectFormats();
  void CollectTxt(const RichTxt& txt);
  void CollectCharFormat(const RichPara::CharFormat& f);
  void WriteListTable();
  int MapColor(std::unordered_map<std::uint32_t, int>& map, Color c);
  int StyleNumber(const Uuid& id) const;

  void WriteHeader();
  void WriteTxt(const RichTxt& txt, int level, int width);
  void WriteTable(const RichTable& table, int level, int width);
  // The row's \trowd definition: its cells' alignment, merges, shading, borders and edges.
  String RowDefinition(const RichTable& table, int r, const std::vector<RowCell>& cells,
                       const std::vector<int>& edge, int level);
  void PutBorder(String& def, int width, Color color, const char* word);
  bool WriteParaFormat(const RichPara::Format& f, const RichPara::Format& old);
  void WriteTabs(const RichPara::Format& f);
  bool WriteCharFormat(const RichPara::CharFormat& f, const RichPara::CharFormat& old, bool pn);
  void WriteParts(const RichPara& para, RichPara::CharFormat& running, int first, int offset, int last,
                  int end);
  void WriteBullet(const RichPara& para, int bullet, int height, int& text_part, int& text_offset);
  void WritePicture(const RichObject& object);
  // "{\pict", the sizes of a picture shown at s dots and its blip word.
  void PutPictureHeader(Size s, const char* blip);
  int ColorNumber(const std::unordered_map<std::uint32_t, int>& map, Color c) const;
  // What a reader's "\plain" gives: the default format in font 0.
  RichPara::CharFormat PlainFormat() const;
};

RtfWriter::RtfWriter(String& out, const RichText& text, int charset, Size page, const Rect& margins)
    : out_(out), richtext_(text), charset_(charset), page_(page), margins_(margins) {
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
  std::uint32_t rgb = IsNull(c) ? 0 : (c.GetRaw() & 0xFFFFFF);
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

void RtfWriter::CollectTxt(const RichTxt& txt) {
  const RichStyles& styles = richtext_.GetStyles();
  for (int i = 0; i < txt.GetPartCount(); i++) {
    if (txt.IsTable(i)) {
      const RichTable& t = txt.GetPartTable(i);
      colors_.FindAdd(IsNull(t.format.framecolor) ? 0 : t.format.framecolor.GetRaw() & 0xFFFFFF);
      colors_.FindAdd(IsNull(t.format.gridcolor) ? 0 : t.format.gridcolor.GetRaw() & 0xFFFFFF);
      for (int r = 0; r < t.GetRows(); r++)
        for (int c = 0; c < t.cell[r].GetCount(); c++) {
          const RichCell& cell = t.cell[r][c];
          if (!IsNull(cell.format.color))
            colors_.FindAdd(cell.format.color.GetRaw() & 0xFFFFFF);
          colors_.FindAdd(IsNull(cell.format.bordercolor) ? 0 : cell.format.bordercolor.GetRaw() & 0xFFFFFF);
          CollectTxt(cell.text);
        }
      continue;
    }
    RichPara p = txt.GetPara(i, styles);
    if (p.format.bullet == BULLET_TEXT) {
      WString label = BulletLabel(p);
      if (!label.empty() && label.size() <= kMaxLabel && labels_.GetCount() < kMaxLists)
        labels_.FindAdd(label);
    }
    CollectCharFormat(p.format);
    for (int j = 0; j < p.part.GetCount(); j++)
      if (p.part[j].IsText())
        CollectCharFormat(p.part[j].format);
  }
}

void RtfWriter::CollectFormats() {
  faces_.FindAdd(Font::SANSSERIF);
  colors_.FindAdd(0xFFFFFFFFu); // the automatic colour
  ink_map_[Color().GetRaw()] = 0;
  ink_map_[Black().GetRaw()] = 0;
  paper_map_[Color().GetRaw()] = 0;
  paper_map_[White().GetRaw()] = 0;
  CollectTxt(richtext_);
  const RichStyles& styles = richtext_.GetStyles();
  for (int i = 0; i < styles.GetCount(); i++)
    CollectCharFormat(styles[i].format);
}

int RtfWriter::StyleNumber(const Uuid& id) const {
  for (int i = 0; i < int(style_ids_.size()); i++)
    if (style_ids_[i] == id)
      return i;
  return -1;
}

// Readers that know the list table and not the older paragraph numbering (LibreOffice
// among them) show a text bullet only through a list: each distinct label is a simple
// list whose level text is the label itself (no number), followed by a TAB when the
// label ends in one. Our reader skips the table and reads the "\\pntext" group.
void RtfWriter::WriteListTable() {
  if (labels_.GetCount() == 0)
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
    Put("\\listsimple{\\listlevel\\levelnfc255\\levelstartat1");
    PutCtrl("levelfollow", tab ? 0 : 2);
    Put("{\\leveltext");
    Put(count);
    // ";" ends the level text, so one inside the label goes as its hex escape.
    std::size_t from = 0;
    for (std::size_t semi; (semi = text.find(U';', from)) != WString::npos; from = semi + 1) {
      PutChars(text.substr(from, semi - from));
      Put("\\'3b");
    }
    PutChars(text.substr(from));
    Put(";}{\\levelnumbers;}}");
    PutCtrl("listid", kFirstList + i);
    Put('}');
  }
  Put("}{\\*\\listoverridetable");
  for (int i = 0; i < labels_.GetCount(); i++) {
    Put("{\\listoverride");
    PutCtrl("listid", kFirstList + i);
    PutCtrl("listoverridecount", 0);
    PutCtrl("ls", kFirstList + i);
    Put('}');
  }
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
    if (Font::GetFaceInfo(face) & Font::FIXEDPITCH)
      PutCtrl("fmodern");
    else if (face == Font::SANSSERIF)
      PutCtrl("fswiss");
    else if (face == Font::SERIF)
      PutCtrl("froman");
    if (fcharset_ >= 0)
      PutCtrl("fcharset", fcharset_);
    Put(' ');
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
    text_width_ = page_.cx - margins_.left - margins_.right;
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
  PutCtrl("paperw", DotsToTwips(page_.cx));
  PutCtrl("paperh", DotsToTwips(page_.cy));
  PutCtrl("margl", DotsToTwips(margins_.left));
  PutCtrl("margr", DotsToTwips(margins_.right));
  PutCtrl("margt", DotsToTwips(margins_.top));
  PutCtrl("margb", DotsToTwips(margins_.bottom));
}

bool RtfWriter::WriteParaFormat(const RichPara::Format& f, const RichPara::Format& old) {
  std::size_t start = out_.size();
  if (f.align != old.align && f.align >= 0 && f.align <= 4) {
    static const char* const word[] = {"ql", "ql", "qr", "qc", "qj"};
    PutCtrl(word[f.align]);
  }
  auto left = [](const RichPara::Format& x) { return x.lm + (x.bullet ? x.indent : 0); };
  if (left(f) != left(old))
    PutCtrl("li", DotsToTwips(left(f)));
  if (f.rm != old.rm)
    PutCtrl("ri", DotsToTwips(f.rm));
  if (f.newpage)
    PutCtrl("pagebb");
  if (f.before != old.before)
    PutCtrl("sb", DotsToTwips(f.before));
  if (f.after != old.after)
    PutCtrl("sa", DotsToTwips(f.after));
  if (f.tabs != old.tabs)
    WriteTabs(f);
  PutCtrl("fi", DotsToTwips(f.bullet ? -f.indent : f.indent));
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
  int ink = ColorNumber(ink_map_, f.ink);
  if (ink != ColorNumber(ink_map_, old.ink))
    word("cf", ink, true);
  int paper = ColorNumber(paper_map_, f.paper);
  if (paper != ColorNumber(paper_map_, old.paper))
    word("cb", paper, true);
  return any;
}

void RtfWriter::WriteParts(const RichPara& para, RichPara::CharFormat& running, int first, int offset,
                           int last, int end) {
  if (last >= para.part.GetCount()) {
    last = para.part.GetCount() - 1;
    end = -1;
  }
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
      WriteCharFormat(p.format, running, false);
      running = p.format;
      PutChars(text);
    } else if (p.IsObject())
      WritePicture(p.object);
  }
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

void RtfWriter::WriteBullet(const RichPara& para, int bullet, int height, int& text_part, int& text_offset) {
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
    if (tp < para.part.GetCount()) {
      WriteParts(para, running, 0, 0, tp, to);
      Put("\\tab ");
    } else
      WriteParts(para, running, 0, 0, INT32_MAX, -1);
  };
  int list = labels_.Find(BulletLabel(para));
  if (list >= 0)
    PutCtrl("ls", kFirstList + list);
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

void RtfWriter::WriteTxt(const RichTxt& txt, int level, int width) {
  const RichStyles& styles = richtext_.GetStyles();
  bool after_table = false;
  for (int i = 0; i < txt.GetPartCount(); i++) {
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
    bool same = !new_block_ && f.style == current_style_ && b == paraformat_.bullet && b != BULLET_TEXT &&
                (b == 0 || h == prev_height_) && f.tabs == paraformat_.tabs && !f.newpage &&
                !paraformat_.newpage;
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
      prev_height_ = 0;
    }
    text_width_ = width;
    int text_part = 0, text_offset = 0;
    if (b)
      WriteBullet(para, b, h, text_part, text_offset);
    WriteParaFormat(f, paraformat_);
    prev_height_ = h;
    paraformat_ = f;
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
    if (i + 1 < txt.GetPartCount() || (level == 0 && body_empty && (i > 0 || b)))
      PutCtrl("par");
  }
}

void RtfWriter::PutBorder(String& def, int width, Color color, const char* word) {
  if (width <= 0)
    return;
  def += "\\";
  def += word;
  def += "\\brdrs\\brdrw" + std::to_string(DotsToTwips(width));
  int n = colors_.Find(IsNull(color) ? 0 : color.GetRaw() & 0xFFFFFF);
  def += "\\brdrcf" + std::to_string(std::max(n, 0)) + " ";
}

namespace {

// Column edges in dots from the table's relative column widths over `width`; every column
// keeps at least one dot so edges always increase.
std::vector<int> TableColumnEdges(const RichTable::Format& tf, int columns, int width) {
  std::vector<int> edge(columns + 1);
  edge[0] = tf.lm;
  std::int64_t rest_width = std::max<std::int64_t>(std::int64_t(width) - tf.lm - tf.rm, columns);
  std::int64_t rest_sum = 0;
  for (int c = 0; c < columns; c++)
    rest_sum += std::max(tf.column[c], 0);
  for (int c = 0; c < columns; c++) {
    int cw = std::max(tf.column[c], 0);
    std::int64_t w =
        c == columns - 1 ? rest_width : std::int64_t(cw) * rest_width / std::max<std::int64_t>(rest_sum, 1);
    w = std::clamp<std::int64_t>(w, 1, rest_width - (columns - 1 - c));
    edge[c + 1] = int(std::min<std::int64_t>(edge[c] + w, INT32_MAX));
    rest_sum -= cw;
    rest_width -= w;
  }
  return edge;
}

// The cells the slot grid gives row r: a starting cell over its columns, or the part of a
// vertically merged cell that covers the slot. A cell's horizontal span wins over a
// vertical merge it runs into (the slot grid gives it the slot), so the merge ends there
// rather than swallowing the cell's text; a merge is continued only under a cell of the
// same columns that belongs to the same master.
std::vector<RowCell> PlanRowCells(const RichTable& table, int r, const std::vector<RowCell>& above) {
  const int columns = table.GetColumns();
  const Array<RichCell>& row = table.cell[r];
  std::vector<RowCell> cells;
  for (int c = 0; c < columns && c < row.GetCount();) {
    const RichTable::Slot& slot = table.GetSlot(r, c);
    RowCell rc{c, c, Point(c, r), false};
    if (slot.starts)
      rc.v = std::clamp(c + std::max(row[c].hspan, 0), c, columns - 1);
    else if (slot.master.y < r) {
      rc.owner = slot.master;
      while (rc.v + 1 < columns && !table.IsStartingCell(r, rc.v + 1) &&
             table.GetSlot(r, rc.v + 1).master == slot.master)
        rc.v++;
      for (const RowCell& a : above)
        if (a.c == rc.c && a.v == rc.v && a.owner == rc.owner)
          rc.merge = true;
    }
    cells.push_back(rc);
    c = rc.v + 1;
  }
  return cells;
}

} // namespace

String RtfWriter::RowDefinition(const RichTable& table, int r, const std::vector<RowCell>& cells,
                                const std::vector<int>& edge, int level) {
  const RichTable::Format& tf = table.format;
  const int columns = table.GetColumns();
  const int rows = table.GetRows();
  const int frame = IsNull(tf.framecolor) ? 0 : tf.frame;
  const int grid = IsNull(tf.gridcolor) ? 0 : tf.grid;
  const Array<RichCell>& row = table.cell[r];
  String def;
  if (level > 0)
    def += "{\\*\\nesttableprops";
  def += "\\trowd\\trleft" + std::to_string(DotsToTwips(tf.lm));
  for (const RowCell& rc : cells) {
    const RichTable::Slot& slot = table.GetSlot(r, rc.c);
    const RichCell& cell = row[rc.c];
    int v = rc.v;
    def += cell.format.align == 1 ? "\\clvertalt" : cell.format.align == 2 ? "\\clvertalb" : "\\clvertalc";
    if (rc.merge)
      def += "\\clvmrg";
    else if (slot.starts && cell.vspan > 0 && r + 1 < rows)
      def += "\\clvmgf";
    if (!IsNull(cell.format.color)) {
      int n = colors_.Find(cell.format.color.GetRaw() & 0xFFFFFF);
      def += "\\clcbpat" + std::to_string(std::max(n, 0));
    }
    const Rect& cb = cell.format.border;
    int own[4] = {cb.left, cb.top, cb.right, cb.bottom};
    bool outer[4] = {rc.c == 0, r == 0, v == columns - 1, r == rows - 1};
    static const char* const word[4] = {"clbrdrl", "clbrdrt", "clbrdrr", "clbrdrb"};
    for (int e = 0; e < 4; e++) {
      int w = outer[e] ? frame : grid;
      Color color = outer[e] ? tf.framecolor : tf.gridcolor;
      if (!IsNull(cell.format.bordercolor) && own[e] >= w && own[e] >= 1) {
        w = own[e];
        color = cell.format.bordercolor;
      }
      PutBorder(def, w, color, word[e]);
    }
    def += "\\cellx" + std::to_string(DotsToTwips(edge[v + 1]));
  }
  return def;
}

void RtfWriter::WriteTable(const RichTable& table, int level, int width) {
  int columns = table.GetColumns();
  int rows = table.GetRows();
  if (columns <= 0 || rows <= 0)
    return;
  const std::vector<int> edge = TableColumnEdges(table.format, columns, width);
  std::vector<RowCell> above, cells;
  for (int r = 0; r < rows; r++) {
    const Array<RichCell>& row = table.cell[r];
    cells = PlanRowCells(table, r, above);
    String def = RowDefinition(table, r, cells, edge, level);
    Put("{\\pard\\plain\\intbl");
    paraformat_ = RichPara::Format();
    charformat_ = PlainFormat();
    if (level > 0)
      PutCtrl("itap", level + 1);
    if (level == 0)
      Put(def);
    for (const RowCell& rc : cells) {
      // Every cell starts its own paragraph block.
      new_block_ = true;
      WriteTxt(row[rc.c].text, level + 1, std::max(1, edge[rc.v + 1] - edge[rc.c]));
      PutCtrl(level > 0 ? "nestcell" : "cell");
    }
    if (level > 0) {
      Put(def);
      Put("\\nestrow}");
    } else
      PutCtrl("row");
    Put('}');
    std::swap(above, cells);
  }
}

RichPara::CharFormat RtfWriter::PlainFormat() const {
  RichPara::CharFormat f;
  f.Face(faces_.GetCount() ? faces_[0] : Font::SANSSERIF);
  f.Height(0); // unknown size: the next text writes its own
  return f;
}

void RtfWriter::WritePicture(const RichObject& object) {
  Size s = object.GetSize();
  if (s.cx <= 0 || s.cy <= 0)
    return;
  // A picture that already holds PNG or JPEG bytes is written with exactly those: no
  // rendering, no encoding, and nothing lost to either.
  String bytes;
  if (const char* blip = EncodedPictureBlip(object, bytes)) {
    PutPictureHeader(s, blip);
    PutHex(bytes);
    Put('}');
    return;
  }
  // Render at the object's size, but never larger than the cap or than 4 times the
  // source's pixels; the goal sizes keep the size on the page.
  double scale = 1;
  scale = std::min(scale, double(kMaxPictureSide) / s.cx);
  scale = std::min(scale, double(kMaxPictureSide) / s.cy);
  Size px = object.GetPixelSize();
  if (px.cx > 0 && px.cy > 0) {
    scale = std::min(scale, 4.0 * px.cx / s.cx);
    scale = std::min(scale, 4.0 * px.cy / s.cy);
  }
  Size isz(std::max(1, int(s.cx * scale)), std::max(1, int(s.cy * scale)));
  Image img = object.ToImage(isz);
  if (img.GetWidth() <= 0 || img.GetHeight() <= 0)
    return;
  String png = PNGEncoder(32).SaveString(img);
  if (png.empty())
    return;
  PutPictureHeader(s, "pngblip");
  PutHex(png);
  Put('}');
}

void RtfWriter::PutPictureHeader(Size s, const char* blip) {
  Put("{\\pict");
  PutCtrl("picw", int(std::int64_t(s.cx) * 254 / 60));
  PutCtrl("pich", int(std::int64_t(s.cy) * 254 / 60));
  PutCtrl("picwgoal", DotsToTwips(s.cx));
  PutCtrl("pichgoal", DotsToTwips(s.cy));
  PutCtrl(blip);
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
  WriteTxt(richtext_, 0, page_.cx - margins_.left - margins_.right);
}

String EncodeRTF(const RichText& text, byte charset, Size page, const Rect& margins, void*) {
  // Appending to a string directly: a stream call per byte was most of the writer's time.
  String out;
  {
    RtfWriter w(out, text, charset, page, margins);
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
  return EncodeRTF(text, byte(charset), Size(4960, 7015), Rect(472, 472, 472, 472), nullptr);
}

} // namespace quibo
