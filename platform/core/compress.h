// zlib compression. Inflating takes a cap on the size of the result, so a small damaged
// or hostile input cannot make us allocate without bound.
#pragma once

#include "platform/core/text.h"

#include <optional>
#include <string_view>

namespace quibo {

enum class ZFormat {
  ZLIB, // RFC 1950: header and Adler-32 checksum
  GZIP, // RFC 1952
  RAW,  // bare deflate data (RFC 1951)
  AUTO, // inflating only: zlib or gzip, told by the header
};

String ZCompress(std::string_view data, ZFormat format = ZFormat::ZLIB, int level = 6);
// The inflated data; nothing when the input is damaged or cut short, or when the result
// would exceed max_size bytes. Bytes after the end of the compressed stream are ignored.
std::optional<String> ZDecompress(std::string_view data, size_t max_size, ZFormat format = ZFormat::AUTO);

} // namespace quibo
