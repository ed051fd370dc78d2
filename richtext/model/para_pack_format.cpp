// A paragraph's format packed against its style's (the mask of the fields that differ,
// then their values), and the whole paragraph packed and unpacked: its format, then its
// parts (para_pack.cpp).
#include "richtext/model/para_pack.h"

#include <algorithm>

namespace quibo {

namespace {

// Bits of the mask that starts a packed paragraph: which format fields follow, in this
// order, because they differ from the style's. Stored data: the values never change.
enum PackedFormatBit : std::uint32_t {
  kPackedAlign = 1u << 0,
  kPackedBefore = 1u << 1,
  kPackedLm = 1u << 2,
  kPackedIndent = 1u << 3,
  kPackedRm = 1u << 4,
  kPackedAfter = 1u << 5,
  kPackedBullet = 1u << 6,
  kPackedKeep = 1u << 7,
  kPackedNewPage = 1u << 8,
  kPackedTabSize = 1u << 9,
  kPackedLabel = 1u << 10,
  kPackedKeepNext = 1u << 11,
  kPackedOrphan = 1u << 12,
  kPackedNumbering = 1u << 13,
  kPackedLineSpacing = 1u << 14,
  kPackedTabs = 1u << 15,
  kPackedRuler = 1u << 16,
  kPackedRulerInk = 1u << 17,
  kPackedRulerStyle = 1u << 18,
  kPackedHeaderFooter = 1u << 19,
  kPackedFirstOnPage = 1u << 20,
  // With kPackedIndent: the stored indent is negated (a hanging first line).
  kPackedIndentNegated = 1u << 21,
};

int Clamp16(int v) { return std::clamp(v, 0, RichParaFormat::kGeometryMax); }

// The indent as it is stored: a plain paragraph's down to -lm, any other's from 0.
int StoredIndent(const RichParaFormat& f) {
  const bool plain = Clamp16(f.bullet) == BULLET_NONE && !f.IsNumbered();
  return std::clamp(f.indent, plain ? -Clamp16(f.lm) : 0, RichParaFormat::kGeometryMax);
}

bool TabsDiffer(const std::vector<RichTab>& a, const std::vector<RichTab>& b) { return a != b; }

// A fingerprint of a style format: a parked paragraph is only taken back by an unpack
// against the same style.
std::uint64_t StyleKey(const RichParaFormat& f) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
    h ^= h >> 29;
  };
  auto mixs = [&](std::string_view s) {
    mix(s.size());
    for (char c : s)
      mix(byte(c));
  };
  mix(f.AsInt64());
  mix(std::uint32_t(f.language));
  mix(f.ink.GetRaw());
  mix(f.paper.GetRaw());
  mixs(f.link);
  mix(f.indexentry.size());
  for (char32_t c : f.indexentry)
    mix(c);
  mix(f.script | (f.capitals << 2) | (f.dashed << 3));
  mixs(f.before_number);
  mixs(f.after_number);
  mix(f.reset_number);
  for (byte b : f.level_style)
    mix(b);
  mix(f.style.a);
  mix(f.style.b);
  mixs(f.label);
  mix(f.tabs.size());
  for (const RichTab& t : f.tabs)
    mix(std::uint64_t(std::uint32_t(t.pos)) << 16 | t.align << 8 | t.fillchar);
  for (int v : {f.align, f.ruler, f.before, f.lm, f.indent, f.rm, f.after, f.rulerstyle, f.tabsize, f.bullet,
                f.linespacing})
    mix(std::uint32_t(v));
  mix(f.rulerink.GetRaw());
  mix(f.newpage | f.firstonpage << 1 | f.keep << 2 | f.keepnext << 3 | f.orphan << 4 | f.newhdrftr << 5);
  mixs(f.header_qtf);
  mixs(f.footer_qtf);
  return h | 1; // never 0
}

} // namespace

