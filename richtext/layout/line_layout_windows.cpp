// The lines of a paragraph read in windows of its text: built window by window, and
// broken again only around an edit.
#include <algorithm>

#include "richtext/layout/line_cache.h"
#include "richtext/layout/line_layout.h"

namespace quibo {

void RichPara::LineLayout::BuildWindows(const ParaWindows& windows, const Format& pf, int length, int w) {
  windowed = true;
  partial = true;
  has_fields = false;
  width = w;
  len = clen = std::max(length, 0);
  window_font = pf;
  placement.valid = false;
  heights_changed = true;
  if (window_chars <= 0)
    window_chars = LineLayout().window_chars;
  SetIndents(pf);
  if (len == 0) {
    EmptyParagraph(pf);
    return;
  }
  DropCharacters();
  Fill(windows, window_chars);
  IndentPastLabel(pf);
  std::vector<Line> broken;
  std::vector<int> reach;
  Break(windows, pf, 0, 0, broken, &reach);
  lines.Assign(std::move(broken), std::move(reach));
  DropCharacters();
}

LineRange RichPara::LineLayout::Rebreak(const ParaWindows& windows, const Format& pf, int at, int removed,
                                        int inserted) {
  if (!windowed || !lines.HasReach())
    return {0, LineRange::kToTheEnd};
  const int delta = inserted - removed;
  len += delta;
  clen += delta;
  // An edit breaks a line or two again: the characters are read and measured in small
  // windows, not in the ones that lay out the whole paragraph.
  const int window = window_chars;
  window_chars = std::min(window_chars, kRebreakWindowChars);
  // The first line whose breaking looked at the changed positions, and every one after.
  const std::size_t s = std::min(lines.PartitionPoint(0, [&](std::size_t k) { return lines.Reach(k) <= at; }),
                                 lines.size() - 1);
  const int from = lines[s].start;
  DropCharacters();
  first = from;
  if (s == 0) {
    SetIndents(pf);
    Fill(windows, window_chars);
    IndentPastLabel(pf);
  }
  auto old_tabs = std::lower_bound(tabs.begin(), tabs.end(), from,
                                   [](const PlacedTab& t, int index) { return t.index < index; });
  std::vector<PlacedTab> later_tabs(old_tabs, tabs.end());
  tabs.erase(old_tabs, tabs.end());

  // Lines are broken until one starts where an old line did after the change: from there
  // the old lines hold, moved.
  const int old_end = at + removed, new_end = at + inserted;
  std::size_t held = lines.size();
  std::vector<Line> fresh;
  std::vector<int> fresh_reach;
  Break(windows, pf, from, int(s), fresh, &fresh_reach, [&](int next) {
    if (next < new_end || next - delta < old_end)
      return false;
    const std::size_t k =
        lines.PartitionPoint(s + 1, [&](std::size_t i) { return lines[i].start < next - delta; });
    if (k == lines.size() || lines[k].start != next - delta)
      return false;
    held = k;
    return true;
  });
  const bool resynced = held < lines.size();
  bool shifted = fresh.size() != held - s;
  // As many lines as tall as before stand where they stood.
  for (std::size_t k = 0; k < fresh.size() && !shifted; k++)
    shifted = fresh[k].Height() != lines[s + k].Height();
  heights_changed = heights_changed || shifted;
  lines.Replace(s, held, fresh, fresh_reach, delta);
  const std::size_t moved = s + fresh.size(); // the first old line kept
  if (resynced) {
    // The new lines placed the tabs before the kept line's start; the old ones after it.
    const int next = lines[moved].start;
    while (!tabs.empty() && tabs.back().index >= next)
      tabs.pop_back();
    for (PlacedTab t : later_tabs)
      if (t.index + delta >= next) {
        t.index += delta;
        tabs.push_back(t);
      }
  }
  if (heights_changed)
    placement.valid = false;
  window_chars = window;
  DropCharacters();
  return {int(s), shifted ? LineRange::kToTheEnd : int(s + fresh.size())};
}

} // namespace quibo
