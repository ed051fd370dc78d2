// The process-wide line-layout cache: finished paragraph layouts keyed by the
// paragraph's cache id and the width, newest first, at most 65 entries and about
// 10000 display characters of older ones. One mutex guards it.
#pragma once

#include <cstdint>

#include "richtext/layout/line_layout.h"

namespace quibo {

struct LineLayoutCache {
  // Moves the newest entry with this id and width into out (its in-cache flag cleared,
  // its justified flag kept) and removes it from the cache; false on a miss.
  static bool Take(int64_t cacheid, int width, RichPara::LineLayout& out);
  // Moves the layout into a new entry at the front, then trims the cache.
  static void Put(RichPara::LineLayout& lay);
  // For tests and diagnostics.
  static int GetCount();
  static void Clear();
};

} // namespace quibo
