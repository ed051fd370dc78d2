// The slot a text keeps for the layout's cache of where each of its parts starts
// (richtext/layout/part_starts.cpp). The model owns and drops the cache with the text
// but never looks inside; the edits tell it what changed through RichTxt::layout_edits.
#pragma once

namespace quibo {

class PartStartCache {
 public:
  virtual ~PartStartCache() = default;
};

} // namespace quibo
