#include "richtext/model/plain_text_build.h"

#include <algorithm>
#include <numeric>

namespace quibo {

namespace {

// A code point that a text part keeps as it is: TAB and everything from U+0020 on that is a
// Unicode scalar value.
bool IsKept(char32_t c) { return (c >= 0x20 || c == U'\t') && (c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF)); }

} // namespace

PlainTextBuilder::PlainTextBuilder(const RichPara::Format& format)
    : format_(format), style_(doc_.GetStyle(format.style).format) {
  para_.format = format;
}

void PlainTextBuilder::Append(std::u32string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i];
    if (after_cr_) {
      after_cr_ = false;
      if (c == U'\n') {
        crlf_++;
        i++;
        continue;
      }
      cr_++;
    }
    if (c >= 0x20 || c == U'\t') {
      // Room for the rest of the line at once: a long line grown by doubling would hold up
      // to twice its text.
      if (line_.empty())
        line_.reserve(std::min(text.find_first_of(U"\n\r\f", i), text.size()) - i);
      std::size_t end = i;
      while (end < text.size() && IsKept(text[end]))
        end++;
      line_.append(text.substr(i, end - i));
      i = end;
      if (i < text.size() && text[i] >= 0x20) {
        line_ += kReplacementChar;
        replaced_++;
        i++;
      }
      continue;
    }
    i++;
    switch (c) {
      case U'\n':
        lf_++;
        EndParagraph(false);
        break;
      case U'\r':
        after_cr_ = true;
        EndParagraph(false);
        break;
      case U'\f': EndParagraph(true); break;
      default: left_out_[c]++; break;
    }
  }
}

void PlainTextBuilder::EndParagraph(bool page_break_after) {
  para_.part.Clear();
  if (!line_.empty())
    para_.AppendText(std::move(line_), format_);
  line_.clear();
  doc_.SetPara(doc_.GetPartCount(), para_, style_);
  // Only a form feed starts a new page; the first paragraph keeps the format's own.
  para_.format.newpage = page_break_after;
}

RichText PlainTextBuilder::Finish() {
  if (after_cr_) {
    after_cr_ = false;
    cr_++;
  }
  EndParagraph(false);
  doc_.ResetCaches();
  return std::move(doc_);
}

int64 PlainTextBuilder::LeftOutControlCount() const {
  return std::accumulate(left_out_.begin(), left_out_.end(), int64(0));
}

RichText RichTextFromPlainText(std::u32string_view text, const RichPara::Format& format) {
  PlainTextBuilder builder(format);
  builder.Append(text);
  return builder.Finish();
}

} // namespace quibo
