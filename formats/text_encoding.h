// The encodings of plain-text files: the byte-order mark at the start of a file tells
// UTF-8 and UTF-16 apart, and a file is written back in the encoding it was read in.
#pragma once

#include "platform/core/text.h"

#include <string_view>

namespace quibo {

enum class TextEncoding {
  kUtf8,     // no mark: UTF-8, or 8-bit text that is not UTF-8 (read as Windows-1252)
  kUtf8Mark, // EF BB BF, then UTF-8
  kUtf16Le,  // FF FE, then UTF-16 low byte first
  kUtf16Be,  // FE FF, then UTF-16 high byte first
};

struct DecodedText {
  // The text without its mark: UTF-16 made UTF-8; other bytes as they were, NULs left out.
  String text;
  TextEncoding encoding = TextEncoding::kUtf8;
  // False when bytes that no encoding explains were left out or replaced (NUL bytes
  // without a mark: UTF-16 without one, or not text at all; a half UTF-16 unit; a lone
  // surrogate): writing the text back would not give the file's content.
  bool faithful = true;
};

DecodedText DecodeText(std::string_view bytes);

// UTF-16 bytes after their mark as code points. A lone surrogate and a half unit at the end
// become U+FFFD, and then *replaced (when given) is set.
WString FromUtf16(std::string_view bytes, bool big_endian, bool* replaced = nullptr);

// The text in `encoding`, with its mark first.
String EncodeText(std::u32string_view text, TextEncoding encoding);

} // namespace quibo
