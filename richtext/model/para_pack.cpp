#include "richtext/model/para_pack.h"

#include <algorithm>

namespace quibo {

namespace {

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

// Decodes a text run character by character, its first max_chars characters at most:
// each(offset, c) for the character that starts at offset. Damaged bytes stand for
// themselves as a replacement character each, so that a run split at any offset given
// here decodes as the whole run does.
// The most bytes WalkText reads for one character: 0xFE and six tail bytes.
constexpr std::size_t kMaxCharBytes = 7;

template <class Each>
void WalkText(std::string_view run, Each&& each, std::size_t max_chars = std::string_view::npos) {
  std::size_t i = 0;
  for (std::size_t walked = 0; i < run.size() && walked < max_chars; walked++) {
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
      WalkText(
          run,
          [&](std::size_t, char32_t ch) {
            if (state.pos >= from && state.pos < to) {
              if (!open) {
                out.Add().format = cf;
                open = true;
              }
              out.Top().text += ch;
            }
            state.pos++;
          },
          needed);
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

} // namespace quibo
