// Bitmaps in a WMF as other programs show them, mended around libwmf's own reading and
// drawing of them (its SVG device): a palette that the header counts as "all colours" is
// read, a bitmap fills the rectangle it is drawn to, and one combined with what lies under
// it by a raster operation leaves that showing where the operation leaves it unchanged,
// instead of painting an opaque block.
#pragma once

#include <libwmf/api.h>
#include <libwmf/ipa.h>

namespace quibo {

// libwmf's own functions, kept while the mended ones stand in for them.
struct LibwmfBitmapFunctions {
  void (*read)(wmfAPI*, wmfBMP_Read_t*) = nullptr;
  void (*draw)(wmfAPI*, wmfBMP_Draw_t*) = nullptr;
};

// Puts the mended functions in place for an API made for the SVG device, before it plays;
// `kept` receives libwmf's and must outlive the play (the API's user data points at it).
void MendLibwmfBitmaps(wmfAPI* api, LibwmfBitmapFunctions& kept);

} // namespace quibo
