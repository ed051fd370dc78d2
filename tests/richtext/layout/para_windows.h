// The windows of an unpacked paragraph, as a long paragraph kept packed gives them.
#pragma once

#include <utility>

#include "richtext/layout/line_layout.h"

namespace quibo::test {

class WindowsOf : public ParaWindows {
 public:
  explicit WindowsOf(const RichPara& para) : para(para) {}
  Array<RichPara::Part> Window(int from, int to) const override {
    RichPara range = para;
    range.Trim(to);
    range.Mid(from);
    return std::move(range.part);
  }

 private:
  const RichPara& para;
};

} // namespace quibo::test
