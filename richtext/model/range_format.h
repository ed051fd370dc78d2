// The format of a range of the document: the record the editor's tool bar and ruler
// show (a full paragraph format plus one valid bit per property), and the saved
// formatting of a range on which the undo of formatting rests.
#pragma once

#include "richtext/model/richtext.h"

namespace quibo {

struct RichText::FormatInfo : RichPara::Format {
  // Character properties (charvalid).
  enum {
    BOLD = 1,
    ITALIC = 2,
    UNDERLINE = 4,
    FACE = 8,
    HEIGHT = 16,
    LANGUAGE = 32,
    INK = 64,
    PAPER = 128,
    LINK = 256,
    SCRIPT = 512,
    CAPITALS = 1024,
    STRIKEOUT = 2048,
    UNIFORMLANGUAGE = 4096,
    INDEXENTRY = 8192,
    DASHED = 16384,
    FONTFLAG = 32768,
  };
  // Paragraph properties (paravalid).
  enum : dword {
    ALIGN = 0x80000000u,
    BEFORE = 0x40000000u,
    LM = 0x20000000u,
    INDENT = 0x10000000u,
    RM = 0x08000000u,
    AFTER = 0x04000000u,
    TABSIZE = 0x02000000u,
    BULLET = 0x01000000u,
    NEWPAGE = 0x00800000u,
    KEEP = 0x00400000u,
    TABS = 0x00200000u,
    STYLE = 0x00100000u,
    LABEL = 0x00080000u,
    KEEPNEXT = 0x00040000u,
    ORPHAN = 0x00020000u,
    NUMBERING = 0x00010000u,
    SPACING = 0x00008000u,
    RULER = 0x00004000u,
    RULERINK = 0x00002000u,
    RULERSTYLE = 0x00001000u,
    NEWHDRFTR = 0x00000800u,
    FIRSTONPAGE = 0x00000400u,
  };

  dword charvalid = 0;
  dword paravalid = 0;

  void Set(const RichPara::Format& fmt);
  void SetCharFormat(const RichPara::CharFormat& fmt);
  // Clears the bits of the properties in which fmt differs.
  void Combine(const RichPara::CharFormat& fmt);
  void Combine(const RichPara::Format& fmt);
  void ApplyTo(RichPara::CharFormat& fmt) const;
  void ApplyTo(RichPara::Format& fmt) const;
  // The style (when STYLE is valid and known), every part's character format, then
  // the paragraph format.
  void ApplyTo(RichPara& para, const RichStyles& styles) const;
};

// Saved formatting of the paragraphs of a range, cells included, in document order:
// each paragraph's style and its format-only packing (parts keep their character
// formats, their text holds only lengths).
struct RichText::Formatting {
  Vector<Uuid> styleid;
  Vector<String> format;
  // From 0 on: one paragraph's record whose parts are its positions [from, to) only.
  int from = -1;
  int to = -1;
};

// Combines into info the formats of parts from..to-1 of t, entering tables; first says
// whether info is still to take its values from the next paragraph.
void CombinePartsFormat(const RichTxt& t, RichText::FormatInfo& info, int from, int to, bool& first,
                        const RichStyles& styles);
// Applies info to parts from..to-1 of t, entering tables.
void ApplyPartsFormat(RichTxt& t, const RichText::FormatInfo& info, int from, int to,
                      const RichStyles& styles);

} // namespace quibo
