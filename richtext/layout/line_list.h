// The lines of a laid-out paragraph, and for a long paragraph how far each line's breaking
// looked (its reach). An edit moves every line after it by the change in length; a
// paragraph of megabytes has 100,000s of lines after a key, so the lines and reaches keep
// that move pending (pending_shift.h): typing in one place costs a few lines, not the
// paragraph. Lines are read by value (operator[], Reach), never by reference, so that no
// reader sees a line without its shift.
#pragma once

#include <cstddef>
#include <vector>

#include "richtext/model/para.h"
#include "richtext/model/pending_shift.h"

namespace quibo {

// One line of a laid-out paragraph.
struct RichPara::Line {
  int ascent = 0;  // after line spacing
  int descent = 0; // after line spacing
  int external = 0;
  int start = 0; // index of the first display character
  int len = 0;   // display characters in the line (a break space included)
  int pos = 0;   // paragraph position of the first character
  int plen = 0;  // length in paragraph positions
  int xpos = 0;  // left margin + indent + alignment offset
  int width = 0; // content width without the indent and without the break space
  bool withtabs = false;

  int Height() const { return ascent + descent + external; }
};

class LineList {
 public:
  using Line = RichPara::Line;

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // Line i as it stands.
  Line operator[](std::size_t i) const { return lines_[i]; }
  Line back() const { return (*this)[size() - 1]; }
  // One past the furthest display character the breaking of line i looked at; only a
  // list made with reaches has them.
  int Reach(std::size_t i) const { return reach_[i]; }
  bool HasReach() const { return !reach_.empty(); }

  // The first line from `from` on for which before(i) is false, before(i) being true for
  // every line ahead of it and false for every line after it (a binary search).
  template <class Before>
  std::size_t PartitionPoint(std::size_t from, Before before) const {
    std::size_t lo = from, hi = size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (before(mid))
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }

  // The lines as broken, with their reaches or none.
  void Assign(std::vector<Line> lines, std::vector<int> reach = {});
  // After positions of the paragraph changed: lines [from, held) give way to `fresh`, with
  // their reaches, and every line from held on moves by delta. No reach stays below the
  // one of the line before.
  void Replace(std::size_t from, std::size_t held, const std::vector<Line>& fresh,
               const std::vector<int>& fresh_reach, int delta);

 private:
  // A line moves by its start and pos.
  struct MoveLine {
    void operator()(Line& l, int d, int sign) const {
      l.start += sign * d;
      l.pos += sign * d;
    }
  };

  // The lines and their reaches move together; the reaches are empty for a list made
  // without them.
  PendingShift<Line, int, MoveLine> lines_;
  PendingShift<int, int> reach_;
};

} // namespace quibo
