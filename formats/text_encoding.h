// The encodings and line ends of plain-text files, and text written in them: a file is
// written back in the encoding and with the line ends it was read with
// (formats/plain_text_read.h finds them).
#pragma once

#include "platform/core/text.h"

#include <optional>
#include <string_view>

namespace quibo {

enum class TextEncoding {
  kUtf8,          // no mark, UTF-8 (plain ASCII too)
  kUtf8Mark,      // EF BB BF, then UTF-8
  kUtf16Le,       // FF FE, then UTF-16 low byte first
  kUtf16Be,       // FE FF, then UTF-16 high byte first
  kWindows1252,   // no mark and not UTF-8: one byte a character (Latin-1 and its superset)
  kUtf16LeNoMark, // no mark, UTF-16 low byte first, as some Windows tools write it
  kUtf16BeNoMark, // no mark, UTF-16 high byte first
};

enum class LineEnd { kCrLf, kLf, kCr };

// How a text file lays out its characters: what writing it back keeps.
struct TextForm {
  TextEncoding encoding = TextEncoding::kUtf8;
  LineEnd line_end = LineEnd::kCrLf; // a new document's, and a file's without any
  bool operator==(const TextForm&) const = default;
};

// The first character of the text that `encoding` cannot hold (only windows-1252 lacks
// any); nothing when it holds them all.
std::optional<char32_t> FirstCharacterOutside(std::u32string_view text, TextEncoding encoding);

// The text in `encoding`, with its mark first where it has one. Text that windows-1252 cannot hold whole
// is written as UTF-8, so that no character is lost (FirstCharacterOutside tells first).
String EncodeText(std::u32string_view text, TextEncoding encoding);

} // namespace quibo
