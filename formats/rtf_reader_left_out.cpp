// What the RTF reader leaves out of the document or changes, counted as it reads: review
// comments, footnotes, hidden text, columns, the pages and first-page headers of later
// sections, shapes and drawing objects that show neither picture nor text, and the side
// borders and shading of paragraphs. The counts let the application
// say what a save over the file would lose.
#include "formats/rtf_reader_state.h"

namespace quibo {

namespace {

// "1 footnote", "2 footnotes".
String Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

String DescribeLeftOut(const RtfLeftOut& l) {
  std::vector<String> parts;
  if (l.comments)
    parts.push_back(Count(l.comments, "review comment", "review comments"));
  if (l.footnotes)
    parts.push_back(Count(l.footnotes, "footnote", "footnotes") + " turned into inline text");
  if (l.hidden_chars)
    parts.push_back(Count(l.hidden_chars, "character", "characters") + " of hidden text");
  if (l.column_sections)
    parts.push_back("the columns of " + Count(l.column_sections, "section", "sections"));
  if (l.section_pages)
    parts.push_back("the page of " + Count(l.section_pages, "further section", "further sections"));
  if (l.section_first_pages)
    parts.push_back(
        Count(l.section_first_pages, "first-page header or footer", "first-page headers and footers") +
        " of further sections");
  if (l.drawings)
    parts.push_back(Count(l.drawings, "drawing", "drawings"));
  if (l.pictures)
    parts.push_back(Count(l.pictures, "unreadable picture", "unreadable pictures"));
  if (l.boxed_paras)
    parts.push_back("the side borders of " + Count(l.boxed_paras, "paragraph", "paragraphs"));
  if (l.shaded_paras)
    parts.push_back("the shading of " + Count(l.shaded_paras, "paragraph", "paragraphs"));
  String out;
  for (const String& p : parts)
    out += (out.empty() ? "" : ", ") + p;
  return out;
}

RtfLeftOut RtfReader::LeftOut() {
  EndSectionCount();
  left_out_.drawings += shape_unshown_;
  shape_unshown_ = false;
  return left_out_;
}

void RtfReader::EndSectionCount() {
  if (section_page_differs_)
    left_out_.section_pages++;
  section_page_differs_ = false;
}

void RtfReader::NoteLeftOut() {
  const RtfKeyword k = Keyword();
  // A shape that showed nothing is lost unless its result stands in for it.
  if (shape_unshown_) {
    left_out_.drawings += k != RTF_KW_shprslt;
    shape_unshown_ = false;
  }
  if (k == RTF_KW_annotation) {
    left_out_.comments++;
    return;
  }
  if (header_depth_ > 0)
    return;
  if (k == RTF_KW_sect) {
    EndSectionCount();
    section_columns_ = false;
    return;
  }
  if (k == RTF_KW_cols) {
    if (ParamOr(1) > 1 && !section_columns_)
      left_out_.column_sections++;
    section_columns_ = section_columns_ || ParamOr(1) > 1;
    return;
  }
  // The page words of sections after the first, which the document does not keep.
  if (first_section_ || !HasParam())
    return;
  const int value = TwipsToDotsClamped(Param());
  int first = value;
  switch (k) {
    case RTF_KW_pgwsxn: first = page_.paper.cx; break;
    case RTF_KW_pghsxn: first = page_.paper.cy; break;
    case RTF_KW_marglsxn: first = page_.left; break;
    case RTF_KW_margrsxn: first = page_.right; break;
    case RTF_KW_margtsxn: first = page_.top; break;
    case RTF_KW_margbsxn: first = page_.bottom; break;
    default: break;
  }
  section_page_differs_ = section_page_differs_ || first != value;
}

} // namespace quibo
