// Raster operations, which neither converter draws: each paints a bitmap opaque, so the
// pairs of a mask and an image by which programs keep a picture's transparent ground (a
// GIF in a document) come out as black or white blocks. A bitmap combined with what lies
// under it by AND, OR or XOR leaves that unchanged where its pixels are the operation's
// identity (white for AND, black for the others): those pixels are left out, which shows
// such pairs as GDI draws them.
#pragma once

#include <cstdint>
#include <string>

namespace quibo {

// The pixel value (the same in red, green and blue) by which `rop` leaves what lies under
// a bitmap unchanged; -1 for an operation that paints the bitmap as it is.
int RasterOperationIdentity(std::uint32_t rop);

// The operation that draws nothing of the bitmap (what is there is kept).
constexpr std::uint32_t kRasterKeepDestination = 0xAA0029;

// An EMF (walked and checked) in which every uncompressed bitmap of a blit with such an
// operation becomes a 32-bit bitmap that is transparent at the identity and copied
// elsewhere, which libemf2svg draws with its transparency; a blit of nothing but the
// identity, or that keeps what is there, becomes a comment; a blit of no bitmap is drawn
// as pattern_fills.h tells.
std::string EmfWithRasterOperationsAsTransparency(const std::string& emf);

} // namespace quibo
