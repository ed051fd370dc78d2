// The packed form of a paragraph and the process-wide unpack cache.
//
// A packed paragraph is: a 32-bit mask of the paragraph-format fields that differ from
// the style's, their values, then a stream of items (character-format changes, text,
// fields, object marks) up to the end. The bytes never leave the process, so only
// RichPara::Pack and RichPara::Unpack must agree on them; still the decoder checks
// every read, because a damaged paragraph must unpack to what can be read and never
// read out of bounds.
//
// Text is UTF-8. Every code point round-trips: characters below 32 other than the tab
// (which would read as items) are written in the two-byte form C0 80+c, lone
// surrogates in their three-byte form, and values beyond U+10FFFF in the long forms.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/text.h"
#include "richtext/model/para.h"

namespace quibo {

// Bounds-checked reader of packed bytes: a read beyond the end yields zeros and sets
// the failed flag, so decoding stops at damaged data instead of running past it.
class RichParaReader {
 public:
  explicit RichParaReader(std::string_view data) : data_(data) {}

  bool IsEof() const { return pos_ >= data_.size(); }
  // The bytes read so far.
  std::size_t Pos() const { return pos_; }
  bool IsFailed() const { return failed_; }
  int Peek() const { return IsEof() ? -1 : byte(data_[pos_]); }
  int Get8();
  int Get16();
  std::uint32_t Get32();
  // A length-prefixed string; a length beyond the data fails and gives what is there.
  String GetString();
  // The run of text bytes (above 31 or the tab) at the position, of at most max_bytes.
  std::string_view GetTextRun(std::size_t max_bytes = std::string_view::npos);

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Writers of the packed values (little-endian).
void PackPut8(String& out, int v);
void PackPut16(String& out, int v);
void PackPut32(String& out, std::uint32_t v);
// Length as one byte when 0..126, else 0xFF and 32 bits; then the bytes.
void PackPutString(String& out, std::string_view s);

// The lossless text encoding described above.
void PackPutText(String& out, std::u32string_view text);
void UnpackText(std::string_view run, WString& out);
String PackWString(std::u32string_view text);
WString UnpackWString(std::string_view s);

// Where decoding packed parts stands: the paragraph position, the next object, the field
// parts passed and the character format in force.
struct PackedPartsState {
  int pos = 0;
  int object = 0;
  int fields = 0;
  RichPara::CharFormat format;
};

// A point of packed parts where decoding can start again: between items, or between the
// characters of a text.
struct PackedResumePoint {
  std::size_t offset = 0;
  PackedPartsState state;
  // Where the character-format items just before the point begin (the offset when none),
  // and the format in force before them: packing again from there keeps the parts whole.
  std::size_t lead = 0;
  RichPara::CharFormat lead_format;
};

// Walks packed parts (the bytes after the paragraph format) as RichPara::UnpackParts
// decodes them, from `state` at their start to their end, where it leaves state. Every
// `spacing` bytes or so it gives a resume point.
void ScanPackedParts(std::string_view parts, const RichPara::CharFormat& base, const Array<RichObject>& obj,
                     PackedPartsState& state, std::size_t spacing,
                     const std::function<void(const PackedResumePoint&)>& resume);

// The parts of positions [from, to) of packed parts that start at `state`: what
// RichPara::UnpackParts decodes of them, trimmed to `to` and cut at `from`, without
// building the parts before from or reading past to.
Array<RichPara::Part> UnpackPackedRange(std::string_view parts, const RichPara::CharFormat& base,
                                        const Array<RichObject>& obj, PackedPartsState state, int from,
                                        int to);

// Applies the character-format items at the start of bytes to cf; answers their length.
std::size_t ApplyPackedFormatItems(std::string_view bytes, const RichPara::CharFormat& base,
                                   RichPara::CharFormat& cf);

// The unpack cache: at most 65 parked paragraphs, the older ones of which hold at
// most 10000 text positions together.
constexpr int kRichParaCacheMaxOlder = 64;
constexpr int kRichParaCacheMaxLength = 10000;

// Inspection and reset of the unpack cache (tests, memory pressure).
int RichParaCacheCount();
bool RichParaCacheContains(int64 cacheid);
void RichParaCacheClear();

} // namespace quibo
