#include "richtext/model/para_pack.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "platform/core/mutex.h"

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
};

// Item bytes of the packed parts. Bytes 32 and up (and the tab, 9) are text. The three
// bytes from a flag's "off" item are off, on and as in the style.
enum PackedItem : int {
  kItemIndexEntry = 2,
  kItemField = 3,
  kItemFace = 4,
  kItemHeight = 5,
  kItemLanguage = 6,
  kItemInk = 7,
  kItemPaper = 8,
  kItemTab = 9, // text, not an item
  kItemLink = 10,
  kItemScript = 11,
  kItemBoldOff = 12,
  kItemItalicOff = 15,
  kItemUnderlineOff = 18,
  kItemCapitalsOff = 21,
  kItemStrikeoutOff = 24,
  kItemDashedOff = 27,
  kItemFlag5 = 30, // followed by a byte: 1 off, 2 on, 3 as in the style
  kItemObject = 31,
  kFirstTextByte = 32,
};
constexpr int kFlagOff = 0, kFlagOn = 1, kFlagAsStyle = 2; // offsets from a flag's "off" item
constexpr int kFlag5Off = 1;                               // the byte after kItemFlag5 counts from here

} // namespace

// Reader and writers ---------------------------------------------------------------------

int RichParaReader::Get8() {
  if (IsEof()) {
    failed_ = true;
    return 0;
  }
  return byte(data_[pos_++]);
}

int RichParaReader::Get16() {
  int lo = Get8();
  return lo | (Get8() << 8);
}

std::uint32_t RichParaReader::Get32() {
  std::uint32_t lo = std::uint32_t(Get16());
  return lo | (std::uint32_t(Get16()) << 16);
}

String RichParaReader::GetString() {
  std::size_t len = std::size_t(Get8());
  if (len == 0xFF)
    len = Get32();
  if (failed_)
    return String();
  std::size_t left = data_.size() - pos_;
  if (len > left) {
    failed_ = true;
    len = left;
  }
  String s(data_.substr(pos_, len));
  pos_ += len;
  return s;
}

std::string_view RichParaReader::GetTextRun(std::size_t max_bytes) {
  std::size_t from = pos_;
  const std::size_t end = data_.size() - from > max_bytes ? from + max_bytes : data_.size();
  while (pos_ < end) {
    byte c = byte(data_[pos_]);
    if (c < kFirstTextByte && c != kItemTab)
      break;
    pos_++;
  }
  return data_.substr(from, pos_ - from);
}

void PackPut8(String& out, int v) { out += char(byte(v)); }

void PackPut16(String& out, int v) {
  PackPut8(out, v);
  PackPut8(out, v >> 8);
}

void PackPut32(String& out, std::uint32_t v) {
  PackPut16(out, int(v & 0xFFFF));
  PackPut16(out, int(v >> 16));
}

void PackPutString(String& out, std::string_view s) {
  if (s.size() <= 126)
    PackPut8(out, int(s.size()));
  else {
    PackPut8(out, 0xFF);
    PackPut32(out, std::uint32_t(std::min<std::size_t>(s.size(), 0xFFFFFFFFu)));
  }
  out.append(s.data(), std::min<std::size_t>(s.size(), 0xFFFFFFFFu));
}

// Text -----------------------------------------------------------------------------------

void PackPutText(String& out, std::u32string_view text) {
  // Encoded a block at a time into a buffer that holds the longest form of every
  // character, so that the bulk of the text costs no capacity check per byte.
  constexpr std::size_t kBlock = 256;
  char buf[kBlock * 7];
  for (std::size_t from = 0; from < text.size(); from += kBlock) {
    char* d = buf;
    std::size_t to = std::min(text.size(), from + kBlock);
    for (std::size_t k = from; k < to; k++) {
      std::uint32_t v = text[k];
      if (v - 32 < 0x80 - 32) {
        *d++ = char(v);
        continue;
      }
      if (v < 0x80) {
        if (v < kFirstTextByte && v != kItemTab) {
          // Control characters would read as items; their two-byte form keeps them text.
          *d++ = char(0xC0);
          *d++ = char(0x80 | v);
        } else
          *d++ = char(v);
        continue;
      }
      int tail;
      byte lead;
      if (v < 0x800) {
        tail = 1;
        lead = byte(0xC0 | (v >> 6));
      } else if (v < 0x10000) { // lone surrogates included
        tail = 2;
        lead = byte(0xE0 | (v >> 12));
      } else if (v < 0x200000) {
        tail = 3;
        lead = byte(0xF0 | (v >> 18));
      } else if (v < 0x4000000) {
        tail = 4;
        lead = byte(0xF8 | (v >> 24));
      } else if (v < 0x80000000u) {
        tail = 5;
        lead = byte(0xFC | (v >> 30));
      } else {
        tail = 6;
        lead = 0xFE;
      }
      *d++ = char(lead);
      for (int i = tail - 1; i >= 0; i--)
        *d++ = char(0x80 | ((v >> (6 * i)) & 0x3F));
    }
    out.append(buf, std::size_t(d - buf));
  }
}

