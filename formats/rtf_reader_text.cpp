// Text and the paragraph it goes to: runs of text in the format in force, East Asian
// characters in their language, and the parts of a long paragraph packed as it is read.
#include <algorithm>
#include <utility>

#include "formats/rtf_reader_state.h"

namespace quibo {

namespace {

// A character of an East Asian script (CJK symbols, kana, ideographs, Hangul, full-width
// forms), which takes the East Asian language.
bool IsEastAsian(char32_t c) {
  return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Blanks and ASCII punctuation belong to the script of the text before them.
bool IsNeutral(char32_t c) {
  return c < 0x80 && !(c >= '0' && c <= '9') && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z');
}

} // namespace

void RtfReader::PutSpecialChar(char32_t c) {
  std::u32string s;
  AppendRtfChar(s, c);
  AppendText(std::move(s));
}

void RtfReader::AppendText(std::u32string text, bool continues) {
  if (text.empty() || state_.destination)
    return;
  if (state_.hidden) {
    left_out_.hidden_chars +=
        int(std::count_if(text.begin(), text.end(), [](char32_t c) { return c > ' '; }));
    return;
  }
  if (sink_) {
    if (sink_->size() < (in_footnote_ ? kMaxFootnote : kMaxListText))
      sink_->append(text);
    pntext_format_ = state_.charformat;
    return;
  }
  RichPara::CharFormat format = state_.charformat;
  if (!field_link_.empty())
    format.link = field_link_;
  if (!state_.langfe || state_.langfe == format.language) {
    AppendRun(std::move(text), format);
    return;
  }
  // East Asian characters take the East Asian language.
  RichPara::CharFormat east_format = format;
  east_format.language = state_.langfe;
  size_t begin = 0;
  bool east = continues && east_run_;
  for (size_t i = 0; i < text.size(); i++) {
    bool e = IsEastAsian(text[i]) || (east && IsNeutral(text[i]));
    if (e != east) {
      if (i > begin)
        AppendRun(text.substr(begin, i - begin), east ? east_format : format);
      begin = i;
      east = e;
    }
  }
  east_run_ = east;
  AppendRun(text.substr(begin), east ? east_format : format);
}

void RtfReader::AppendRun(std::u32string&& text, const RichPara::CharFormat& format) {
  unpacked_chars_ += text.size();
  // Runs of one format join into one part.
  RichPara::Part* last = para_.part.GetCount() ? &para_.part.Top() : nullptr;
  if (last && last->IsText() && last->format == format)
    last->text.append(text);
  else
    para_.AppendText(std::move(text), format);
  if (unpacked_chars_ >= unpacked_limit_ && packing_held_ == 0)
    PackParaParts();
}

void RtfReader::PackParaParts() {
  // Packed against the style the paragraph has now; should it end in another, the model
  // unpacks them again.
  para_packed_.Append(para_.part,
                      GetStyle(document_.GetStyles(), state_.paraformat.style).format.GetCharFormat());
  para_.part.Clear();
  unpacked_chars_ = 0;
}

} // namespace quibo
