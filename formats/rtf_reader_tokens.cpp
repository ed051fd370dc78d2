#include "formats/rtf_reader_tokens.h"

#include "platform/core/text_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace quibo {

namespace {

bool IsAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsHigh(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Longest run of letters kept as a keyword; real control words are far shorter, and a
// longer run is still consumed whole.
constexpr size_t kMaxWord = 32;

} // namespace

void AppendRtfChar(std::u32string& run, char32_t c) {
  // The common case: a character of the basic plane after anything but a high surrogate.
  if (c >= 0x20 && c < 0xD800 && (c < 0xEE00 || c > 0xEE1F) && (run.empty() || !IsHigh(run.back()))) {
    run.push_back(c);
    return;
  }
  if (c < 0x20 && c != '\t')
    return;
  if (c >= 0xEE00 && c <= 0xEE1F && c != 0xEE09)
    return;
  if (c > 0x10FFFF)
    c = 0xFFFD;
  bool after_high = !run.empty() && IsHigh(run.back());
  if (IsLow(c)) {
    if (after_high) {
      run.back() = (((run.back() & 0x3FF) << 10) | (c & 0x3FF)) + 0x10000;
      return;
    }
    c = 0xFFFD;
  } else if (after_high)
    run.back() = 0xFFFD;
  run.push_back(c);
}

void FinishRtfRun(std::u32string& run) {
  if (!run.empty() && IsHigh(run.back()))
    run.back() = 0xFFFD;
}

void RtfTokenizer::FlushPending() {
  if (lead_ >= 0 || utf8_left_ > 0) {
    lead_ = -1;
    utf8_left_ = 0;
    AppendRtfChar(text_, 0xFFFD);
  }
}

void RtfTokenizer::AddChar(char32_t c) {
  FlushPending();
  AppendRtfChar(text_, c);
}

void RtfTokenizer::AddByte(unsigned char c) {
  const RtfCodePage* cp = state_->codepage ? state_->codepage : RtfCodePage::Default();
  if (cp && cp->IsUtf8()) {
    AddUtf8Byte(c);
    return;
  }
  if (lead_ >= 0) {
    unsigned char lead = (unsigned char)lead_;
    lead_ = -1;
    char32_t ch = cp ? cp->Pair(lead, c) : 0xFFFD;
    AppendRtfChar(text_, ch);
    // A byte that no code page takes as a trail is a character of its own.
    if (ch == 0xFFFD && c < kFirstTrailByte)
      AppendRtfChar(text_, c);
    return;
  }
  if (c < 0x80) {
    if (keep_controls_ && c < 0x20)
      text_.push_back(c);
    else
      AppendRtfChar(text_, cp && cp->MapsAscii() ? cp->Byte(c) : c);
    return;
  }
  if (!cp) {
    AppendRtfChar(text_, 0xFFFD);
    return;
  }
  if (cp->IsLead(c)) {
    lead_ = c;
    return;
  }
  AppendRtfChar(text_, cp->Byte(c));
}

void RtfTokenizer::AddUtf8Byte(unsigned char c) {
  if (utf8_left_ > 0) {
    if ((c & 0xC0) == 0x80) {
      utf8_char_ = (utf8_char_ << 6) | (c & 0x3F);
      if (--utf8_left_ == 0) {
        // Over-long forms and surrogates are no characters.
        bool bad = utf8_char_ < utf8_least_ || (utf8_char_ >= 0xD800 && utf8_char_ <= 0xDFFF);
        AppendRtfChar(text_, bad ? 0xFFFD : utf8_char_);
      }
      return;
    }
    // A sequence cut short: the byte that cut it starts afresh.
    utf8_left_ = 0;
    AppendRtfChar(text_, 0xFFFD);
  }
  if (c < 0x80)
    AppendRtfChar(text_, c);
  else if (c >= 0xC2 && c <= 0xDF)
    StartUtf8(c & 0x1F, 1, 0x80);
  else if (c >= 0xE0 && c <= 0xEF)
    StartUtf8(c & 0x0F, 2, 0x800);
  else if (c >= 0xF0 && c <= 0xF4)
    StartUtf8(c & 0x07, 3, 0x10000);
  else
    AppendRtfChar(text_, 0xFFFD);
}

void RtfTokenizer::StartUtf8(char32_t bits, int left, char32_t least) {
  utf8_char_ = bits;
  utf8_left_ = left;
  utf8_least_ = least;
}

bool RtfTokenizer::ReadControlWord(bool skipped) {
  const char* q = p_ + 1;
  const char* start = q;
  while (q < end_ && IsAlpha((unsigned char)*q))
    q++;
  std::string_view letters(start, (size_t)(q - start));
  int param = kNoParam;
  if (q < end_ &&
      (IsDigit((unsigned char)*q) || (*q == '-' && q + 1 < end_ && IsDigit((unsigned char)q[1])))) {
    bool negative = *q == '-';
    if (negative)
      q++;
    std::int64_t v = 0;
    while (q < end_ && IsDigit((unsigned char)*q)) {
      if (v <= INT32_MAX)
        v = v * 10 + (*q - '0');
      q++;
    }
    if (negative)
      v = -v;
    param = (int)std::clamp<std::int64_t>(v, INT32_MIN + 1, INT32_MAX);
  }
  if (q < end_ && *q == ' ')
    q++;
  p_ = q;
  if (letters == "u") {
    starred_ = false;
    if (param == kNoParam)
      return false;
    char32_t c = param < -32768 || param > 65535 ? 0xFFFD : (char32_t)(param < 0 ? param + 65536 : param);
    if (!skipped)
      AddChar(c);
    skip_ = state_->uc;
    return false;
  }
  if (letters == "uc") {
    starred_ = false;
    state_->uc = param == kNoParam ? 1 : std::clamp(param, 0, 65535);
    return false;
  }
  word_.assign(letters.substr(0, std::min(letters.size(), kMaxWord)));
  keyword_ = FindRtfKeyword(letters);
  param_ = param;
  if (keyword_ == RTF_KW_bin) {
    size_t n = param == kNoParam || param < 0 ? 0 : (size_t)param;
    n = std::min(n, (size_t)(end_ - p_));
    binary_ = std::string_view(p_, n);
    p_ += n;
  }
  return true;
}

void RtfTokenizer::ReadHexData(std::string& data, int& pending) {
  if (pending_ || (state_->codepage && state_->codepage->MapsAscii()))
    return;
  // Text read next is no longer the run a token left off.
  cut_ = false;
  // What a byte is to the data: a digit's value, kOther (passed over) or kStop.
  constexpr signed char kOther = -1, kStop = -2;
  static constexpr auto kByte = [] {
    std::array<signed char, 256> t{};
    for (int c = 0; c < 256; c++)
      t[c] = c >= 0x80 || c == '\\' || c == '{' || c == '}' ? kStop
             : HexDigitValue(c) >= 0                        ? (signed char)HexDigitValue(c)
                                                            : kOther;
    return t;
  }();
  const char* stop = p_;
  while (stop < end_ && kByte[(unsigned char)*stop] != kStop)
    stop++;
  data.reserve(data.size() + size_t(stop - p_) / 2 + 1);
  for (; p_ < stop; p_++) {
    const int v = kByte[(unsigned char)*p_];
    if (v >= 0)
      AppendHexDigit(v, data, pending);
  }
}

RtfToken RtfTokenizer::Read() {
  text_.clear();
  continues_ = std::exchange(cut_, false);
  if (pending_) {
    pending_ = false;
    return token_ = TOKEN_KEYWORD;
  }
  word_.clear();
  keyword_ = RTF_KW_NONE;
  param_ = kNoParam;
  starred_ = false;
  binary_ = std::string_view();
  skip_ = 0;
  lead_ = -1;
  utf8_left_ = 0;
  // A keyword ends the run it follows: the run goes out first and the keyword next time.
  auto keyword_due = [&] {
    FlushPending();
    if (text_.empty())
      return token_ = TOKEN_KEYWORD;
    pending_ = true;
    FinishRtfRun(text_);
    return token_ = TOKEN_TEXT;
  };
  while (p_ < end_) {
    // A long run ends where the next token can go on with it as if it had not.
    if (text_.size() >= max_run_ && skip_ == 0 && lead_ < 0 && utf8_left_ == 0 && !IsHigh(text_.back())) {
      cut_ = true;
      return token_ = TOKEN_TEXT;
    }
    unsigned char c = (unsigned char)*p_;
    if (c == '{' || c == '}') {
      FlushPending();
      if (!text_.empty()) {
        FinishRtfRun(text_);
        return token_ = TOKEN_TEXT;
      }
      p_++;
      return token_ = c == '{' ? TOKEN_OPEN : TOKEN_CLOSE;
    }
    // Line breaks and other control bytes are no characters: they are neither text nor
    // part of the "\uc" fallback. The tab byte is a tab.
    if (c < 0x20 && c != '\t') {
      p_++;
      continue;
    }
    if (skip_ == 0 && lead_ < 0 && utf8_left_ == 0 && c >= 0x20 && c < 0x80 && c != '\\' &&
        !(state_->codepage && state_->codepage->MapsAscii())) {
      // A run of plain ASCII text goes in at once.
      const char* q = p_;
      const size_t room = text_.size() < max_run_ ? max_run_ - text_.size() : 1;
      const char* stop = size_t(end_ - p_) > room ? p_ + room : end_;
      while (q < stop && (unsigned char)*q >= 0x20 && (unsigned char)*q < 0x80 && *q != '\\' && *q != '{' &&
             *q != '}')
        q++;
      if (!text_.empty() && IsHigh(text_.back()))
        text_.back() = 0xFFFD;
      // Widened in place: appending the byte range would build a temporary copy of it.
      const size_t n = text_.size();
      text_.resize(n + size_t(q - p_));
      std::copy(p_, q, text_.begin() + std::ptrdiff_t(n));
      p_ = q;
      continue;
    }
    bool skipped = skip_ > 0;
    if (skipped)
      skip_--;
    if (c != '\\') {
      p_++;
      if (!skipped)
        AddByte(c);
      continue;
    }
    if (p_ + 1 >= end_) {
      p_++;
      continue;
    }
    unsigned char d = (unsigned char)p_[1];
    if (IsAlpha(d)) {
      if (ReadControlWord(skipped))
        return keyword_due();
      continue;
    }
    switch (d) {
      case '\'': {
        p_ += 2;
        int v = p_ < end_ ? HexDigitValue((unsigned char)*p_) : -1;
        if (v >= 0) {
          p_++;
          int w = p_ < end_ ? HexDigitValue((unsigned char)*p_) : -1;
          if (w >= 0) {
            v = v * 16 + w;
            p_++;
          } else if (p_ < end_ && (unsigned char)*p_ > 0x20 && *p_ != '\\' && *p_ != '{' && *p_ != '}') {
            // A damaged second digit ("\'3?") still belongs to the escape, which is one
            // character of a "\uc" fallback.
            p_++;
          }
          if (!skipped)
            AddByte((unsigned char)v);
        }
        continue;
      }
      case '\\':
      case '{':
      case '}':
        p_ += 2;
        if (!skipped)
          AddByte(d);
        continue;
      case '~':
        p_ += 2;
        if (!skipped)
          AddChar(0xA0);
        continue;
      case '-':
      case ':':
      case '_':
      case '|':
        p_ += 2;
        word_.assign(1, (char)d);
        keyword_ = d == '-'   ? RTF_KW_HYPHEN
                   : d == ':' ? RTF_KW_COLON
                   : d == '_' ? RTF_KW_UNDERSCORE
                              : RTF_KW_BAR;
        return keyword_due();
      case '*':
        if (p_ + 3 < end_ && p_[2] == '\\' && IsAlpha((unsigned char)p_[3])) {
          p_ += 2;
          starred_ = true;
          if (ReadControlWord(skipped))
            return keyword_due();
          continue;
        }
        p_++;
        continue;
      case '\r':
      case '\n':
        // A backslash before a line end is a paragraph mark: writers such as TextEdit end
        // every paragraph that way.
        p_ += 2;
        if (d == '\r' && p_ < end_ && *p_ == '\n')
          p_++;
        word_ = "par";
        keyword_ = RTF_KW_par;
        return keyword_due();
      default: p_++; continue;
    }
  }
  FlushPending();
  if (!text_.empty()) {
    FinishRtfRun(text_);
    return token_ = TOKEN_TEXT;
  }
  return token_ = TOKEN_END;
}

} // namespace quibo
