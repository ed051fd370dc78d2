// Helpers of the QTF tests: looking into parsed documents and comparing documents.
#pragma once

#include "formats/qtf_parser.h"
#include "formats/qtf_writer.h"
#include "richtext/model/richtext.h"

#include <string>

namespace quibo::qtftest {

// Plain text of paragraph part i of a text (tables give "<table>").
std::string ParaText(const RichTxt& txt, const RichStyles& styles, int i);
// The document as one line: paragraphs' texts joined by "|", tables as "{...}" with
// cells joined by "/" and rows by "//".
std::string Outline(const RichTxt& txt, const RichStyles& styles);
// The text of the last paragraph of the document (where the parser puts its error).
std::string LastParaText(const RichText& doc);
// Why two documents differ, or empty when they are equal in everything QTF carries.
std::string Diff(const RichText& a, const RichText& b);

} // namespace quibo::qtftest
