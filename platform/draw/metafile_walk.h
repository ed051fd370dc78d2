// Windows metafiles read by our own code, before any converter sees them: which kind the
// bytes are (by their magic, whatever a document called them), their size from the
// header, and a walk of every record that refuses bytes a converter could be misled by:
// a record outside the bytes or longer than the header allows, no end record, or a
// bitmap (DIB) whose declared size its bytes do not hold.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/draw/geometry.h"

namespace quibo {

enum class MetafileKind { kNone, kWmf, kPlaceableWmf, kEmf };

// The kind the bytes start as (their signature only).
MetafileKind MetafileKindOf(std::string_view bytes);

struct MetafileInfo {
  MetafileKind kind = MetafileKind::kNone;
  Size pixels; // at 96 per inch, or the window's extent where the file gives no physical size
  Size dots;   // physical size in 1/600 inch; 0 x 0 when the file records none
  std::int64_t records = 0;
  std::uint64_t length = 0; // bytes up to the end of the end record
};

// More records than any drawing holds; a longer list is refused unread.
constexpr std::int64_t kMaxMetafileRecords = std::int64_t(1) << 20;
// Most pixels a bitmap inside a metafile may declare (as an object's picture may hold).
constexpr std::int64_t kMaxMetafileBitmapPixels = std::int64_t(1) << 26;

// The header and every record checked; false (info untouched) where the bytes are no
// metafile or fail a check.
bool ReadMetafileInfo(std::string_view bytes, MetafileInfo& info);

} // namespace quibo
