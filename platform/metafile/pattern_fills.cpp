#include "platform/metafile/pattern_fills.h"

#include <libwmf/ipa.h>
#include <libwmf/defs.h>

#include "platform/core/little_endian.h"

namespace quibo {

PatternFill PatternFillOf(std::uint32_t rop) {
  // The operation's table of results: bit 4P + 2S + D for the pattern, source and
  // destination bits; a table of the pattern alone (0xF0) paints the brush.
  switch ((rop >> 16) & 0xFF) {
    case 0x00: return PatternFill::kBlack;
    case 0xFF: return PatternFill::kWhite;
    case 0xF0: return PatternFill::kBrush;
    default: return PatternFill::kLeftOut;
  }
}

namespace {

// libwmf hands a pattern blit to its device's raster operation, which the SVG device
// ignores: the rectangle is drawn instead, with no outline and the fill's colour.
void DrawPatternFill(wmfAPI* api, wmfROP_Draw_t* fill) {
  const PatternFill kind = PatternFillOf(fill->ROP);
  if (kind == PatternFill::kLeftOut || !fill->dc || !fill->dc->brush)
    return;
  wmfDC dc = *fill->dc;
  wmfPen no_line{};
  no_line.lopnStyle = PS_NULL;
  dc.pen = &no_line;
  wmfBrush plain{};
  if (kind != PatternFill::kBrush) {
    plain.lbStyle = BS_SOLID;
    const unsigned char v = kind == PatternFill::kWhite ? 0xFF : 0;
    plain.lbColor = wmfRGB{v, v, v};
    dc.brush = &plain;
  }
  wmfDrawRectangle_t rectangle{};
  rectangle.dc = &dc;
  rectangle.TL = fill->TL;
  rectangle.BR = fill->BR;
  static_cast<wmfFunctionReference*>(api->function_reference)->draw_rectangle(api, &rectangle);
}

void SetLe32(std::string& d, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; i++)
    d[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

void AppendRecord(std::string& out, std::uint32_t type, std::uint32_t param) {
  const std::size_t start = out.size();
  out.append(12, '\0');
  SetLe32(out, start, type);
  SetLe32(out, start + 4, 12);
  SetLe32(out, start + 8, param);
}

} // namespace

void MendLibwmfPatternFills(wmfAPI* api) {
  static_cast<wmfFunctionReference*>(api->function_reference)->rop_draw = DrawPatternFill;
}

void WmfPatternBlitsAsPatBlt(std::string& wmf, std::size_t records) {
  constexpr std::uint16_t kPatBlt = 0x061D, kEnd = 0;
  const std::string_view d = wmf;
  for (std::size_t at = records; at + 6 <= d.size();) {
    const std::uint64_t bytes = std::uint64_t(Le32(d, at)) * 2;
    const std::uint16_t function = Le16(d, at + 4);
    if (function == kEnd || bytes < 6 || bytes > d.size() - at)
      return;
    // Where the destination's height, width, y and x lie among the parameters (words).
    std::size_t destination = 0;
    switch (function) {
      case 0x0922: destination = 5; break; // BITBLT
      case 0x0B23:                         // STRETCHBLT
      case 0x0B41: destination = 7; break; // DIBSTRETCHBLT
    }
    const bool has_bitmap = bytes != (std::uint64_t(function >> 8) + 3) * 2;
    if (destination && !has_bitmap) {
      wmf[at + 4] = char(kPatBlt & 0xFF);
      wmf[at + 5] = char(kPatBlt >> 8);
      // the rest of the record stays, unread
      const std::string where = wmf.substr(at + 6 + destination * 2, 8);
      wmf.replace(at + 6 + 4, where.size(), where);
    }
    at += std::size_t(bytes);
  }
}

std::uint32_t AppendEmfPatternFill(std::string_view record, std::string& out) {
  constexpr std::uint32_t kEmrBitBlt = 76, kEmrSaveDc = 33, kEmrRestoreDc = 34, kEmrSelectObject = 37,
                          kEmrComment = 70;
  constexpr std::uint32_t kWhiteBrush = 0x80000000, kBlackBrush = 0x80000004, kPatCopy = 0xF00021;
  constexpr std::size_t kRopAt = 40, kBitBltBytes = 100;
  const PatternFill kind = PatternFillOf(Le32(record, kRopAt));
  if (kind == PatternFill::kLeftOut) {
    const std::size_t start = out.size();
    out += record;
    SetLe32(out, start, kEmrComment);
    SetLe32(out, start + 8, std::uint32_t(record.size() - 12)); // the comment's data
    return 1;
  }
  // libemf2svg fills a BITBLT of no bitmap with the brush, and gives no picture at all for
  // a STRETCHBLT of none: each is drawn as a BITBLT (the same fields, less the source's
  // size), with the stock brush of the colour selected for it alone.
  const bool plain = kind != PatternFill::kBrush;
  if (plain) {
    AppendRecord(out, kEmrSaveDc, 0);
    AppendRecord(out, kEmrSelectObject, kind == PatternFill::kWhite ? kWhiteBrush : kBlackBrush);
  }
  const std::size_t blit = out.size();
  out += record.substr(0, kBitBltBytes);
  SetLe32(out, blit, kEmrBitBlt);
  SetLe32(out, blit + 4, kBitBltBytes);
  SetLe32(out, blit + kRopAt, kPatCopy);
  if (!plain)
    return 1;
  AppendRecord(out, kEmrRestoreDc, std::uint32_t(-1));
  return 4;
}

} // namespace quibo
