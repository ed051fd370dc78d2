/*
 * Standard-alphabet Base64: encoding packs three bytes into four characters with '=' padding, and
 * decoding accumulates six bits a character and emits a byte whenever eight are held.
 */
#include "platform/core/base64.h"

namespace quibo {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

int Base64Sextet(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

String Base64Encode(std::string_view data) {
  String r;
  // Output is exactly four characters per started group of three: 4 bytes give (4 + 2) / 3 * 4 =
  // 8.
  r.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  auto b = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(data[k])); };
  for (; i + 3 <= data.size(); i += 3) {
    unsigned v = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
    r += kAlphabet[v >> 18];
    r += kAlphabet[(v >> 12) & 63];
    r += kAlphabet[(v >> 6) & 63];
    r += kAlphabet[v & 63];
  }
  // One leftover byte gives two characters and "==", two leftover bytes give three characters and
  // "=".
  if (size_t left = data.size() - i) {
    unsigned v = b(i) << 16;
    if (left == 2)
      v |= b(i + 1) << 8;
    r += kAlphabet[v >> 18];
    r += kAlphabet[(v >> 12) & 63];
    r += left == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    r += '=';
  }
  return r;
}

String Base64Decode(std::string_view text, Base64Foreign foreign) {
  String r;
  r.reserve(text.size() / 4 * 3);
  unsigned acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=')
      break;
    int s = Base64Sextet(c);
    if (s < 0) {
      if (foreign == Base64Foreign::kStop && static_cast<unsigned char>(c) > ' ')
        break;
      continue;
    }
    acc = (acc << 6) | static_cast<unsigned>(s);
    bits += 6;
    // bits stays below 8 after each emit, so a trailing lone character (6 bits) yields nothing and
    // two characters (12 bits) yield one byte.
    if (bits >= 8) {
      bits -= 8;
      r += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return r;
}

} // namespace quibo
