/*
 * Keeps a paragraph's line layout across edits. TextReplaced folds every edit into one changed
 * span. Get rebreaks only that span when the width is unchanged, and builds the lines whole when
 * none are built, the width differs or the length disagrees. Laid hands the lines out only while
 * no edit is pending.
 */
#include "richtext/layout/long_para_lines.h"

#include <algorithm>

namespace quibo {

Array<RichPara::Part> PackedParaWindows::Window(int from, int to) const {
  return text.GetParaRange(i, from, to, styles).part;
}

void LongParaLines::TextReplaced(int pos, int removed, int inserted) {
  if (!built)
    return;
  if (from < 0) {
    from = pos;
    old_to = pos + removed;
    new_to = pos + inserted;
    return;
  }
  // Positions after the changed ones lie old_to - new_to further in the old text.
  const int end = std::max(new_to, pos + removed);
  // For example, a span 10..12 that became 10..15, followed by an edit at 20 that removes 1: end
  // is 21, old_to becomes 18 and new_to becomes 20.
  old_to += end - new_to;
  new_to = end + inserted - removed;
  from = std::min(from, pos);
}

RichPara::LineLayout& LongParaLines::Get(const ParaWindows& windows, const RichPara::Format& pf, int length,
                                         int width) {
  if (built && lines.width == width && from >= 0)
    changed.Add(lines.Rebreak(windows, pf, from, old_to - from, new_to - from));
  if (!built || lines.width != width || lines.len != length) {
    lines = RichPara::LineLayout();
    lines.BuildWindows(windows, pf, length, width);
    built = true;
    changed = {0, LineRange::kToTheEnd};
  }
  from = -1;
  return lines;
}

RichPara::LineLayout* LongParaLines::Laid(int width, int count) {
  return built && from < 0 && lines.width == width && lines.GetLineCount() == count ? &lines : nullptr;
}

} // namespace quibo
