// The search of find and replace: a paragraph visitor that looks for a plain text, as a
// whole word or not, with or without case, and a walk that hands it the paragraphs from a
// position on. Works on the model alone, without the editor or a display.
#pragma once

#include "richtext/model/rich_txt.h"

namespace quibo {

class RichFindIterator : public RichTxt::Iterator {
 public:
  // The pattern as typed twice when case matters, else its upper- and lower-case forms.
  RichFindIterator(const WString& upper, const WString& lower, bool wholeword, int start);

  // Stops at the first match in the paragraph at or after the start position.
  bool Visit(int pos, const RichPara& para) override;

  int start = 0;  // no match begins before it
  int match = -1; // where the match begins in the document
  WString upper, lower;
  bool wholeword = false;
  int length = 0;

 private:
  bool MatchesAt(const WString& text, int q) const;
};

// Hands iter every paragraph of txt (table cells included, in document order) that ends
// at or after start, with its position; the text itself begins at pos. Parts that end
// before start are passed by their lengths without being unpacked, so a search from the
// cursor costs what lies behind it. True when the visitor stopped the walk.
bool IterateFrom(const RichTxt& txt, RichTxt::Iterator& iter, int pos, int start, const RichStyles& styles);

// The first match of pattern at or after start, or -1; an empty pattern finds nothing.
int FindText(const RichTxt& txt, const RichStyles& styles, const WString& pattern, bool wholeword,
             bool ignorecase, int start);

} // namespace quibo
