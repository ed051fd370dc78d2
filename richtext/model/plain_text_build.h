// Plain text made a document: the one builder behind opened text files and pasted text,
// so that both keep and leave out the same characters.
#pragma once

#include "richtext/model/richtext.h"

#include <array>
#include <string_view>

namespace quibo {

// Builds a document from plain text that comes in pieces, a paragraph a line: LF, CR LF
// and a CR alone each end a paragraph, a form feed ends one and starts the next on a new
// page (the page break of plain text), a TAB stays, and the other control characters
// (NUL among them) are left out and counted. Every other code point is kept as it is;
// one that is no Unicode scalar value (a surrogate, a value above U+10FFFF) becomes U+FFFD
// and is counted too.
class PlainTextBuilder {
 public:
  // Every paragraph takes `format`.
  explicit PlainTextBuilder(const RichPara::Format& format = RichPara::Format());

  void Append(std::u32string_view text);
  // Room for `n` more characters of the line being built: a long line that comes in pieces
  // then grows once, never to twice its text.
  void ReserveLine(std::size_t n) { line_.reserve(line_.size() + n); }
  // The document, one paragraph at least (the one the text ended in, empty or not). The
  // counts stay; the builder takes no more text.
  RichText Finish();

  // How often each control character below U+0020 was left out (TAB, LF, CR and the form
  // feed never are).
  const std::array<int64, 32>& LeftOutControls() const { return left_out_; }
  int64 LeftOutControlCount() const;
  // How many code points that are no Unicode scalar value became U+FFFD.
  int64 Replaced() const { return replaced_; }
  // The line ends met, by kind.
  int64 CrLfCount() const { return crlf_; }
  int64 LfCount() const { return lf_; }
  int64 CrCount() const { return cr_; }

 private:
  void EndParagraph(bool page_break_after);

  RichText doc_;
  RichPara::Format format_;
  RichPara::Format style_;
  RichPara para_;
  WString line_;
  bool after_cr_ = false; // the last character was a CR, which an LF would pair with
  std::array<int64, 32> left_out_{};
  int64 replaced_ = 0;
  int64 crlf_ = 0, lf_ = 0, cr_ = 0;
};

// The document of a whole text (PlainTextBuilder), every paragraph in `format`.
RichText RichTextFromPlainText(std::u32string_view text, const RichPara::Format& format = RichPara::Format());

} // namespace quibo
