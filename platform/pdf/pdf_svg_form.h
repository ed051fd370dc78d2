// An SVG picture as vectors in our PDF: librsvg paints it onto cairo's PDF surface, the
// size of its own box, and the one page cairo writes is taken apart here into a form
// XObject (its content stream, resources and transparency group) and the objects these
// name (fonts, images, soft masks, patterns), to be written into our document once and
// drawn like a picture: the form maps its box onto the unit square, as an image does.
// Internal to platform/pdf.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/text.h"
#include "platform/pdf/pdf_writer.h"

namespace quibo::pdf {

struct Form {
  // One object to write: its text cut at the references it makes, which are indexes
  // into `objects` (text[i] precedes the reference refs[i]; one more text than refs),
  // and for a stream its bytes as they are (still filtered) after that text, which then
  // holds the dictionary's entries besides /Length.
  struct Object {
    std::vector<String> text;
    std::vector<int> refs;
    bool stream = false;
    String data;
  };
  std::vector<Object> objects; // objects[0] is the form
  // Bytes held until written.
  std::size_t Bytes() const;
};

// The SVG painted as cairo's PDF and taken apart into form; false (form untouched) when
// it does not render or cairo's file is not as expected.
bool MakeSvgForm(std::string_view svg, Form& form);
// The two steps: the SVG as a one-page PDF of cairo's (empty when it does not render),
// and such a file taken apart (false where it is not as cairo writes it).
String SvgAsCairoPdf(std::string_view svg);
bool FormOfCairoPdf(std::string_view file, Form& form);
// Writes the objects of the form; the id of the form XObject.
int WriteForm(Writer& w, const Form& form);

} // namespace quibo::pdf
