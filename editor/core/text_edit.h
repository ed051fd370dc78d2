// Helpers of the editor's text changes that need no control.
#pragma once

#include "richtext/model/richtext.h"

#include <utility>

namespace quibo {

// The part of [pos, pos + count) that lies inside a text of len positions.
std::pair<int, int> ClampedRange(int pos, int count, int len);
// Whether the paragraph format carries a bullet or any numbering.
bool HasBulletOrNumbering(const RichPara::Format& f);
// Whether inserting doc would add styles that target lacks.
bool BringsNewStyles(const RichText& target, const RichText& doc);
// A document of `count` copies of para with the styles of `styles`.
RichText MakeParagraphDoc(const RichText& styles, const RichPara& para, int count);

} // namespace quibo
