// Reading RTF: the document format that other word processors write. The reader takes text in
// the document's code pages and Unicode escapes, character and paragraph formatting (face
// names and languages included), widow control, tab stops, bullets, tables (nested ones
// included, with their header rows), the page size and margins (RTF's default Letter page,
// marked implied, when the file names none), the page header and footer with their distances
// (RTF's half inch where none is named; the first page's too), links, "SYMBOL" fields (other
// fields as their result text), the text of text boxes and PNG, JPEG, bitmap and metafile
// (WMF, EMF) pictures. It drops what it does not know and never fails: any bytes give a
// document, read as far as they can be; what it leaves out or changes it counts.
#pragma once

#include <string_view>

#include "richtext/model/richtext.h"

namespace quibo {

// What a read left out of the document or changed, counted: the parts of an RTF file that
// the document has no place for, which a save over the file would lose.
struct RtfLeftOut {
  int comments = 0;            // review comments ("\annotation")
  int footnotes = 0;           // footnotes and endnotes: their text stands in brackets at the mark
  int hidden_chars = 0;        // characters of hidden text ("\v"), blanks not counted
  int column_sections = 0;     // sections set in more than one column, laid out in one
  int section_pages = 0;       // sections after the first whose page differs from the first's
  int section_first_pages = 0; // first-page headers and footers of sections after the first
  int drawings = 0;            // shapes and drawing objects ("\do") that show no picture or text
  int boxed_paras = 0;         // paragraphs with side borders or a box, drawn without them
  int shaded_paras = 0;        // paragraphs with a background ("\cbpat", "\shading"), drawn without it
  int pictures = 0;            // pictures whose bytes no decoder opens and whose form they do not tell
  bool Any() const {
    return comments || footnotes || hidden_chars || column_sections || section_pages || section_first_pages ||
           drawings || boxed_paras || shaded_paras || pictures;
  }
};

// The counts as a list for a note: "2 review comments, 1 footnote turned into inline text";
// empty when nothing was left out.
String DescribeLeftOut(const RtfLeftOut& left_out);

// The document of an RTF text. The input ends at its size (NUL bytes in it are no text);
// the pointer form ends at the first NUL. `left_out`, when given, receives what the
// document does not hold of the text.
RichText ParseRTF(std::string_view rtf, RtfLeftOut* left_out = nullptr);
RichText ParseRTF(const char* rtf);

} // namespace quibo