void RichPara::PackFormat(String& out, const Format& f, const Format& style) {
  std::uint32_t mask = 0;
  if (f.align != style.align)
    mask |= kPackedAlign;
  if (f.before != style.before)
    mask |= kPackedBefore;
  if (f.lm != style.lm)
    mask |= kPackedLm;
  const int indent = StoredIndent(f);
  if (f.indent != style.indent)
    mask |= indent < 0 ? kPackedIndent | kPackedIndentNegated : kPackedIndent;
  if (f.rm != style.rm)
    mask |= kPackedRm;
  if (f.after != style.after)
    mask |= kPackedAfter;
  if (f.bullet != style.bullet)
    mask |= kPackedBullet;
  if (f.keep != style.keep)
    mask |= kPackedKeep;
  if (f.newpage != style.newpage)
    mask |= kPackedNewPage;
  if (f.tabsize != style.tabsize)
    mask |= kPackedTabSize;
  // Stored when set, and also when it differs from the style's (an empty label under a
  // style with a label must come back empty).
  if (!f.label.empty() || f.label != style.label)
    mask |= kPackedLabel;
  if (f.keepnext != style.keepnext)
    mask |= kPackedKeepNext;
  if (f.orphan != style.orphan)
    mask |= kPackedOrphan;
  if (f.GetNumberFormat() != style.GetNumberFormat())
    mask |= kPackedNumbering;
  if (f.linespacing != style.linespacing)
    mask |= kPackedLineSpacing;
  if (TabsDiffer(f.tabs, style.tabs))
    mask |= kPackedTabs;
  if (f.ruler != style.ruler)
    mask |= kPackedRuler;
  if (f.rulerink != style.rulerink)
    mask |= kPackedRulerInk;
  if (f.rulerstyle != style.rulerstyle)
    mask |= kPackedRulerStyle;
  // The header and footer texts travel with the flag whenever either differs from the
  // style's, so that a paragraph keeps its own texts under a style that also starts a
  // new header and footer.
  if (f.newhdrftr != style.newhdrftr || f.header_qtf != style.header_qtf || f.footer_qtf != style.footer_qtf)
    mask |= kPackedHeaderFooter;
  if (f.firstonpage != style.firstonpage)
    mask |= kPackedFirstOnPage;

  PackPut32(out, mask);
  if (mask & kPackedAlign)
    PackPut16(out, Clamp16(f.align));
  if (mask & kPackedBefore)
    PackPut16(out, Clamp16(f.before));
  if (mask & kPackedLm)
    PackPut16(out, Clamp16(f.lm));
  if (mask & kPackedIndent)
    PackPut16(out, indent < 0 ? -indent : indent);
  if (mask & kPackedRm)
    PackPut16(out, Clamp16(f.rm));
  if (mask & kPackedAfter)
    PackPut16(out, Clamp16(f.after));
  if (mask & kPackedBullet)
    PackPut16(out, Clamp16(f.bullet));
  if (mask & kPackedKeep)
    PackPut8(out, f.keep);
  if (mask & kPackedNewPage)
    PackPut8(out, f.newpage);
  if (mask & kPackedTabSize)
    PackPut16(out, Clamp16(f.tabsize));
  if (mask & kPackedLabel)
    PackPutString(out, f.label);
  if (mask & kPackedKeepNext)
    PackPut8(out, f.keepnext);
  if (mask & kPackedOrphan)
    PackPut8(out, f.orphan);
  if (mask & kPackedNumbering) {
    PackPutString(out, f.before_number);
    PackPutString(out, f.after_number);
    PackPut8(out, f.reset_number);
    for (byte b : f.level_style)
      PackPut8(out, b);
  }
  if (mask & kPackedLineSpacing)
    PackPut8(out,
             std::clamp(f.linespacing, RichParaFormat::kLineSpacingMin, RichParaFormat::kLineSpacingMax));
  if (mask & kPackedTabs) {
    int count = 0;
    for (const RichTab& t : f.tabs)
      if (!IsNull(t.pos))
        count++;
    count = std::min(count, 0xFFFF);
    PackPut16(out, count);
    for (const RichTab& t : f.tabs) {
      if (count == 0)
        break;
      if (IsNull(t.pos))
        continue;
      PackPut32(out, std::uint32_t(t.pos));
      PackPut8(out, t.align);
      PackPut8(out, t.fillchar);
      count--;
    }
  }
  if (mask & kPackedRuler)
    PackPut16(out, Clamp16(f.ruler));
  if (mask & kPackedRulerInk)
    PackPut32(out, f.rulerink.GetRaw());
  if (mask & kPackedRulerStyle)
    PackPut16(out, Clamp16(f.rulerstyle));
  if (mask & kPackedHeaderFooter) {
    PackPut8(out, f.newhdrftr);
    PackPutString(out, f.header_qtf);
    PackPutString(out, f.footer_qtf);
  }
  if (mask & kPackedFirstOnPage)
    PackPut8(out, f.firstonpage);
}