namespace {

// Decodes a text run character by character: each(offset, c) for the character that starts
// at offset. Damaged bytes stand for themselves as a replacement character each, so that
// a run split at any offset given here decodes as the whole run does.
// The most bytes WalkText reads for one character: 0xFE and six tail bytes.
constexpr std::size_t kMaxCharBytes = 7;

template <class Each>
void WalkText(std::string_view run, Each&& each) {
  std::size_t i = 0;
  while (i < run.size()) {
    byte b = byte(run[i]);
    if (b < 0x80) {
      each(i, char32_t(b));
      i++;
      continue;
    }
    int tail = -1;
    std::uint32_t v = 0;
    if (b >= 0xC0 && b < 0xE0) {
      tail = 1;
      v = b & 0x1F;
    } else if (b >= 0xE0 && b < 0xF0) {
      tail = 2;
      v = b & 0x0F;
    } else if (b >= 0xF0 && b < 0xF8) {
      tail = 3;
      v = b & 0x07;
    } else if (b >= 0xF8 && b < 0xFC) {
      tail = 4;
      v = b & 0x03;
    } else if (b >= 0xFC && b < 0xFE) {
      tail = 5;
      v = b & 0x01;
    } else if (b == 0xFE)
      tail = 6;
    bool ok = tail > 0 && i + tail < run.size();
    if (ok)
      for (int k = 1; k <= tail; k++) {
        byte c = byte(run[i + k]);
        if ((c & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        v = (v << 6) | (c & 0x3F);
      }
    if (!ok) {
      each(i, kReplacementChar);
      i++;
      continue;
    }
    each(i, char32_t(v));
    i += tail + 1;
  }
}

} // namespace

void UnpackText(std::string_view run, WString& out) {
  // Sized before the loop: growing by doubling would hold up to three times a long text.
  std::size_t chars = 0;
  for (char c : run)
    chars += (byte(c) & 0xC0) != 0x80;
  if (out.capacity() < out.size() + chars)
    out.reserve(std::max(out.size() + chars, out.capacity() * 2));
  WalkText(run, [&](std::size_t, char32_t c) { out += c; });
}

String PackWString(std::u32string_view text) {
  String s;
  PackPutText(s, text);
  return s;
}

WString UnpackWString(std::string_view s) {
  WString w;
  UnpackText(s, w);
  return w;
}

// Character formats ----------------------------------------------------------------------

namespace {

int StoredHeight(const Font& f) {
  // 0xFFFF stands for the style's height, so only 0..32767 are stored as such.
  return std::clamp(f.GetHeight(), 0, 0x7FFF);
}

// Writes the off, on or as-in-the-style item of a flag that changed, counted from `off`.
void PutFlag(String& out, const RichPara::CharFormat& prev, const RichPara::CharFormat& now,
             const RichPara::CharFormat& base, int flag, int off) {
  bool a = prev.GetStyle() & flag;
  bool b = now.GetStyle() & flag;
  if (a == b)
    return;
  bool s = base.GetStyle() & flag;
  PackPut8(out, off + (b == s ? kFlagAsStyle : b ? kFlagOn : kFlagOff));
}

void SetFlag(RichPara::CharFormat& cf, int flag, bool on) {
  cf.Style(on ? cf.GetStyle() | flag : cf.GetStyle() & ~flag);
}

// Applies the format item starting with byte c (already consumed).
void ApplyItem(RichParaReader& in, int c, RichPara::CharFormat& cf, const RichPara::CharFormat& base) {
  auto flag = [&](int f, int off) {
    int k = c - off;
    SetFlag(cf, f, k == kFlagAsStyle ? bool(base.GetStyle() & f) : k == kFlagOn);
  };
  switch (c) {
    case kItemIndexEntry: cf.indexentry = UnpackWString(in.GetString()); break;
    case kItemFace: {
      int face = in.Get16();
      cf.Face(face == 0xFFFF ? base.GetFace() : face);
      break;
    }
    case kItemHeight: {
      int h = in.Get16();
      cf.Height(h == 0xFFFF ? base.GetHeight() : h);
      break;
    }
    case kItemLanguage: cf.language = int(in.Get32()); break;
    case kItemInk: cf.ink = Color::FromRaw(in.Get32()); break;
    case kItemPaper: cf.paper = Color::FromRaw(in.Get32()); break;
    case kItemLink: cf.link = in.GetString(); break;
    case kItemScript: {
      int s = in.Get8() & 3;
      cf.script = s == 3 ? base.script : std::uint8_t(s);
      break;
    }
    case kItemBoldOff + kFlagOff:
    case kItemBoldOff + kFlagOn:
    case kItemBoldOff + kFlagAsStyle: flag(RICH_FONT_BOLD, kItemBoldOff); break;
    case kItemItalicOff + kFlagOff:
    case kItemItalicOff + kFlagOn:
    case kItemItalicOff + kFlagAsStyle: flag(RICH_FONT_ITALIC, kItemItalicOff); break;
    case kItemUnderlineOff + kFlagOff:
    case kItemUnderlineOff + kFlagOn:
    case kItemUnderlineOff + kFlagAsStyle: flag(RICH_FONT_UNDERLINE, kItemUnderlineOff); break;
    case kItemCapitalsOff + kFlagOff:
    case kItemCapitalsOff + kFlagOn:
    case kItemCapitalsOff + kFlagAsStyle: {
      int k = c - kItemCapitalsOff;
      cf.capitals = k == kFlagAsStyle ? base.capitals : k == kFlagOn;
      break;
    }
    case kItemStrikeoutOff + kFlagOff:
    case kItemStrikeoutOff + kFlagOn:
    case kItemStrikeoutOff + kFlagAsStyle: flag(RICH_FONT_STRIKEOUT, kItemStrikeoutOff); break;
    case kItemDashedOff + kFlagOff:
    case kItemDashedOff + kFlagOn:
    case kItemDashedOff + kFlagAsStyle: {
      int k = c - kItemDashedOff;
      cf.dashed = k == kFlagAsStyle ? base.dashed : k == kFlagOn;
      break;
    }
    case kItemFlag5: {
      int k = in.Get8() - kFlag5Off;
      if (k >= kFlagOff && k <= kFlagAsStyle)
        SetFlag(cf, RICH_FONT_FLAG5,
                k == kFlagAsStyle ? bool(base.GetStyle() & RICH_FONT_FLAG5) : k == kFlagOn);
      break;
    }
    default: break; // 0 and 1 mean nothing
  }
}

bool IsFormatItem(int c) { return c >= 0 && c <= kItemFlag5 && c != kItemField && c != kItemTab; }

// Fields nest their display parts; deeper nesting than this is not decoded, so that
// damaged data cannot exhaust the stack.
constexpr int kMaxFieldDepth = 100;

} // namespace

void RichPara::EncodeCharFormat(String& out, const CharFormat& prev, const CharFormat& now,
                                const CharFormat& base) {
  PutFlag(out, prev, now, base, RICH_FONT_BOLD, kItemBoldOff);
  PutFlag(out, prev, now, base, RICH_FONT_ITALIC, kItemItalicOff);
  PutFlag(out, prev, now, base, RICH_FONT_UNDERLINE, kItemUnderlineOff);
  PutFlag(out, prev, now, base, RICH_FONT_STRIKEOUT, kItemStrikeoutOff);
  if (bool(prev.GetStyle() & RICH_FONT_FLAG5) != bool(now.GetStyle() & RICH_FONT_FLAG5)) {
    PackPut8(out, kItemFlag5);
    PutFlag(out, prev, now, base, RICH_FONT_FLAG5, kFlag5Off);
  }
  if (prev.capitals != now.capitals)
    PackPut8(out, kItemCapitalsOff + (now.capitals == base.capitals ? kFlagAsStyle
                                      : now.capitals                ? kFlagOn
                                                                    : kFlagOff));
  if (prev.dashed != now.dashed)
    PackPut8(out, kItemDashedOff + (now.dashed == base.dashed ? kFlagAsStyle
                                    : now.dashed              ? kFlagOn
                                                              : kFlagOff));
  if (prev.script != now.script) {
    PackPut8(out, kItemScript);
    PackPut8(out, now.script <= 2 ? now.script : 0);
  }
  if (prev.GetFace() != now.GetFace()) {
    PackPut8(out, kItemFace);
    PackPut16(out, now.GetFace() == base.GetFace() ? 0xFFFF : now.GetFace());
  }
  if (StoredHeight(prev) != StoredHeight(now)) {
    PackPut8(out, kItemHeight);
    PackPut16(out, StoredHeight(now) == StoredHeight(base) ? 0xFFFF : StoredHeight(now));
  }
  if (prev.link != now.link) {
    PackPut8(out, kItemLink);
    PackPutString(out, now.link);
  }
  if (prev.ink != now.ink) {
    PackPut8(out, kItemInk);
    PackPut32(out, now.ink.GetRaw());
  }
  if (prev.paper != now.paper) {
    PackPut8(out, kItemPaper);
    PackPut32(out, now.paper.GetRaw());
  }
  if (prev.language != now.language) {
    PackPut8(out, kItemLanguage);
    PackPut32(out, std::uint32_t(now.language));
  }
  if (prev.indexentry != now.indexentry) {
    PackPut8(out, kItemIndexEntry);
    PackPutString(out, PackWString(now.indexentry));
  }
}

// Parts ----------------------------------------------------------------------------------

void RichPara::PackParts(String& out, const CharFormat& base, const Array<Part>& parts, CharFormat& prev,
                         Array<RichObject>& obj) {
  for (const Part& p : parts) {
    EncodeCharFormat(out, prev, p.format, base);
    prev = p.format;
    if (p.IsObject()) {
      obj.Add(p.object);
      PackPut8(out, kItemObject);
    } else if (p.IsField()) {
      PackPut8(out, kItemField);
      PackPutString(out, p.field);
      PackPutString(out, p.fieldparam);
      String nested;
      CharFormat cf = prev;
      PackParts(nested, base, p.fieldpart, cf, obj);
      PackPutString(out, nested);
    } else
      PackPutText(out, p.text);
  }
}

void RichPara::UnpackParts(RichParaReader& in, const CharFormat& base, Array<Part>& parts,
                           const Array<RichObject>& obj, int& objindex, CharFormat& cf, int depth) {
  parts.Add().format = cf;
  while (!in.IsEof() && !in.IsFailed()) {
    int c = in.Peek();
    if (c == kItemField) {
      CharFormat saved = cf;
      if (!parts.Top().text.empty())
        parts.Add();
      Part& p = parts.Top();
      p.format = cf;
      in.Get8();
      p.field = in.GetString();
      p.fieldparam = in.GetString();
      String nested = in.GetString();
      if (depth < kMaxFieldDepth) {
        RichParaReader nin(nested);
        UnpackParts(nin, base, p.fieldpart, obj, objindex, cf, depth + 1);
      }
      cf = saved;
      parts.Add().format = cf;
    } else if (c == kItemObject) {
      in.Get8();
      if (objindex < 0 || objindex >= obj.GetCount())
        continue; // damaged: a mark without its object
      if (!parts.Top().text.empty())
        parts.Add();
      Part& p = parts.Top();
      p.object = obj[objindex++];
      p.format = cf;
      parts.Add().format = cf;
    } else if (c == kItemTab || c >= kFirstTextByte)
      UnpackText(in.GetTextRun(), parts.Top().text);
    else {
      while (IsFormatItem(in.Peek()) && !in.IsFailed())
        ApplyItem(in, in.Get8(), cf, base);
      if (!parts.Top().text.empty())
        parts.Add();
      parts.Top().format = cf;
    }
  }
  const Part& last = parts.Top();
  if (last.text.empty() && !last.IsObject() && last.field.empty())
    parts.Drop();
}

void ScanPackedParts(std::string_view parts, const RichPara::CharFormat& base, const Array<RichObject>& obj,
                     PackedPartsState& state, std::size_t spacing,
                     const std::function<void(const PackedResumePoint&)>& resume) {
  RichParaReader in(parts);
  std::size_t last = 0; // where the last resume point was given
  // The character-format items just passed, when nothing has come after them yet.
  bool after_items = false;
  std::size_t items_at = 0;
  RichPara::CharFormat before_items;
  auto offer = [&](std::size_t at) {
    if (at - last < spacing || at >= parts.size())
      return;
    last = at;
    PackedResumePoint point;
    point.offset = at;
    point.state = state;
    point.lead = after_items ? items_at : at;
    point.lead_format = after_items ? before_items : state.format;
    resume(point);
  };
  // As RichPara::UnpackParts: the same branches, counting positions instead of keeping parts.
  while (!in.IsEof() && !in.IsFailed()) {
    offer(in.Pos());
    const int c = in.Peek();
    if (c == kItemField) {
      in.Get8();
      in.GetString();
      in.GetString();
      const String nested = in.GetString();
      // The objects the field shows take their places in the object list.
      RichParaReader nin(nested);
      Array<RichPara::Part> shown;
      RichPara::CharFormat cf = state.format;
      RichPara::UnpackParts(nin, base, shown, obj, state.object, cf, 1);
      state.pos++;
      state.fields++;
      after_items = false;
    } else if (c == kItemObject) {
      in.Get8();
      if (state.object >= 0 && state.object < obj.GetCount()) {
        state.object++;
        state.pos++;
      }
      after_items = false;
    } else if (c == kItemTab || c >= kFirstTextByte) {
      const std::size_t start = in.Pos();
      const std::string_view run = in.GetTextRun();
      const int pos = state.pos;
      int chars = 0;
      WalkText(run, [&](std::size_t at, char32_t) {
        state.pos = pos + chars;
        offer(start + at);
        after_items = false;
        chars++;
      });
      state.pos = pos + chars;
    } else {
      items_at = in.Pos();
      before_items = state.format;
      after_items = true;
      while (IsFormatItem(in.Peek()) && !in.IsFailed())
        ApplyItem(in, in.Get8(), state.format, base);
    }
  }
}

Array<RichPara::Part> UnpackPackedRange(std::string_view parts, const RichPara::CharFormat& base,
                                        const Array<RichObject>& obj, PackedPartsState state, int from,
                                        int to) {
  Array<RichPara::Part> out;
  RichParaReader in(parts);
  RichPara::CharFormat& cf = state.format;
  // Whether the last part taken is the text that the characters read now continue, as
  // UnpackParts' top part: items, objects and fields end it.
  bool open = false;
  // As RichPara::UnpackParts, keeping only what lies in the range.
  while (!in.IsEof() && !in.IsFailed() && state.pos < to) {
    const int c = in.Peek();
    if (c == kItemField) {
      const RichPara::CharFormat saved = cf;
      in.Get8();
      RichPara::Part field;
      field.format = cf;
      field.field = in.GetString();
      field.fieldparam = in.GetString();
      const String nested = in.GetString();
      RichParaReader nin(nested);
      RichPara::UnpackParts(nin, base, field.fieldpart, obj, state.object, cf, 1);
      cf = saved;
      if (state.pos >= from)
        out.Add(std::move(field));
      state.pos++;
      open = false;
    } else if (c == kItemObject) {
      in.Get8();
      if (state.object < 0 || state.object >= obj.GetCount())
        continue; // damaged: a mark without its object
      if (state.pos >= from) {
        RichPara::Part& p = out.Add();
        p.object = obj[state.object];
        p.format = cf;
      }
      state.object++;
      state.pos++;
      open = false;
    } else if (c == kItemTab || c >= kFirstTextByte) {
      // Only as far as `to` needs: the rest of a run of megabytes is left unread. A
      // character takes at most kMaxCharBytes, so the characters before `to` decode whole.
      const std::size_t needed = std::size_t(to - state.pos) + 1;
      const std::string_view run = in.GetTextRun(needed * kMaxCharBytes);
      WalkText(run, [&](std::size_t, char32_t ch) {
        if (state.pos >= from && state.pos < to) {
          if (!open) {
            out.Add().format = cf;
            open = true;
          }
          out.Top().text += ch;
        }
        state.pos++;
      });
    } else {
      while (IsFormatItem(in.Peek()) && !in.IsFailed())
        ApplyItem(in, in.Get8(), cf, base);
      open = false;
    }
  }
  return out;
}

std::size_t ApplyPackedFormatItems(std::string_view bytes, const RichPara::CharFormat& base,
                                   RichPara::CharFormat& cf) {
  RichParaReader in(bytes);
  while (IsFormatItem(in.Peek()) && !in.IsFailed())
    ApplyItem(in, in.Get8(), cf, base);
  return std::min(in.Pos(), bytes.size());
}

// Paragraphs -----------------------------------------------------------------------------

namespace {

int Clamp16(int v) { return std::clamp(v, 0, RichParaFormat::kGeometryMax); }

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
  if (f.indent != style.indent)
    mask |= kPackedIndent;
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
    PackPut16(out, Clamp16(f.indent));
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
    f.indent = in.Get16();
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

// The unpack cache -----------------------------------------------------------------------

class RichParaCache {
 public:
  struct Entry {
    std::unique_ptr<RichPara> para;
    int length = 0; // the paragraph's length, counted once when it was parked
  };
  Mutex mutex;
  std::deque<Entry> list; // newest first

  static RichParaCache* Get() {
    static RichParaCache cache;
    return alive ? &cache : nullptr;
  }
  RichParaCache() { alive = true; }
  ~RichParaCache() { alive = false; }

 private:
  static inline bool alive = false;
};

void RichPara::ParkInCache() {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return; // program exit: the cache is gone
  std::deque<RichParaCache::Entry> cut;
  const int length = GetLength(); // outside the lock
  {
    Mutex::Lock lock(cache->mutex);
    incache = true;
    auto entry = std::make_unique<RichPara>();
    entry->cacheid = cacheid;
    entry->incache = true;
    entry->stylekey = stylekey;
    entry->part = std::move(part);
    entry->format = std::move(format);
    part.Clear();
    cache->list.push_front({std::move(entry), length});
    int64 total = 0;
    for (std::size_t i = 1; i < cache->list.size(); i++) {
      if (i > std::size_t(kRichParaCacheMaxOlder) ||
          (total += cache->list[i].length) > kRichParaCacheMaxLength) {
        std::move(cache->list.begin() + i, cache->list.end(), std::back_inserter(cut));
        cache->list.erase(cache->list.begin() + i, cache->list.end());
        break;
      }
    }
  }
  // The cut entries are destroyed here, outside the lock; being in the cache, they are
  // not parked again.
}

bool RichPara::TakeFromCache(std::uint64_t key) {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return false;
  std::unique_ptr<RichPara> found;
  {
    Mutex::Lock lock(cache->mutex);
    for (auto it = cache->list.begin(); it != cache->list.end(); ++it)
      if (it->para->cacheid == cacheid && it->para->stylekey == key) {
        found = std::move(it->para);
        cache->list.erase(it);
        break;
      }
  }
  if (!found)
    return false;
  part = std::move(found->part);
  format = std::move(found->format);
  found->part.Clear();
  incache = false;
  return true;
}

int RichParaCacheCount() {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return 0;
  Mutex::Lock lock(cache->mutex);
  return int(cache->list.size());
}

bool RichParaCacheContains(int64 cacheid) {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return false;
  Mutex::Lock lock(cache->mutex);
  for (const auto& e : cache->list)
    if (e.para->cacheid == cacheid)
      return true;
  return false;
}

void RichParaCacheClear() {
  RichParaCache* cache = RichParaCache::Get();
  if (!cache)
    return;
  std::deque<RichParaCache::Entry> gone;
  {
    Mutex::Lock lock(cache->mutex);
    gone.swap(cache->list);
  }
}

} // namespace quibo
