// Image files that a paste, a drop or "Insert image from file.." takes: one size limit for
// all of them, the names taken by extension, and a reader that opens regular files only,
// so that a dropped FIFO or device never blocks the editor.
#pragma once

#include "platform/core/text.h"

#include <cstdint>
#include <optional>

namespace quibo {

// An image file of this many bytes or more is refused.
constexpr std::int64_t kImageFileLimit = 17000000;

// The name ends in one of the picture extensions the editor takes (case ignored).
bool IsImageFileName(const String& path);
bool IsSvgFileName(const String& path);
// The bytes of a regular file below the limit; nothing for anything else or on an error.
std::optional<String> ReadImageFile(const String& path);

} // namespace quibo
