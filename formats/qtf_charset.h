// Charsets as QTF names them: "{_}" is UTF-8, the digits "0" to "8" stand for 15 to
// 23, an upper-case letter for its byte value minus 47, and any other text is a
// registered charset name.
#pragma once

#include "platform/core/text.h"

namespace quibo {

// The charset a "{...}" code selects, or -1 when it names none.
int QtfCharsetFromCode(const String& code);
// The code the writer puts between "{" and "}" for a charset.
String QtfCharsetCode(byte charset);
// One byte of text in a single-byte charset.
char32_t QtfCharsetToUnicode(byte charset, byte b);
// The byte of c in a single-byte charset, or -1 when the charset has none.
int QtfUnicodeToCharset(byte charset, char32_t c);
// The charset text starts in: the platform's default (UTF-8 in this system).
int QtfDefaultCharset();

} // namespace quibo
