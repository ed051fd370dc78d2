// A CFF font program rewritten as a CID-keyed one whose CIDs are chosen by the caller.
// A PDF shows CFF glyphs by CID (a name-keyed program's CIDs are its glyph ids), so a
// subset, whose glyphs are numbered afresh, is still drawn by the codes of the whole
// font when each of its glyphs carries that code as its CID.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/text.h"

namespace quibo::pdf {

// The CFF program cff (the "CFF " table of an OpenType font, CID-keyed or name-keyed)
// as a CID-keyed program where glyph g has CID cids[g]; cids holds one distinct CID per
// glyph, 0 for glyph 0. Empty when the program is damaged or cids does not fit it.
String CidKeyedCff(std::string_view cff, const std::vector<unsigned>& cids);

} // namespace quibo::pdf
