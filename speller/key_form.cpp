/*
 * Builds the key form of a word, one byte per code point: ASCII letters upper-cased, code points
 * in two Latin ranges looked up in the tables below, and anything else a blank. SpellKeyForm maps
 * each code point through SpellKeyChar. SpellKeyFormUtf8 decodes UTF-8 first.
 */
#include "speller/key_form.h"

namespace quibo {

namespace {

// Base letters of Latin-1 Supplement, Latin Extended-A and -B (U+00C0 to U+024F), one
// character per code point, ' ' where there is none (ß, æ, ø, ł, ×, ...).
constexpr char32_t kLatinFirst = 0xC0;
constexpr std::string_view kLatinBases =
    "AAAAAA CEEEEIIII NOOOOO  UUUUY  AAAAAA CEEEEIIII NOOOOO  UUUUY Y"
    "AAAAAACCCCCCCCDD  EEEEEEEEEEGGGGGGGGHH  IIIIIIIII   JJKK LLLLLL "
    "   NNNNNN   OOOOOO  RRRRRRSSSSSSSSTTTT  UUUUUUUUUUUUWWYYYZZZZZZ "
    "                                OO             UU               "
    "             AAIIOOUUUUUUUUUU AAAA    GGKKOOOO  J   GG  NNAA    "
    "AAAAEEEEIIIIOOOORRRRUUUUSSTT  HH      AAEEOOOOOOOOYY            "
    "                ";

// Latin Extended Additional (U+1E00 to U+1EFF).
constexpr char32_t kLatinAdditionalFirst = 0x1E00;
constexpr std::string_view kLatinAdditionalBases =
    "AABBBBBBCCDDDDDDDDDDEEEEEEEEEEFFGGHHHHHHHHHHIIIIKKKKKKLLLLLLLLMM"
    "MMMMNNNNNNNNOOOOOOOOPPPPRRRRRRRRSSSSSSSSSSTTTTTTTTUUUUUUUUUUVVVV"
    "WWWWWWWWWWXXXXYYZZZZZZHTWY      AAAAAAAAAAAAAAAAAAAAAAAAEEEEEEEE"
    "EEEEEEEEIIIIOOOOOOOOOOOOOOOOOOOOOOOOUUUUUUUUUUUUUUYYYYYYYY      ";

// Each table's length must equal its range, so the bound checks in SpellKeyChar stop exactly at
// the range's end; the first range holds 0x250 - 0xC0 = 400 entries.
static_assert(kLatinBases.size() == 0x250 - kLatinFirst);
static_assert(kLatinAdditionalBases.size() == 0x100);

} // namespace

char SpellKeyChar(char32_t c) {
  if (c >= 'a' && c <= 'z')
    return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z')
    return static_cast<char>(c);
  // The lower bound is tested first, so the unsigned subtraction cannot wrap for code points below
  // the range.
  if (c >= kLatinFirst && c - kLatinFirst < kLatinBases.size())
    return kLatinBases[c - kLatinFirst];
  if (c >= kLatinAdditionalFirst && c - kLatinAdditionalFirst < kLatinAdditionalBases.size())
    return kLatinAdditionalBases[c - kLatinAdditionalFirst];
  // Digits, punctuation and code points outside both ranges all become a blank, so they compare
  // equal to one another in a key.
  return ' ';
}

String SpellKeyForm(std::u32string_view word) {
  String key;
  // The key always has one byte per code point, so its final size is known in advance.
  key.reserve(word.size());
  for (char32_t c : word)
    key += SpellKeyChar(c);
  return key;
}

String SpellKeyFormUtf8(std::string_view utf8_word) { return SpellKeyForm(FromUtf8(utf8_word)); }

} // namespace quibo
