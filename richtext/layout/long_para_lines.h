// The lines of a long paragraph kept packed (richtext/model/long_para.h): laid out from
// windows of its parts, kept with the paragraph between edits, and laid out again only
// near what each edit changed, so that a key in a paragraph of megabytes breaks a few
// lines instead of all of them.
#pragma once

#include "richtext/layout/line_layout.h"
#include "richtext/model/rich_txt.h"

namespace quibo {

// The windows of paragraph part i of a text, read through its index.
class PackedParaWindows : public ParaWindows {
 public:
  PackedParaWindows(const RichTxt& text, int i, const RichStyles& styles)
      : text(text), i(i), styles(styles) {}
  Array<RichPara::Part> Window(int from, int to) const override;

 private:
  const RichTxt& text;
  int i;
  const RichStyles& styles;
};

class LongParaLines : public LongParaLayout {
 public:
  void TextReplaced(int pos, int removed, int inserted) override;
  void Repainted() override { changed = {}; }
  // The lines at width of the paragraph of `length` positions and format pf that windows
  // read: laid out whole the first time and at a new width, else again where the text
  // changed since.
  RichPara::LineLayout& Get(const ParaWindows& windows, const RichPara::Format& pf, int length, int width);
  // The lines as they stand, when made at width for the text as it is and of `count`
  // lines; else null.
  RichPara::LineLayout* Laid(int width, int count);
  // The lines made or broken again since the editor last repainted the paragraph: the
  // repaint after a key covers these, not the paragraph.
  const LineRange& Changed() const { return changed; }

 private:
  RichPara::LineLayout lines;
  bool built = false;
  // What changed since the lines were made: positions [from, old_to) of the text they
  // were made for are [from, new_to) of the text now; nothing while from < 0.
  int from = -1;
  int old_to = 0;
  int new_to = 0;
  LineRange changed{0, LineRange::kToTheEnd};
};

} // namespace quibo
