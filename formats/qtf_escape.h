// Plain text made safe to stand in QTF.
//
// Both escapers put the escape character before every ASCII punctuation byte, keep
// letters, digits, the blank and well-formed UTF-8, and turn a newline into "&" (a
// paragraph end). Bytes that are not well-formed UTF-8 (a Latin-1 file name, say) are
// read as windows-1252 (platform/core/charset.h; U+FFFD for its five bytes without a
// character) and written as "@$XXXX;", so the text never makes the parser stop; other
// control bytes are dropped, since text parts hold none.
#pragma once

#include "platform/core/text.h"

namespace quibo {

// Plain text to QTF text; TAB characters are dropped.
String EscapeQtf(const char* s);
// The same, with TAB written as the QTF tab "-|".
String EscapeQtfWithTabs(const char* s);
// For texts that QTF reads up to a delimiter (links, labels, style names, field ids,
// numbering texts): every punctuation byte escaped, every other byte as it stands, so
// the parser gives back exactly the bytes that went in.
String EscapeQtfDelimited(std::string_view s);

} // namespace quibo
