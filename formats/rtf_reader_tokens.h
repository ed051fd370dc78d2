// The RTF tokenizer: splits RTF bytes into text runs, control words, group openings and
// closings. It decodes 8-bit text and "\'hh" escapes in the current code page, Unicode
// escapes ("\uN" with the "\ucN" fallback skipping, surrogate pairs), takes the raw bytes
// of "\binN", and keeps every character that no text part may hold out of the runs.
// A backslash before a line end reads as "\par". A long run of text goes out in
// pieces of at most about kMaxRunChars characters, so that no token holds a long
// paragraph whole. It never reads past the end of its input and never allocates more
// than the input's size.
#pragma once

#include "formats/rtf_reader_charset.h"
#include "formats/rtf_reader_keywords.h"

#include <string>
#include <string_view>

namespace quibo {

enum RtfToken {
  TOKEN_END = 0,
  TOKEN_TEXT = 1,
  TOKEN_KEYWORD = 2,
  TOKEN_OPEN = 3,
  TOKEN_CLOSE = 4,
};

// The part of a group's state the tokenizer reads: the "\uc" fallback count and the code
// page of 8-bit text. The reader points the tokenizer at the state in force.
struct RtfTextState {
  int uc = 1;
  const RtfCodePage* codepage = nullptr;
};

// Appends a character to a text run unless no text part may hold it: controls below 32
// other than the tab (and their packed-storage stand-ins U+EE00..U+EE1F) are dropped;
// values that are no Unicode scalar become U+FFFD; a low surrogate that follows a high
// one in the run joins it into one code point. Every source of text goes through here.
void AppendRtfChar(std::u32string& run, char32_t c);
// Replaces a high surrogate left at the end of a run by U+FFFD.
void FinishRtfRun(std::u32string& run);

// One hexadecimal digit v (0-15) of picture data: the second of a pair makes a byte of
// data with the first, which waits in pending (-1 when none).
inline void AppendHexDigit(int v, std::string& data, int& pending) {
  if (pending < 0) {
    pending = v;
  } else {
    data.push_back(char(pending * 16 + v));
    pending = -1;
  }
}

class RtfTokenizer {
 public:
  explicit RtfTokenizer(std::string_view input) : p_(input.data()), end_(input.data() + input.size()) {}

  void SetTextState(RtfTextState* state) { state_ = state; }

  // Reads the next token.
  RtfToken Read();

  RtfToken Token() const { return token_; }
  // Characters of the last TOKEN_TEXT.
  const std::u32string& Text() const { return text_; }
  // Whether the last TOKEN_TEXT goes on with the run of the one before it, which ended
  // only for its length: nothing stood between the two.
  bool ContinuesRun() const { return continues_; }
  // Hands the characters of the last TOKEN_TEXT over, leaving none: a long run is not copied.
  std::u32string TakeText() { return std::move(text_); }
  // The last keyword: its id, its letters, its parameter (INT_MIN when it had none) and
  // whether "\*" marked it.
  RtfKeyword Keyword() const { return keyword_; }
  const std::string& Word() const { return word_; }
  int Param() const { return param_; }
  bool HasParam() const { return param_ != kNoParam; }
  bool Starred() const { return starred_; }
  // The raw bytes that followed the last "\binN" (at most what the input still held).
  std::string_view Binary() const { return binary_; }

  // Picture data in hexadecimal, read straight from the input before the next token:
  // each pair of digits becomes a byte of data, a digit left over waits in pending (-1
  // when none) for the next. Takes what a text token would (ASCII text, line breaks and
  // other characters passed over, as the picture's reading of a text token drops them),
  // without widening it to characters; stops before a backslash, a brace or a byte
  // above ASCII, which the next Read takes on. Reads nothing while a keyword is due or
  // when the code page in force gives ASCII bytes other characters.
  void ReadHexData(std::string& data, int& pending);

  // Ends runs after `chars` characters instead of kMaxRunChars (at least 1): a short
  // input then goes the way of a long one.
  void SetMaxRun(size_t chars) { max_run_ = chars > 0 ? chars : 1; }

  // Hex escapes of control bytes stay in the text as those characters (the level numbers
  // of a list's level text); otherwise they are dropped.
  void KeepControlBytes(bool on) { keep_controls_ = on; }

  bool AtEnd() const { return p_ >= end_; }
  size_t Remaining() const { return (size_t)(end_ - p_); }

  static constexpr int kNoParam = -2147483647 - 1;
  // The characters after which a run of text ends in a token of its own (where no escape
  // or character is half read).
  static constexpr size_t kMaxRunChars = size_t(1) << 16;

 private:
  void AddByte(unsigned char c);
  void AddUtf8Byte(unsigned char c);
  void StartUtf8(char32_t bits, int left, char32_t least);
  void AddChar(char32_t c);
  // A lead byte or UTF-8 sequence that the input cut off becomes U+FFFD.
  void FlushPending();
  // p_ at the backslash before a letter; true when a keyword token is due.
  bool ReadControlWord(bool skipped);

  const char* p_;
  const char* end_;
  RtfTextState default_state_;
  RtfTextState* state_ = &default_state_;
  RtfToken token_ = TOKEN_END;
  std::u32string text_;
  std::string word_;
  RtfKeyword keyword_ = RTF_KW_NONE;
  int param_ = kNoParam;
  bool starred_ = false;
  bool pending_ = false;
  bool keep_controls_ = false;
  size_t max_run_ = kMaxRunChars;
  bool cut_ = false;       // the last token was a run ended for its length
  bool continues_ = false; // the last token continues the run of the one before
  int skip_ = 0;
  int lead_ = -1;     // a lead byte of a double-byte code page waiting for its trail byte
  int utf8_left_ = 0; // continuation bytes the UTF-8 sequence being read still needs
  char32_t utf8_char_ = 0;
  char32_t utf8_least_ = 0; // the smallest character its length may encode
  std::string_view binary_;
};

} // namespace quibo