String RichPara::Pack(const Format& style, Array<RichObject>& obj) const {
  String out;
  // Room for the format and for text that is mostly ASCII, so that the string grows
  // at most once or twice while packing.
  std::size_t estimate = 64;
  for (const Part& p : part)
    estimate += p.text.size() + 8;
  out.reserve(estimate);
  PackFormat(out, format, style);
  obj.Clear();
  if (part.IsEmpty())
    EncodeCharFormat(out, style.GetCharFormat(), format.GetCharFormat(), style.GetCharFormat());
  else {
    CharFormat prev = style.GetCharFormat();
    PackParts(out, style.GetCharFormat(), part, prev, obj);
  }
  // A document holds many packed paragraphs: give back room worth a copy, and all of it
  // when the bytes fit in the string itself (an empty paragraph then allocates nothing).
  if (out.capacity() - out.size() > out.size() / 4 + 64 || out.size() <= String().capacity())
    out.shrink_to_fit();
  return out;
}

void RichPara::UnpackFormat(RichParaReader& in, Format& f) {
  std::uint32_t mask = in.Get32();
  if (mask & kPackedAlign)
    f.align = in.Get16();
  if (mask & kPackedBefore)
    f.before = in.Get16();
  if (mask & kPackedLm)
    f.lm = in.Get16();
  if (mask & kPackedIndent)
    f.indent = mask & kPackedIndentNegated ? -in.Get16() : in.Get16();
  if (mask & kPackedRm)
    f.rm = in.Get16();
  if (mask & kPackedAfter)
    f.after = in.Get16();
  if (mask & kPackedBullet)
    f.bullet = in.Get16();
  if (mask & kPackedKeep)
    f.keep = in.Get8();
  if (mask & kPackedNewPage)
    f.newpage = in.Get8();
  if (mask & kPackedTabSize)
    f.tabsize = in.Get16();
  if (mask & kPackedLabel)
    f.label = in.GetString();
  if (mask & kPackedKeepNext)
    f.keepnext = in.Get8();
  if (mask & kPackedOrphan)
    f.orphan = in.Get8();
  if (mask & kPackedNumbering) {
    f.before_number = in.GetString();
    f.after_number = in.GetString();
    f.reset_number = in.Get8();
    for (byte& b : f.level_style)
      b = byte(in.Get8());
  }
  if (mask & kPackedLineSpacing)
    f.linespacing = std::int8_t(byte(in.Get8()));
  if (mask & kPackedTabs) {
    int count = in.Get16();
    f.tabs.clear();
    for (int i = 0; i < count && !in.IsFailed(); i++) {
      RichTab t;
      t.pos = int(in.Get32());
      t.align = byte(in.Get8());
      t.fillchar = byte(in.Get8());
      if (!in.IsFailed())
        f.tabs.push_back(t);
    }
  }
  if (mask & kPackedRuler)
    f.ruler = in.Get16();
  if (mask & kPackedRulerInk)
    f.rulerink = Color::FromRaw(in.Get32());
  if (mask & kPackedRulerStyle)
    f.rulerstyle = in.Get16();
  if (mask & kPackedHeaderFooter) {
    f.newhdrftr = in.Get8();
    f.header_qtf = in.GetString();
    f.footer_qtf = in.GetString();
  }
  if (mask & kPackedFirstOnPage)
    f.firstonpage = in.Get8();
}

void RichPara::Unpack(std::string_view data, const Array<RichObject>& obj, const Format& style) {
  part.Clear();
  format = style;
  incache = false;
  stylekey = 0;
  if (cacheid) {
    stylekey = StyleKey(style);
    if (TakeFromCache(stylekey))
      return;
  }
  RichParaReader in(data);
  UnpackFormat(in, format);
  part.Clear();
  int objindex = 0;
  UnpackParts(in, style.GetCharFormat(), part, obj, objindex, format.GetCharFormat());
}

} // namespace quibo
