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
  bool IsFailed() const { return failed_; }
  int Peek() const { return IsEof() ? -1 : byte(data_[pos_]); }
  int Get8();
  int Get16();
  std::uint32_t Get32();
  // A length-prefixed string; a length beyond the data fails and gives what is there.
  String GetString();
  // The run of text bytes (above 31 or the tab) at the position.
  std::string_view GetTextRun();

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

// The unpack cache: at most 65 parked paragraphs, the older ones of which hold at
// most 10000 text positions together.
constexpr int kRichParaCacheMaxOlder = 64;
constexpr int kRichParaCacheMaxLength = 10000;

// Inspection and reset of the unpack cache (tests, memory pressure).
int RichParaCacheCount();
bool RichParaCacheContains(int64 cacheid);
void RichParaCacheClear();

} // namespace quibo
