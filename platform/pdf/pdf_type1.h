// A Type 1 font file as a PDF embeds it: the clear-text part and the encrypted part
// (the zeros and cleartomark after it are left out; readers do not need them), read
// from the binary (.pfb) or the hexadecimal (.pfa) form.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/text.h"

namespace quibo::pdf {

// The cipher of Type 1 fonts: the program after eexec is encrypted under kEexecKey, each
// glyph's charstring inside it under kCharStringKey.
constexpr std::uint16_t kEexecKey = 55665;
constexpr std::uint16_t kCharStringKey = 4330;
String Type1Decrypt(std::string_view in, std::uint16_t key);
String Type1Encrypt(std::string_view in, std::uint16_t key);

struct Type1Program {
  String clear;     // up to and including "eexec" and the end of its line
  String encrypted; // binary
};

// False when data is no Type 1 font file (or a damaged one).
bool ReadType1(std::string_view data, Type1Program& out);

// The program with only the glyphs named (with .notdef and the parts of accented
// glyphs); false, out untouched, when its glyphs cannot be told apart.
bool SubsetType1(const Type1Program& font, const std::vector<String>& glyphs, Type1Program& out);

} // namespace quibo::pdf
