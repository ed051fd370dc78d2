// Fields, pictures and shapes of the RTF reader. Of fields, "SYMBOL" gives its character,
// "HYPERLINK" gives its result text the link, "PAGE" and "NUMPAGES" in a page header or
// footer become the page-number and page-count fields, in the format of the number their
// producer showed; every other field arrives as the result text its producer last showed.
// Pictures in PNG, JPEG, WMF and EMF form keep their bytes, bitmaps become PNG image
// objects. Of shapes only the picture is read, of shapes and drawing objects the text of a
// text box.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "formats/rtf_reader_picture.h"
#include "formats/rtf_reader_state.h"
#include "platform/core/text_scan.h"
#include "platform/draw/font.h"

namespace quibo {

namespace {

// Longest field instruction and shape property name kept; real ones are far shorter.
constexpr size_t kMaxInstruction = 4096;
constexpr size_t kMaxPropertyName = 64;

// Words of a field instruction: separated by blanks and controls; a word that starts with
// a double quote runs to the closing quote, with backslash escapes (an unterminated one
// is an empty word). A quote also ends a word without one: a line end between the field's
// name and its quoted argument is no blank in RTF, which leaves HYPERLINK"http://...".
std::vector<std::u32string> InstructionWords(const std::u32string& s) {
  std::vector<std::u32string> words;
  size_t i = 0, n = s.size();
  while (i < n) {
    if (s[i] <= 0x20) {
      i++;
      continue;
    }
    std::u32string w;
    if (s[i] == '"') {
      i++;
      bool closed = false;
      while (i < n) {
        char32_t c = s[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < n)
          c = s[i++];
        w.push_back(c);
      }
      if (!closed)
        w.clear();
    } else
      while (i < n && s[i] > 0x20 && s[i] != '"')
        w.push_back(s[i++]);
    words.push_back(std::move(w));
    if (words.size() > 64)
      break;
  }
  return words;
}

// The target of a "HYPERLINK" instruction: its address, and "#" with the bookmark of
// "\l"; switches with an argument ("\o" tip, "\t" window) are passed over.
String HyperlinkTarget(const std::vector<std::u32string>& words) {
  std::u32string address, bookmark;
  for (size_t i = 1; i < words.size(); i++) {
    const std::u32string& w = words[i];
    if (w == U"\\l" || w == U"\\o" || w == U"\\t") {
      if (i + 1 < words.size() && w == U"\\l")
        bookmark = words[i + 1];
      i++;
    } else if (!w.empty() && w[0] != '\\' && address.empty())
      address = w;
  }
  String link = ToUtf8(address);
  if (!bookmark.empty())
    link += "#" + ToUtf8(bookmark);
  return link.size() <= kMaxInstruction ? link : String();
}

bool AsciiText(const std::u32string& w, std::string& out) {
  out.clear();
  for (char32_t c : w) {
    if (c > 0x7E)
      return false;
    out.push_back((char)c);
  }
  return true;
}

} // namespace

void RtfReader::ReadField() {
  if (object_depth_ >= kMaxObjectDepth) {
    SkipGroup();
    return;
  }
  object_depth_++;
  int depth = Depth();
  bool handled = false;
  String link, page_field;
  bool page_field_placed = false;
  while (RtfToken t = NextInGroup(depth)) {
    if (t != TOKEN_OPEN) {
      // Text and keywords directly in the field group mean nothing here.
      Consume();
      continue;
    }
    Consume();
    int inner = Depth();
    RtfToken first = Token();
    if (first == TOKEN_KEYWORD && Keyword() == RTF_KW_fldinst) {
      Consume();
      // The instruction: its text, in nested groups too (producers wrap it in a group
      // of formatting keywords); keywords are dropped.
      handled = ReadFieldInstruction(GroupText(inner, kMaxInstruction), link, page_field) || handled;
    } else if (first == TOKEN_KEYWORD && Keyword() == RTF_KW_fldrslt) {
      Consume();
      if (!page_field.empty() && !page_field_placed) {
        // The page number is drawn as its producer drew the number it showed.
        para_.AppendField("VALUE", page_field, ReadResultFormat(inner));
        page_field_placed = true;
      } else if (handled)
        SkipGroup();
      else {
        // A link's text carries the link, whatever formatting the result resets.
        String outer_link = field_link_;
        if (!link.empty())
          field_link_ = link;
        ReadGroupTokens(inner);
        field_link_ = outer_link;
      }
    } else if (first != TOKEN_CLOSE)
      SkipToDepth(inner);
    else
      Consume();
  }
  if (!page_field.empty() && !page_field_placed)
    para_.AppendField("VALUE", page_field, state_.charformat);
  object_depth_--;
}

RichPara::CharFormat RtfReader::ReadResultFormat(int depth) {
  RichPara::CharFormat format = state_.charformat;
  const RichPara::CharFormat pntext_format = pntext_format_;
  std::u32string text;
  std::u32string* const outer_sink = sink_;
  sink_ = &text;
  bool seen = false;
  while (NextInGroup(depth)) {
    ProcessToken();
    if (!seen && !text.empty()) {
      format = pntext_format_;
      seen = true;
    }
  }
  sink_ = outer_sink;
  pntext_format_ = pntext_format;
  format.link.clear();
  return format;
}

bool RtfReader::ReadFieldInstruction(const std::u32string& instruction, String& link, String& page_field) {
  std::vector<std::u32string> words = InstructionWords(instruction);
  if (!words.empty() && words[0] == U"HYPERLINK") {
    link = HyperlinkTarget(words);
    return false;
  }
  // Page numbers and counts in a header or footer count the pages; elsewhere the text
  // their producer showed stays.
  if (!words.empty() && header_depth_ > 0 && (words[0] == U"PAGE" || words[0] == U"NUMPAGES")) {
    if (!state_.destination && !state_.hidden && !sink_)
      page_field = words[0] == U"PAGE" ? "PAGENUMBER" : "PAGECOUNT";
    return true;
  }
  if (words.size() < 2 || words[0] != U"SYMBOL" || words[1].empty() || words[1][0] < '0' || words[1][0] > '9')
    return false;
  std::string number;
  if (!AsciiText(words[1], number))
    return false;
  int code = 0;
  auto r = std::from_chars(number.data(), number.data() + number.size(), code);
  if (r.ec != std::errc() || code < 32 || code > 254)
    return false;
  int face = 2;
  int height = state_.charformat.GetHeight();
  for (size_t i = 2; i + 1 < words.size(); i++) {
    if (words[i] == U"\\f") {
      int f = Font::FindFaceNameIndex(ToUtf8(words[i + 1]));
      face = f < 0 ? 0 : f;
    }
    if (words[i] == U"\\s") {
      std::string text;
      double points = 0;
      if (AsciiText(words[i + 1], text)) {
        auto q = std::from_chars(text.data(), text.data() + text.size(), points);
        if (q.ec != std::errc() || !(points > 0 && points <= 1638))
          points = 0;
      }
      if (points > 0) {
        int halfpoints = (int)std::floor(2 * points + 0.5);
        int h = (25 * halfpoints + 1) / 3 / 2;
        if (h >= 1 && h <= 13650)
          height = h;
      }
    }
  }
  state_.charformat.Face(face);
  state_.charformat.Height(height);
  char32_t c = (char32_t)code;
  if (code >= 0x80) {
    const RtfCodePage* cp = state_.text.codepage ? state_.text.codepage : RtfCodePage::Default();
    c = cp->IsLead((unsigned char)code) ? 0xFFFD : cp->Byte((unsigned char)code);
  }
  PutSpecialChar(c);
  return true;
}

void RtfReader::ReadPicture() {
  enum { NONE, METAFILE, PNG, JPEG, BITMAP };
  int kind = NONE;
  int goal_cx = -1, goal_cy = -1;
  int goal_twips_cx = -1, goal_twips_cy = -1;
  Rect crop(0, 0, 0, 0);
  int scale_x = 100, scale_y = 100;
  int picw = 0, pich = 0;
  std::string data;
  int pending = -1;
  int depth = Depth();
  // The hex digits between the tokens go into the data as they are read; those of a
  // text token that the tokenizer made (after an escape) are decoded below.
  auto next = [&] {
    if (!fresh_)
      tok_.ReadHexData(data, pending);
    return NextInGroup(depth);
  };
  while (RtfToken t = next()) {
    if (t == TOKEN_CLOSE) {
      Consume();
      continue;
    }
    if (t == TOKEN_OPEN) {
      // Producers put the data in a group of its own too ("{\\bin...}", hex in braces):
      // only groups of a destination are no part of the data.
      Consume();
      if (Token() == TOKEN_KEYWORD && (tok_.Starred() || IsRtfDestination(Keyword())))
        SkipGroup();
      continue;
    }
    if (t == TOKEN_TEXT) {
      // Hexadecimal data; a digit left over pairs with the first of the next run.
      for (char32_t c : tok_.Text()) {
        const int v = HexDigitValue(int(c));
        if (v >= 0)
          AppendHexDigit(v, data, pending);
      }
      Consume();
      continue;
    }
    bool starred = tok_.Starred();
    switch (Keyword()) {
      case RTF_KW_picw: picw = ParamOr(0); break;
      case RTF_KW_pich: pich = ParamOr(0); break;
      case RTF_KW_picwgoal:
        goal_cx = TwipsToDotsClamped(Param());
        goal_twips_cx = std::clamp(ParamOr(0), 0, kMaxLengthDots * 12 / 5);
        break;
      case RTF_KW_pichgoal:
        goal_cy = TwipsToDotsClamped(Param());
        goal_twips_cy = std::clamp(ParamOr(0), 0, kMaxLengthDots * 12 / 5);
        break;
      case RTF_KW_piccropl: crop.left = ParamOr(0); break;
      case RTF_KW_piccropt: crop.top = ParamOr(0); break;
      case RTF_KW_piccropr: crop.right = ParamOr(0); break;
      case RTF_KW_piccropb: crop.bottom = ParamOr(0); break;
      case RTF_KW_picscalex: scale_x = std::clamp(ParamOr(100), 1, 1000); break;
      case RTF_KW_picscaley: scale_y = std::clamp(ParamOr(100), 1, 1000); break;
      case RTF_KW_emfblip:
      case RTF_KW_wmetafile: kind = METAFILE; break;
      case RTF_KW_pngblip: kind = PNG; break;
      case RTF_KW_jpegblip: kind = JPEG; break;
      case RTF_KW_dibitmap: kind = BITMAP; break;
      case RTF_KW_bin: data.append(tok_.Binary()); break;
      default:
        if (starred) {
          SkipGroup();
          continue;
        }
        break;
    }
    Consume();
  }
  // Bytes under no picture word (or one of a form read nowhere, as \macpict) are read by
  // their own marks too.
  if (data.empty())
    return;
  // A picture of a shape without sizes of its own takes the shape's.
  if (goal_cx < 0 && goal_cy < 0 && shape_goal_cx_ >= 0 && shape_goal_cy_ >= 0) {
    goal_cx = shape_goal_cx_;
    goal_cy = shape_goal_cy_;
  }
  if (kind == BITMAP && !(data.size() >= 2 && data[0] == 'B' && data[1] == 'M'))
    data = DibToBmp(data);
  if (state_.destination || state_.hidden || sink_)
    return;
  RtfPictureInfo info = ReadPictureInfo(data);
  if (!info.valid) {
    // Picture bytes nothing here shows (a PNG cut short, a damaged metafile) are kept as
    // they came, as a frame of the size the document gives; bytes of no form they tell
    // cannot be written back, and the note names them.
    Size size(600, 600); // an inch square where the document gives no size
    if (goal_cx > 0 && goal_cy > 0)
      size = Size(goal_cx, goal_cy);
    else if (picw > 0 && pich > 0 && kind == METAFILE) // hundredths of a millimetre
      size = Size(int(std::min<std::int64_t>(std::int64_t(picw) * 600 / 2540, 30000)),
                  int(std::min<std::int64_t>(std::int64_t(pich) * 600 / 2540, 30000)));
    else if (picw > 0 && pich > 0) // pixels
      size = Size(int(std::min<std::int64_t>(std::int64_t(picw) * 600 / 96, 30000)),
                  int(std::min<std::int64_t>(std::int64_t(pich) * 600 / 96, 30000)));
    RichObject kept = CreateRtfKeptPictureObject(data, size);
    if (IsNull(kept.GetData())) {
      left_out_.pictures++;
      return;
    }
    shape_had_picture_ = true;
    para_.AppendObject(kept, state_.charformat);
    return;
  }
  SetMetafileExtent(info, picw, pich);
  Size size = RtfPictureSize(info, goal_cx, goal_cy, scale_x, scale_y);
  if (crop != Rect(0, 0, 0, 0)) {
    // The crop cuts the whole picture (its goal size as given, else its natural size);
    // what is left shows at the object's size.
    Size whole = RtfPictureSize(info, goal_cx, goal_cy, 100, 100);
    Size full(goal_twips_cx >= 0 ? goal_twips_cx : whole.cx * 12 / 5,
              goal_twips_cy >= 0 ? goal_twips_cy : whole.cy * 12 / 5);
    Size shown;
    crop = RtfPictureCrop(crop, full, scale_x, scale_y, shown);
    size = Size(std::clamp(TwipsToDots(shown.cx), 1, 30000), std::clamp(TwipsToDots(shown.cy), 1, 30000));
  }
  // PNG, JPEG and metafiles stay as the file has them (the form's header decides, not the
  // blip word); only other forms are decoded and held as PNG.
  RichObject object;
  if (KeepsPictureBytes(info))
    object = CreateRtfRawPictureObject(data, size);
  if (IsNull(object.GetData()) && IsDecodablePicture(info))
    object = CreateRtfPictureObject(DecodePicture(data), size);
  if (IsNull(object.GetData()))
    return;
  object.SetCrop(crop);
  shape_had_picture_ = true;
  para_.AppendObject(object, state_.charformat);
}

void RtfReader::ReadShapeInstance() {
  if (object_depth_ >= kMaxObjectDepth) {
    SkipGroup();
    return;
  }
  object_depth_++;
  shape_had_picture_ = false;
  bool picture = false;
  int depth = Depth();
  int left = 0, top = 0, right = 0, bottom = 0;
  std::u32string property; // name of the shape property whose value is read
  // Everything of the shape is dropped but its picture and its text: the alternative
  // picture of "shppict" and the picture that is the shape's image ("pib"), placed at the
  // shape's size, and the text of a text box, in paragraphs of its own at the shape's
  // place. Other pictures of a shape (its fill, its line) are no content.
  while (RtfToken t = NextInGroup(depth)) {
    if (t != TOKEN_KEYWORD) {
      Consume();
      continue;
    }
    switch (Keyword()) {
      case RTF_KW_shpleft: left = ParamOr(0); break;
      case RTF_KW_shptop: top = ParamOr(0); break;
      case RTF_KW_shpright: right = ParamOr(0); break;
      case RTF_KW_shpbottom: bottom = ParamOr(0); break;
      case RTF_KW_sn: {
        Consume();
        property = GroupText(Depth(), kMaxPropertyName);
        continue;
      }
      case RTF_KW_shppict:
      case RTF_KW_pict: {
        bool shppict = Keyword() == RTF_KW_shppict;
        if (!shppict && !property.empty() && property != U"pib") {
          SkipGroup();
          continue;
        }
        Consume();
        shape_goal_cx_ =
            right > left
                ? TwipsToDotsClamped(int(std::min<std::int64_t>(std::int64_t(right) - left, INT32_MAX)))
                : -1;
        shape_goal_cy_ =
            bottom > top
                ? TwipsToDotsClamped(int(std::min<std::int64_t>(std::int64_t(bottom) - top, INT32_MAX)))
                : -1;
        if (shppict)
          ReadGroupTokens(Depth());
        else
          ReadPicture();
        shape_goal_cx_ = shape_goal_cy_ = -1;
        picture = picture || shape_had_picture_;
        continue;
      }
      case RTF_KW_shptxt:
        Consume();
        EndParagraph(false, state_.level);
        ReadGroupTokens(Depth());
        EndParagraph(false, state_.level);
        picture = true;
        continue;
      case RTF_KW_nonshppict:
      case RTF_KW_shprslt: SkipGroup(); continue;
      default: break;
    }
    Consume();
  }
  shape_had_picture_ = picture;
  shape_unshown_ = !picture;
  object_depth_--;
}

void RtfReader::ReadDrawingObject() {
  if (object_depth_ >= kMaxObjectDepth) {
    SkipGroup();
    left_out_.drawings++;
    return;
  }
  object_depth_++;
  // The text boxes stand in groups of their own anywhere in the object (a "\dpgroup"
  // holds several); the rest draws lines and shapes the document has no place for.
  bool text = false;
  int depth = Depth();
  while (RtfToken t = NextInGroup(depth)) {
    Consume();
    if (t != TOKEN_OPEN || !IsKeyword(RTF_KW_dptxbxtext))
      continue;
    Consume();
    int inner = Depth();
    EndParagraph(false, state_.level);
    ReadGroupTokens(inner);
    EndParagraph(false, state_.level);
    text = true;
  }
  if (!text)
    left_out_.drawings++;
  object_depth_--;
}

} // namespace quibo
