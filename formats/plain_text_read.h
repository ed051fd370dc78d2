// Plain-text files read into documents, all in one place: the encoding is found (the
// byte-order mark, else UTF-16 as its NUL bytes show it, else UTF-8, else windows-1252),
// the bytes are decoded a line at a time straight into the document (PlainTextBuilder of
// richtext/model/plain_text_build.h: a paragraph a line, a form feed a page break), and
// what the document could not keep of the file is named.
#pragma once

#include "formats/text_encoding.h"
#include "platform/core/text.h"
#include "richtext/model/richtext.h"

#include <string_view>

namespace quibo {

struct PlainTextFile {
  RichText doc;
  // The encoding, and the line end the text uses most (CR LF, LF or a CR alone; a tie goes
  // to the first of these).
  TextForm form;
  // What the document does not hold of the file, as a list for a note ("2 control
  // characters (ESC)"): control characters but TAB, the line ends and the form feed, bytes
  // that a UTF-8 file's mark promised and that are not UTF-8 (read as windows-1252),
  // damaged UTF-16. Empty when the document, written in `form`, reads back the same.
  String left_out;
};

PlainTextFile ReadPlainText(std::string_view bytes);

} // namespace quibo
