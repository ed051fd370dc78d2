// Range formatting: the format record of a range, applying it, saving and restoring the
// formatting of a range for undo, and moving a paragraph to another style.
#include "richtext/model/range_format.h"
#include "richtext/model/part_offset.h"

#include <algorithm>

namespace quibo {

using FormatInfo = RichText::FormatInfo;

// FormatInfo -------------------------------------------------------------------------

void FormatInfo::Set(const RichPara::Format& fmt) {
  // Sets the whole format, character and paragraph parts, and marks every property valid in both
  // masks. It is the starting record that the Combine calls then narrow down.
  static_cast<RichPara::Format&>(*this) = fmt;
  charvalid = 0xFFFFFFFFu;
  paravalid = 0xFFFFFFFFu;
}

// Replaces only the character part and marks every character property valid. The paragraph
// properties and paravalid stay as they were.
void FormatInfo::SetCharFormat(const RichPara::CharFormat& fmt) {
  static_cast<RichPara::CharFormat&>(*this) = fmt;
  charvalid = 0xFFFFFFFFu;
}

// Each property in which fmt differs loses its valid bit. Font style flags that differ are also
// cleared in the record's own style. For example, a bold record combined with a non-bold format
// drops BOLD from charvalid and the bold flag from its style.
void FormatInfo::Combine(const RichPara::CharFormat& fmt) {
  struct FlagBit {
    int flag;
    dword bit;
  };
  static const FlagBit flags[] = {
      {Font::BOLD, BOLD},           {Font::ITALIC, ITALIC},  {Font::UNDERLINE, UNDERLINE},
      {Font::STRIKEOUT, STRIKEOUT}, {Font::EXTRA, FONTFLAG},
  };
  // Each font flag is tested on its own, so combining italic with bold-italic clears only ITALIC
  // and keeps BOLD valid.
  for (const FlagBit& f : flags)
    if ((GetStyle() & f.flag) != (fmt.GetStyle() & f.flag)) {
      charvalid &= ~f.bit;
      Style(GetStyle() & ~f.flag);
    }
  // A value that differs is no longer valid and falls back to its neutral value.
  auto mix = [&](auto& mine, const auto& other, dword bit, auto neutral) {
    if (mine != other) {
      charvalid &= ~bit;
      mine = neutral;
    }
  };
  mix(capitals, fmt.capitals, CAPITALS, false);
  mix(dashed, fmt.dashed, DASHED, false);
  mix(script, fmt.script, SCRIPT, SCRIPT_NORMAL);
  // Face and height lose only their valid bit: the record keeps its own value, since there is no
  // neutral face or height to fall back to.
  if (GetFace() != fmt.GetFace())
    charvalid &= ~dword(FACE);
  // Fonts hold their real height (the standard height is resolved when set).
  if (GetHeight() != fmt.GetHeight())
    charvalid &= ~dword(HEIGHT);
  mix(ink, fmt.ink, INK, Color(Null));
  mix(paper, fmt.paper, PAPER, Color(Null));
  // A language difference clears UNIFORMLANGUAGE, not LANGUAGE.
  mix(language, fmt.language, UNIFORMLANGUAGE, 0);
  mix(link, fmt.link, LINK, String());
  mix(indexentry, fmt.indexentry, INDEXENTRY, decltype(indexentry)());
}

// Paragraph properties that differ only lose their bit in paravalid and keep the record's value.
// The exception is tabs, which are also emptied.
void FormatInfo::Combine(const RichPara::Format& fmt) {
  auto differ = [&](bool d, dword bit) {
    if (d)
      paravalid &= ~bit;
  };
  differ(align != fmt.align, ALIGN);
  differ(before != fmt.before, BEFORE);
  differ(lm != fmt.lm, LM);
  differ(indent != fmt.indent, INDENT);
  differ(rm != fmt.rm, RM);
  differ(after != fmt.after, AFTER);
  differ(tabsize != fmt.tabsize, TABSIZE);
  differ(bullet != fmt.bullet, BULLET);
  differ(newpage != fmt.newpage, NEWPAGE);
  differ(firstonpage != fmt.firstonpage, FIRSTONPAGE);
  differ(keep != fmt.keep, KEEP);
  differ(keepnext != fmt.keepnext, KEEPNEXT);
  differ(orphan != fmt.orphan, ORPHAN);
  differ(label != fmt.label, LABEL);
  differ(style != fmt.style, STYLE);
  differ(GetNumberFormat() != fmt.GetNumberFormat(), NUMBERING);
  differ(linespacing != fmt.linespacing, SPACING);
  differ(ruler != fmt.ruler, RULER);
  differ(rulerink != fmt.rulerink, RULERINK);
  differ(rulerstyle != fmt.rulerstyle, RULERSTYLE);
  differ(newhdrftr != fmt.newhdrftr, NEWHDRFTR);
  if (tabs != fmt.tabs) {
    paravalid &= ~dword(TABS);
    tabs.clear();
  }
}

// Only properties whose bit is set in charvalid are written into fmt; the rest of fmt is left as
// it was. Each font flag is set or cleared alone. For example, with only BOLD valid and the record
// bold, fmt gains bold and keeps its own italic and underline.
void FormatInfo::ApplyTo(RichPara::CharFormat& fmt) const {
  struct FlagBit {
    int flag;
    dword bit;
  };
  static const FlagBit flags[] = {
      {Font::BOLD, BOLD},           {Font::ITALIC, ITALIC},  {Font::UNDERLINE, UNDERLINE},
      {Font::STRIKEOUT, STRIKEOUT}, {Font::EXTRA, FONTFLAG},
  };
  for (const FlagBit& f : flags)
    if (charvalid & f.bit)
      fmt.Style((GetStyle() & f.flag) ? (fmt.GetStyle() | f.flag) : (fmt.GetStyle() & ~f.flag));
  if (charvalid & CAPITALS)
    fmt.capitals = capitals;
  if (charvalid & DASHED)
    fmt.dashed = dashed;
  if (charvalid & SCRIPT)
    fmt.script = script;
  if (charvalid & FACE)
    fmt.Face(GetFace());
  if (charvalid & HEIGHT)
    fmt.Height(GetHeight());
  // The language is written when either of its two bits is valid.
  if (charvalid & (LANGUAGE | UNIFORMLANGUAGE))
    fmt.language = language;
  if (charvalid & INK)
    fmt.ink = ink;
  if (charvalid & PAPER)
    fmt.paper = paper;
  if (charvalid & LINK)
    fmt.link = link;
  if (charvalid & INDEXENTRY)
    fmt.indexentry = indexentry;
}

// The character part goes first, into fmt's own character format. After that, each valid paragraph
// property is copied.
void FormatInfo::ApplyTo(RichPara::Format& fmt) const {
  ApplyTo(fmt.GetCharFormat());
  const dword v = paravalid;
  if (v & ALIGN)
    fmt.align = align;
  if (v & BEFORE)
    fmt.before = before;
  if (v & LM)
    fmt.lm = lm;
  if (v & INDENT)
    fmt.indent = indent;
  if (v & RM)
    fmt.rm = rm;
  if (v & AFTER)
    fmt.after = after;
  if (v & TABSIZE)
    fmt.tabsize = tabsize;
  if (v & BULLET)
    fmt.bullet = bullet;
  if (v & NEWPAGE)
    fmt.newpage = newpage;
  if (v & FIRSTONPAGE)
    fmt.firstonpage = firstonpage;
  if (v & KEEP)
    fmt.keep = keep;
  if (v & KEEPNEXT)
    fmt.keepnext = keepnext;
  if (v & ORPHAN)
    fmt.orphan = orphan;
  if (v & TABS)
    fmt.tabs = tabs;
  if (v & STYLE)
    fmt.style = style;
  if (v & LABEL)
    fmt.label = label;
  if (v & NUMBERING)
    fmt.GetNumberFormat() = GetNumberFormat();
  if (v & SPACING)
    fmt.linespacing = linespacing;
  if (v & RULER)
    fmt.ruler = ruler;
  if (v & RULERINK)
    fmt.rulerink = rulerink;
  if (v & RULERSTYLE)
    fmt.rulerstyle = rulerstyle;
  // A new header or footer carries its two QTF texts with it.
  if (v & NEWHDRFTR) {
    fmt.newhdrftr = newhdrftr;
    fmt.header_qtf = header_qtf;
    fmt.footer_qtf = footer_qtf;
  }
}

// The style is applied before anything else. ApplyStyle rewrites the paragraph's format, so the
// valid properties written after it override the style and are not lost. An unknown style id is
// skipped, and the paragraph keeps its style.
void FormatInfo::ApplyTo(RichPara& para, const RichStyles& styles) const {
  if ((paravalid & STYLE) && styles.Find(style) >= 0) {
    para.ApplyStyle(quibo::GetStyle(styles, style).format);
    para.format.style = style;
  }
  // Each part gets the valid character properties. The paragraph format, which includes its own
  // character format, is done last.
  for (RichPara::Part& p : para.part)
    ApplyTo(p.format);
  ApplyTo(para.format);
}

// Part-range helpers -----------------------------------------------------------------

namespace {

// Only starting cells are visited, so a cell spanning several positions is seen once. The
// row-major order is the same for saving, restoring, combining and applying, which keeps records
// and cells matched.
template <class F>
void ForEachCellText(const RichTable& tab, F f) {
  for (int r = 0; r < tab.GetRows(); r++)
    for (int c = 0; c < tab.GetColumns(); c++)
      if (tab.IsStartingCell(r, c))
        f(r, c);
}

// A paragraph with the same format and character formats whose text parts hold only
// their lengths, in chunks of at most 50000 written as 32 + size.
RichPara FormatOnly(const RichPara& para) {
  // Example: a text part of 120000 characters becomes three chunk characters with the values
  // 50032, 50032 and 20032. Reformat sums them back to 120000.
  RichPara r;
  r.format = para.format;
  for (const RichPara::Part& p : para.part) {
    RichPara::Part& q = r.part.Add();
    q.format = p.format;
    for (int l = p.GetLength(); l > 0; l -= 50000)
      q.text.push_back(char32_t(32 + std::min(l, 50000)));
  }
  return r;
}

// Records are appended one paragraph at a time, in document order, with cell paragraphs in place
// of their table. styleid and format grow together, so entry k of each describes the same
// paragraph. last is clamped to the final part.
void SaveFormat(const RichTxt& t, RichText::Formatting& out, int from, int last, const RichStyles& styles) {
  last = std::min(last, t.GetPartCount() - 1);
  for (int i = std::max(from, 0); i <= last; i++) {
    if (t.IsTable(i)) {
      const RichTable& tab = t.GetPartTable(i);
      ForEachCellText(tab, [&](int r, int c) {
        const RichTxt& text = tab.GetCell(r, c).text;
        SaveFormat(text, out, 0, text.GetPartCount() - 1, styles);
      });
      continue;
    }
    RichPara para = t.GetPara(i, styles);
    Array<RichObject> none;
    out.styleid.push_back(para.format.style);
    // Packed against the paragraph's own style, so only what differs from the style is stored.
    out.format.push_back(FormatOnly(para).Pack(quibo::GetStyle(styles, para.format.style).format, none));
  }
}

// Rebuilds paragraph p with the saved part boundaries and formats of s. Positions the
// record does not cover (a record that no longer matches) stay, in the last saved
// character format, so that no content is lost.
RichPara Reformat(const RichPara& p, const RichPara& s) {
  // Walks through p's content in order, handing each saved part as many positions as it recorded.
  // The text and objects come from p; the formats come from s.
  RichPara n;
  n.format = s.format;
  int pi = 0; // current part of p
  int po = 0; // position inside it
  // Takes count positions of p from (pi, po) and adds them to n under fmt. Text from consecutive
  // source parts is merged into one part until an object intervenes. An object counts as one
  // position and is copied whole, and it ends the current text part.
  auto take = [&](int count, const RichPara::CharFormat& fmt) {
    RichPara::Part* cur = nullptr;
    while (count > 0 && pi < p.GetCount()) {
      const RichPara::Part& src = p.part[pi];
      if (!src.IsText()) {
        RichPara::Part& q = n.part.Add(src);
        q.format = fmt;
        cur = nullptr;
        pi++;
        po = 0;
        count--;
        continue;
      }
      // k is 0 when po already sits at the end of the part, for example on an empty text part. The
      // step below then just moves on to the next part.
      int k = std::min(count, int(src.text.size()) - po);
      if (k > 0) {
        if (!cur) {
          cur = &n.part.Add();
          cur->format = fmt;
        }
        cur->text.append(src.text, po, k);
        po += k;
        count -= k;
      }
      if (po >= int(src.text.size())) {
        pi++;
        po = 0;
      }
    }
  };
  // Starts from the paragraph's character format, so that a record with no parts still gives
  // remaining text a format.
  RichPara::CharFormat lastfmt = s.format;
  for (const RichPara::Part& u : s.part) {
    lastfmt = u.format;
    // Continuing the same saved part across its chunks keeps one text part.
    int total = 0;
    // Example: chunks 50032 and 20032 give a total of 70000. Values below 32 count as nothing
    // rather than as a negative length.
    for (char32_t c : u.text)
      total += std::max(int(c) - 32, 0);
    take(total, u.format);
  }
  // Whatever p holds beyond the record's total is kept under the last saved format.
  take(INT_MAX, lastfmt);
  return n;
}

// index is shared by reference through the recursion into cells. Records are therefore consumed in
// the order SaveFormat wrote them. Restoring stops when either the parts or the records run out.
void RestoreFormat(RichTxt& t, int from, const RichText::Formatting& rec, int& index,
                   const RichStyles& styles) {
  const int count = int(std::min(rec.styleid.size(), rec.format.size()));
  for (int i = std::max(from, 0); i < t.GetPartCount() && index < count; i++) {
    if (t.IsTable(i)) {
      RichTable& tab = t.GetPartTable(i);
      ForEachCellText(tab, [&](int r, int c) {
        if (index >= count)
          return;
        // The cell is marked changed before its text is restored. The table part and the caches
        // are handled after all of its cells.
        tab.MarkCellChanged(r, c);
        RestoreFormat(tab.GetCell(r, c).text, 0, rec, index, styles);
      });
      t.MarkPartChanged(i);
      t.ResetCaches();
      continue;
    }
    RichPara p = t.GetPara(i, styles);
    const RichPara::Format& style = quibo::GetStyle(styles, rec.styleid[index]).format;
    // A paragraph whose format is as saved keeps its stored bytes and its layout.
    Array<RichObject> none;
    if (p.format.style == rec.styleid[index] && FormatOnly(p).Pack(style, none) == rec.format[index]) {
      index++;
      continue;
    }
    RichPara s;
    // The saved bytes are unpacked against the saved style. Reformat then lays the saved formats
    // over the paragraph's current content.
    s.Unpack(rec.format[index], Array<RichObject>(), style);
    s.format.style = rec.styleid[index];
    t.SetPara(i, Reformat(p, s), styles);
    index++;
  }
}

// Whether two paragraph formats pack the same against the style: a paragraph keeps only
// what differs from its style.
bool SameStoredFormat(const RichPara::Format& a, const RichPara::Format& b, const RichPara::Format& style) {
  String x, y;
  RichPara::PackFormat(x, a, style);
  RichPara::PackFormat(y, b, style);
  return x == y && a.style == b.style;
}

// The record of positions [from, to) of long paragraph i: its style and format, and the
// formats of the range.
void SaveRangeFormat(const RichTxt& t, RichText::Formatting& out, int i, int from, int to,
                     const RichStyles& styles) {
  // Exactly one record is pushed, and from and to are set. That is what RestoreRangeFormat checks,
  // and what makes RestoreFormat choose the range path.
  const RichPara range = t.GetParaRange(i, from, to, styles);
  Array<RichObject> none;
  out.from = from;
  out.to = to;
  out.styleid.push_back(range.format.style);
  out.format.push_back(FormatOnly(range).Pack(quibo::GetStyle(styles, range.format.style).format, none));
}

void RestoreRangeFormat(RichTxt& t, int i, const RichText::Formatting& rec, const RichStyles& styles) {
  // Only a single paragraph record can be restored this way. Anything else is ignored.
  if (!t.IsPara(i) || rec.styleid.size() != 1 || rec.format.size() != 1)
    return;
  const RichPara now = t.GetParaRange(i, rec.from, rec.to, styles);
  const RichPara::Format& style = quibo::GetStyle(styles, rec.styleid[0]).format;
  Array<RichObject> none;
  if (now.format.style == rec.styleid[0] && FormatOnly(now).Pack(style, none) == rec.format[0])
    return;
  RichPara saved;
  saved.Unpack(rec.format[0], Array<RichObject>(), style);
  saved.format.style = rec.styleid[0];
  const RichPara range = Reformat(now, saved);
  // If the paragraph's stored format is unchanged, only positions [from, to) are rewritten, in
  // place.
  if (SameStoredFormat(now.format, range.format, style)) {
    t.ReplaceParaRange(i, rec.from, rec.to, range.part, styles);
    return;
  }
  // The paragraph's format or style changed too: the whole paragraph is stored again.
  RichPara whole = t.GetPara(i, styles);
  RichPara tail = whole;
  whole.Trim(rec.from);
  tail.Mid(rec.to);
  for (const RichPara::Part& x : range.part)
    whole.part.Add(x);
  for (RichPara::Part& x : tail.part)
    whole.part.Add(std::move(x));
  // The restored paragraph format replaces the current one across all of the paragraph, not only
  // the range.
  whole.format = range.format;
  t.SetPara(i, whole, styles);
}

} // namespace

// Format over whole parts ----------------------------------------------------------

void CombinePartsFormat(const RichTxt& t, FormatInfo& info, int from, int to, bool& first,
                        const RichStyles& styles) {
  // to is clamped to the part count. first stays false once any paragraph has seeded info,
  // including through a nested cell. An empty paragraph seeds only its paragraph format and end
  // character format.
  to = std::min(to, t.GetPartCount());
  for (int i = std::max(from, 0); i < to; i++) {
    if (t.IsTable(i)) {
      const RichTable& tab = t.GetPartTable(i);
      ForEachCellText(tab, [&](int r, int c) {
        const RichTxt& text = tab.GetCell(r, c).text;
        CombinePartsFormat(text, info, 0, text.GetPartCount(), first, styles);
      });
      continue;
    }
    RichPara para = t.GetPara(i, styles);
    if (first) {
      info.Set(para.format);
      if (para.GetCount())
        info.SetCharFormat(para.part[0].format);
      first = false;
    } else
      info.Combine(para.format);
    for (const RichPara::Part& p : para.part)
      info.Combine(p.format);
  }
}

// Each paragraph is rebuilt and stored whole. Tables are entered cell by cell, and every cell is
// marked changed.
void ApplyPartsFormat(RichTxt& t, const FormatInfo& info, int from, int to, const RichStyles& styles) {
  to = std::min(to, t.GetPartCount());
  for (int i = std::max(from, 0); i < to; i++) {
    if (t.IsTable(i)) {
      RichTable& tab = t.GetPartTable(i);
      ForEachCellText(tab, [&](int r, int c) {
        tab.MarkCellChanged(r, c);
        RichTxt& text = tab.GetCell(r, c).text;
        ApplyPartsFormat(text, info, 0, text.GetPartCount(), styles);
      });
      t.MarkPartChanged(i);
      t.ResetCaches();
      continue;
    }
    RichPara para;
    const RichTxt::Para& pp = t.GetParaPart(i);
    const bool restyle = (info.paravalid & FormatInfo::STYLE) && styles.Find(info.style) >= 0;
    // With a valid, known style, the stored content is unpacked against the new style's format.
    // Properties the paragraph did not store explicitly then take the new style's values.
    // Otherwise the paragraph keeps its current style.
    const Uuid id = restyle ? info.style : pp.style;
    para.Unpack(pp.content, pp.Objects(), quibo::GetStyle(styles, id).format);
    para.format.style = id;
    info.ApplyTo(para, styles);
    t.SetPara(i, para, styles);
  }
}

// Document operations ----------------------------------------------------------------

FormatInfo RichText::GetFormatInfo(int pos, int count) const {
  // p is given to GetText and from then on is used as a position inside t.
  RecursiveMutex::Lock lock(mutex);
  FormatInfo info;
  int p = pos;
  const RichTxt& t = GetText(p);
  // Example: with t of length 100, p 90 and count 50, count becomes 10.
  count = std::clamp(count, 0, t.GetLength() - p);
  const PartOffset a = LocatePart(t, p);
  const PartOffset b = LocatePart(t, p + count);
  // An empty info has both valid masks at 0, so nothing in it counts as known.
  if (!t.IsPara(a.part) || !t.IsPara(b.part))
    return info; // a range ending inside a table: nothing is known
  // The characters of the range, and the one at its start even when it is empty.
  const bool one = a.part == b.part;
  const RichPara para = t.GetParaRange(
      a.part, a.offset, one ? std::max(b.offset, a.offset + 1) : t.GetPartLength(a.part), styles);
  info.Set(para.format);
  if (para.GetCount())
    info.SetCharFormat(para.part[0].format);
  for (int k = 1; k < para.GetCount(); k++)
    info.Combine(para.part[k].format);
  if (one)
    return info;
  // info is already seeded, so the paragraphs in between only combine into it.
  bool first = false;
  CombinePartsFormat(t, info, a.part + 1, b.part, first, styles);
  // In the last paragraph, only the characters before b.offset take part.
  for (const RichPara::Part& x : t.GetParaRange(b.part, 0, b.offset, styles).part)
    info.Combine(x.format);
  return info;
}

void RichText::ApplyFormatInfo(int pos, const FormatInfo& info, int count) {
  int p = pos;
  {
    // The range is checked through the const GetText first, so a range touching a table returns
    // before the writable call is made.
    const RichTxt& probe = static_cast<const RichTxt&>(*this).GetText(p);
    count = std::clamp(count, 0, probe.GetLength() - p);
    if (!probe.IsPara(LocatePart(probe, p).part) || !probe.IsPara(LocatePart(probe, p + count).part))
      return;
  }
  // p is reset because the probing call consumed it.
  p = pos;
  RichTxt& t = GetText(p, true);
  const PartOffset a = LocatePart(t, p);
  const PartOffset b = LocatePart(t, p + count);
  const bool restyle = (info.paravalid & FormatInfo::STYLE) && styles.Find(info.style) >= 0;
  // With restyle, each loaded paragraph gets the new style before the record is applied.
  auto load = [&](int i) {
    RichPara para = t.GetPara(i, styles);
    if (restyle) {
      para.ApplyStyle(GetStyle(info.style).format);
      para.format.style = info.style;
    }
    return para;
  };
  auto append = [](RichPara& to, const RichPara& from) {
    for (const RichPara::Part& x : from.part)
      to.part.Add(x);
  };
  // With the range in one long paragraph and no new style, only the range's bytes are replaced.
  // This happens only if applying the record leaves the packed paragraph format unchanged;
  // otherwise the code falls through to a full rewrite.
  if (a.part == b.part && !restyle && t.GetParaPart(a.part).IsLong()) {
    // A long paragraph whose stored format stays changes the range's bytes alone.
    RichPara mid = t.GetParaRange(a.part, a.offset, b.offset, styles);
    const RichPara::Format before = mid.format;
    info.ApplyTo(mid, styles);
    if (SameStoredFormat(before, mid.format, GetStyle(before.style).format)) {
      t.ReplaceParaRange(a.part, a.offset, b.offset, mid.part, styles);
      return;
    }
  }
  if (a.part == b.part) {
    RichPara para = load(a.part);
    // Example: in "abcdef" with offsets 2 and 4, head is "ab", mid is "cd" and tail is "ef". Trim
    // runs before Mid so that a.offset still counts from the start of the paragraph.
    RichPara head = para, mid = para, tail = para;
    head.Trim(a.offset);
    mid.Trim(b.offset);
    mid.Mid(a.offset);
    tail.Mid(b.offset);
    info.ApplyTo(mid, styles);
    RichPara out;
    out.format = para.format;
    // The paragraph properties apply to the whole paragraph, while the character properties apply
    // only to mid's parts.
    info.ApplyTo(out.format);
    append(out, head);
    append(out, mid);
    append(out, tail);
    t.SetPara(a.part, out, styles);
    return;
  }
  RichPara first = load(a.part);
  RichPara rest = first;
  first.Trim(a.offset);
  rest.Mid(a.offset);
  info.ApplyTo(rest, styles);
  // The first paragraph takes rest's format, so the paragraph properties cover all of it even
  // though only its characters from a.offset on change.
  first.format = rest.format;
  append(first, rest);
  t.SetPara(a.part, first, styles);
  // The paragraphs strictly between the ends change whole.
  ApplyPartsFormat(t, info, a.part + 1, b.part, styles);
  RichPara last = load(b.part);
  RichPara head = last;
  head.Trim(b.offset);
  last.Mid(b.offset);
  // Only the last paragraph's part before b.offset gets the character formats. head carries the
  // updated paragraph format.
  info.ApplyTo(head, styles);
  append(head, last);
  t.SetPara(b.part, head, styles);
  // Everything from the first paragraph on is marked changed and the caches are reset, since
  // several parts were rewritten.
  t.MarkPartsChangedFrom(a.part);
  t.ResetCaches();
}

RichText::Formatting RichText::SaveFormat(int pos, int count, bool range_only) const {
  RecursiveMutex::Lock lock(mutex);
  Formatting rec;
  int p = pos;
  const RichTxt& t = GetText(p);
  const PartOffset a = LocatePart(t, p);
  // A negative count is treated as 0.
  const PartOffset b = LocatePart(t, p + std::max(count, 0));
  // A range inside one long paragraph is saved as a range record, so undo does not repack the
  // whole paragraph. Otherwise the paragraphs from a.part to b.part are saved whole.
  if (range_only && a.part == b.part && t.IsPara(a.part) && t.GetParaPart(a.part).IsLong()) {
    SaveRangeFormat(t, rec, a.part, a.offset, b.offset, styles);
    return rec;
  }
  quibo::SaveFormat(t, rec, a.part, std::min(b.part, t.GetPartCount() - 1), styles);
  return rec;
}

RichText::Formatting RichText::SaveFormat() const {
  RecursiveMutex::Lock lock(mutex);
  Formatting rec;
  quibo::SaveFormat(*this, rec, 0, GetPartCount() - 1, styles);
  return rec;
}

// Restores a whole-document record from the first part. Afterwards the caches are reset once for
// the whole text.
void RichText::RestoreFormat(const Formatting& rec) {
  int index = 0;
  quibo::RestoreFormat(*this, 0, rec, index, styles);
  ResetCaches();
}

void RichText::RestoreFormat(int pos, const Formatting& rec) {
  int p = pos;
  RichTxt& t = GetText(p, true);
  // A record with from set was saved by SaveRangeFormat. pos must locate the same paragraph it was
  // taken from.
  if (rec.from >= 0) {
    RestoreRangeFormat(t, LocatePart(t, p).part, rec, styles);
    return;
  }
  int index = 0;
  // Each paragraph stored back records its own change: the caches of the parts before
  // and after (an undone Enter's format in a long document) stay.
  quibo::RestoreFormat(t, LocatePart(t, p).part, rec, index, styles);
}

// The stored bytes are kept and reread against the new style. Whatever the paragraph did not store
// explicitly now comes from the new style.
void RichText::ReStyle(int pos, const Uuid& id) {
  int p = pos;
  RichTxt& t = GetText(p, true);
  const int i = LocatePart(t, p).part;
  if (!t.IsPara(i))
    return;
  const RichTxt::Para& pp = t.GetParaPart(i);
  RichPara para;
  para.Unpack(pp.content, pp.Objects(), GetStyle(id).format);
  para.format.style = id;
  t.SetPara(i, para, GetStyle(id).format);
  t.ResetCaches();
}

// Unlike ReStyle, the paragraph is read with its old style and repacked against the new one. Its
// visible format therefore stays the same and only the style id changes.
void RichText::SetParaStyle(int pos, const Uuid& id) {
  int p = pos;
  RichTxt& t = GetText(p, true);
  const int i = LocatePart(t, p).part;
  if (!t.IsPara(i))
    return;
  // A long paragraph that has the style already is not packed again for nothing.
  if (t.GetParaPart(i).IsLong() && t.GetParaPart(i).style == id)
    return;
  RichPara para = t.GetPara(i, styles);
  para.format.style = id;
  t.SetPara(i, para, GetStyle(id).format);
  t.ResetCaches();
}

} // namespace quibo
