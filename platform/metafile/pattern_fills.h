// Fills of a rectangle by a raster operation with no bitmap (a pattern blit), which
// programs use for the filled boxes of logos and charts. Neither converter draws them as
// GDI does: libwmf draws nothing, libemf2svg paints the brush whatever the operation.
// Where the operation gives one colour whatever lies under the rectangle, the fill is
// drawn with it; one that combines with what lies there is left out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <libwmf/api.h>

namespace quibo {

enum class PatternFill { kLeftOut, kBrush, kBlack, kWhite };

// How a fill by the raster operation `rop` is drawn.
PatternFill PatternFillOf(std::uint32_t rop);

// Puts the drawing of pattern fills in place for an API made for libwmf's SVG device,
// before it plays.
void MendLibwmfPatternFills(wmfAPI* api);

// Rewrites in place the WMF blit records of no bitmap whose form libwmf skips (BITBLT,
// STRETCHBLT and DIBSTRETCHBLT) as the PATBLT they stand for. `records` is where the
// records start, and the WMF is walked and checked.
void WmfPatternBlitsAsPatBlt(std::string& wmf, std::size_t records);

// Appends an EMF blit record of no bitmap (BITBLT or STRETCHBLT, walked and checked) to
// `out` as the records that draw it as GDI does; how many records they are.
std::uint32_t AppendEmfPatternFill(std::string_view record, std::string& out);

} // namespace quibo
