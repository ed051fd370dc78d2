/*
 * Reads and writes the stored data of embedded objects in QTF. Both readers advance the caller's
 * pointer past what they consume, so parsing resumes right after the data. QtfTextData writes the
 * form that QtfReadTextData reads back, apart from its dropping of bytes below 32.
 */
#include "formats/qtf_object_data.h"

#include "formats/qtf_tables.h"
#include "platform/core/base64.h"

namespace quibo {

String QtfBase64Encode(std::string_view data) { return Base64Encode(data); }

String QtfBase64Decode(std::string_view text) { return Base64Decode(text, Base64Foreign::kStop); }

String QtfReadTextData(const char*& term) {
  String out;
  for (;;) {
    char c = *term;
    if (c == 0)
      break;
    term++;
    if (c == kQtfEscape) {
      // A single escape character closes the data; a doubled one falls through and appends one
      // escape character.
      if (*term != kQtfEscape)
        break;
      term++;
    }
    if (byte(c) >= 32)
      out += c;
  }
  return out;
}

String QtfRead7BitData(const char*& term) {
  String out;
  auto skip_controls = [&] {
    while (*term > 0 && *term < 32)
      term++;
  };
  for (;;) {
    skip_controls();
    byte head = byte(*term);
    if (head < 0x80)
      break;
    term++;
    // Bit i of the head byte becomes the top bit of the i-th data byte: with head 0x81, data 0xC1
    // gives 0xC1.
    for (int i = 0; i < 7; i++) {
      skip_controls();
      byte c = byte(*term);
      // A byte below 0x80 ends the group early, and the outer loop then ends the data too.
      if (c < 0x80)
        break;
      term++;
      out += char((c & 0x7F) | (((head >> i) & 1) << 7));
    }
  }
  return out;
}

String QtfTextData(std::string_view data) {
  String out;
  out.reserve(data.size() + 2);
  out += kQtfEscape;
  for (char c : data) {
    if (c == kQtfEscape)
      out += kQtfEscape;
    out += c;
  }
  out += kQtfEscape;
  return out;
}

} // namespace quibo
