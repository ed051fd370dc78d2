// The converters of the metafile helper: a Windows metafile's bytes in, SVG text out. WMF
// goes through libwmf's SVG device, EMF through libemf2svg. Our own walk
// (platform/draw/metafile_walk.h) checks the bytes first. This runs only inside the
// helper program (and its fuzz target), never in the editor's process.
#pragma once

#include <string>
#include <string_view>

namespace quibo {

// The SVG of the metafile; empty when the walk refuses it or the converter fails.
std::string MetafileToSvg(std::string_view bytes);

} // namespace quibo
