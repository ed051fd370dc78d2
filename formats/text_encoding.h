// The encodings and line ends of plain-text files: the byte-order mark at the start of a
// file tells UTF-8 and UTF-16 apart, UTF-16 without one is known by its NUL bytes, 8-bit
// text that is not UTF-8 is windows-1252, and a file is written back in the encoding and
// with the line ends it was read with.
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

struct DecodedText {
  // The text without its mark as UTF-8, every line end made LF: UTF-16 and windows-1252
  // converted; other bytes as they were, NULs left out.
  String text;
  // The encoding, and the line end the text uses most (CR LF, LF or a CR alone; a tie goes
  // to the first of these).
  TextForm form;
  // False when bytes that no encoding explains were left out or replaced (NUL bytes
  // without a mark that are not UTF-16's, so not text at all; a half UTF-16 unit; a lone
  // surrogate): writing the text back would not give the file's content.
  bool faithful = true;
};

DecodedText DecodeText(std::string_view bytes);

// The first character of the text that `encoding` cannot hold (only windows-1252 lacks
// any); nothing when it holds them all.
std::optional<char32_t> FirstCharacterOutside(std::u32string_view text, TextEncoding encoding);

// The text in `encoding`, with its mark first where it has one. Text that windows-1252 cannot hold whole
// is written as UTF-8, so that no character is lost (FirstCharacterOutside tells first).
String EncodeText(std::u32string_view text, TextEncoding encoding);

} // namespace quibo
