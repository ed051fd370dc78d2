/*
 * Compresses and inflates whole buffers with zlib. Input is fed in chunks of at most UINT_MAX / 2
 * bytes, because z_stream counts its bytes in uInt. Output is drained through a 64 KiB stack
 * buffer into a String. WindowBits turns ZFormat into zlib's window-bits convention, which both
 * directions share.
 */
#include "platform/core/compress.h"

#include <climits>
#include <zlib.h>

namespace quibo {

namespace {

// 15 is the largest window; adding 16 selects gzip, adding 32 lets inflate detect zlib or gzip,
// and a negative value means raw deflate.
int WindowBits(ZFormat format) {
  switch (format) {
    case ZFormat::GZIP: return 15 + 16;
    case ZFormat::RAW: return -15;
    case ZFormat::AUTO: return 15 + 32;
    default: return 15;
  }
}

} // namespace

String ZCompress(std::string_view data, ZFormat format, int level) {
  // AUTO only has a meaning when inflating, so compressing writes zlib.
  if (format == ZFormat::AUTO)
    format = ZFormat::ZLIB;
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, WindowBits(format), 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return String();
  String out;
  char buf[65536];
  const char* p = data.data();
  size_t left = data.size();
  int flush;
  do {
    uInt chunk = static_cast<uInt>(std::min<size_t>(left, UINT_MAX / 2));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p));
    z.avail_in = chunk;
    p += chunk;
    left -= chunk;
    // Only the last chunk carries Z_FINISH. Empty input still makes one pass, which writes the
    // header and trailer.
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      deflate(&z, flush);
      out.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
  return out;
}

std::optional<String> ZDecompress(std::string_view data, size_t max_size, ZFormat format) {
  z_stream z{};
  if (inflateInit2(&z, WindowBits(format)) != Z_OK)
    return std::nullopt;
  String out;
  char buf[65536];
  const char* p = data.data();
  size_t left = data.size();
  int rc = Z_OK;
  for (;;) {
    if (z.avail_in == 0 && left > 0) {
      uInt chunk = static_cast<uInt>(std::min<size_t>(left, UINT_MAX / 2));
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p));
      z.avail_in = chunk;
      p += chunk;
      left -= chunk;
    }
    uInt in_before = z.avail_in;
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    // Z_BUF_ERROR only reports that no progress was possible in this call; the stall test below
    // decides whether the input ran out.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
      break;
    size_t got = sizeof buf - z.avail_out;
    // The check comes before appending, so out never exceeds the cap. Example: max_size 100000,
    // out 65536, got 65536 gives 131072, so inflating fails.
    if (out.size() + got > max_size) {
      rc = Z_MEM_ERROR;
      break;
    }
    out.append(buf, got);
    if (rc == Z_STREAM_END)
      break;
    // Neither input taken nor output given: the data ends before the stream does.
    if (got == 0 && z.avail_in == in_before && left == 0)
      break;
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END)
    return std::nullopt;
  return out;
}

} // namespace quibo
