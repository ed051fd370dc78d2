// Stand-in for the QTF parser's entry until the parser itself is part of the build:
// every text parses to a document of one empty paragraph.
#include "richtext/model/richtext.h"

namespace quibo {

RichText ParseQTF(std::string_view qtf, int accesskey, void* context)
{
  RichText doc;
  doc.Normalize();
  return doc;
}

} // namespace quibo
