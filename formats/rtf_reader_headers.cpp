// The page and its headers and footers in the RTF reader. A header or footer group is read
// like a small document of its own and kept as QTF. The one that applies to every page
// ("\header", "\headerr", else the left-page "\headerl") becomes the document's header
// when it comes before the first part, else the header of the part that starts its
// section. The first section's first-page variants ("\headerf", "\footerf" under
// "\titlepg") go to the document's first page; later sections' are skipped, since the
// model holds one first page. The paper and margins are the document's words or its first
// section's; a file that names none is on RTF's default page (US Letter), marked as implied.
// Footnotes, which the model has no place for, keep their text at their mark.
#include <utility>

#include "formats/qtf_writer.h"
#include "formats/rtf_reader_state.h"

namespace quibo {

namespace {

// True when the text shows nothing: no table and no paragraph with content.
bool IsBlank(const RichText& text) {
  for (int i = 0; i < text.GetPartCount(); i++)
    if (text.IsTable(i) || text.GetPara(i, text.GetStyles()).GetLength() > 0)
      return false;
  return true;
}

} // namespace

bool RtfReader::ReadPageKeyword() {
  const RtfKeyword k = Keyword();
  // Each word once: the length it sets (none for the flags) and whether it is a section's,
  // which counts for the first section only.
  int* length = nullptr;
  bool section = false;
  switch (k) {
    case RTF_KW_pgwsxn: section = true; [[fallthrough]];
    case RTF_KW_paperw: length = &page_.paper.cx; break;
    case RTF_KW_pghsxn: section = true; [[fallthrough]];
    case RTF_KW_paperh: length = &page_.paper.cy; break;
    case RTF_KW_marglsxn: section = true; [[fallthrough]];
    case RTF_KW_margl: length = &page_.left; break;
    case RTF_KW_margrsxn: section = true; [[fallthrough]];
    case RTF_KW_margr: length = &page_.right; break;
    case RTF_KW_margtsxn: section = true; [[fallthrough]];
    case RTF_KW_margt: length = &page_.top; break;
    case RTF_KW_margbsxn: section = true; [[fallthrough]];
    case RTF_KW_margb: length = &page_.bottom; break;
    case RTF_KW_headery:
      section = true;
      length = &page_.header_y;
      break;
    case RTF_KW_footery:
      section = true;
      length = &page_.footer_y;
      break;
    case RTF_KW_lndscpsxn:
    case RTF_KW_titlepg: section = true; break;
    case RTF_KW_landscape: break;
    default: return false;
  }
  const bool flag = !HasParam() || Param() != 0;
  const int value = HasParam() ? TwipsToDotsClamped(Param()) : -1;
  Consume();
  if (header_depth_ > 0 || (section && !first_section_))
    return true;
  if (k == RTF_KW_titlepg) {
    title_page_ = flag;
    return true;
  }
  // The header's and footer's distances name no page.
  if (k != RTF_KW_headery && k != RTF_KW_footery)
    page_.source = PageSource::kGiven;
  if (length && value >= 0)
    *length = value;
  return true;
}

void RtfReader::PlacePage() {
  if (title_page_)
    document_.first_page.Set(first_page_qtf_[0], first_page_qtf_[1]);
  // The landscape flag does not turn the page: the sizes say what the paper is, as other
  // readers take it.
  PageSetup page = page_;
  page.paper.cx = std::max(page.paper.cx, PageSetup::kMinText);
  page.paper.cy = std::max(page.paper.cy, PageSetup::kMinText);
  document_.page_setup = page;
}

void RtfReader::ReadHeaderFooter(bool footer, bool left, bool first) {
  if (object_depth_ >= kMaxObjectDepth || sink_ || state_.destination || header_depth_ > 0) {
    SkipGroup();
    return;
  }
  object_depth_++;
  header_depth_++;
  // The body being built waits aside while the header is read into a text of its own.
  RichText body = std::move(document_);
  document_ = RichText();
  RichPara para = std::move(para_);
  para_ = RichPara();
  RichPackedParts packed = std::exchange(para_packed_, RichPackedParts());
  const size_t unpacked = std::exchange(unpacked_chars_, 0);
  std::vector<TableState> tables = std::move(tables_);
  tables_.clear();
  bool newpage = newpage_pending_, section_break = section_break_, line_continues = line_continues_;
  newpage_pending_ = section_break_ = line_continues_ = false;
  std::u32string pntext = std::move(pntext_);
  pntext_.clear();
  bool list_text = list_text_;
  list_text_ = false;
  // The bottom border of the body's last paragraph waits for the body's next one.
  const LastBorders borders = last_borders_;
  last_borders_ = LastBorders();
  state_.intable = false;
  state_.level = 1;
  state_.nestprops = false;
  state_.hidden = false;

  const int depth = Depth();
  ReadGroupTokens(depth);
  // A last paragraph without its mark ends here, in the formats in force at the group's
  // end, outside any table of the body. A header holds a paragraph even when the group gave
  // none: empty, it is as tall as its mark and still pushes the body down, as in Word and
  // LibreOffice.
  const bool closed = Depth() < depth && closed_state_kept_;
  State outer;
  if (closed)
    outer = std::exchange(state_, std::move(closed_state_));
  bool intable = state_.intable;
  state_.intable = false;
  EndParagraph(false, 1);
  CloseTables(0);
  if (document_.GetPartCount() == 0)
    EndParagraph(true, 1);
  state_.intable = intable;
  if (closed)
    state_ = std::move(outer);
  document_.Normalize();
  SpreadDefaultTabs(document_);
  const bool blank = IsBlank(document_);
  String qtf = RichTextToQtf(document_);

  document_ = std::move(body);
  para_ = std::move(para);
  para_packed_ = std::move(packed);
  unpacked_chars_ = unpacked;
  tables_ = std::move(tables);
  newpage_pending_ = newpage;
  section_break_ = section_break;
  line_continues_ = line_continues;
  pntext_ = std::move(pntext);
  list_text_ = list_text;
  last_borders_ = borders;
  header_depth_--;
  object_depth_--;

  if (first) {
    if (first_section_)
      first_page_qtf_[footer ? 1 : 0] = std::move(qtf);
    else if (!blank)
      left_out_.section_first_pages++;
    return;
  }
  SectionHeader& h = section_header_[footer ? 1 : 0];
  h.qtf[left ? 1 : 0] = std::move(qtf);
  h.seen[left ? 1 : 0] = true;
  section_header_pending_ = true;
}

void RtfReader::PlaceSectionHeaders(bool& newhdrftr, String& header_qtf, String& footer_qtf) {
  if (!section_header_pending_ || header_depth_ > 0)
    return;
  section_header_pending_ = false;
  String now[2];
  for (int k = 0; k < 2; k++) {
    SectionHeader& h = section_header_[k];
    now[k] = h.seen[0] ? h.qtf[0] : h.seen[1] ? h.qtf[1] : header_in_force_[k];
    h = SectionHeader();
  }
  if (document_.GetPartCount() == 0) {
    document_.header_qtf = now[0];
    document_.footer_qtf = now[1];
    SetRichTextFromQTF(document_.header, now[0]);
    SetRichTextFromQTF(document_.footer, now[1]);
  } else if (now[0] != header_in_force_[0] || now[1] != header_in_force_[1]) {
    newhdrftr = true;
    header_qtf = now[0];
    footer_qtf = now[1];
  }
  header_in_force_[0] = now[0];
  header_in_force_[1] = now[1];
}

// The text of a footnote, its paragraphs joined, in brackets after its mark in the text
// outside the mark's raised script.
void RtfReader::ReadFootnote() {
  left_out_.footnotes++;
  if (object_depth_ >= kMaxObjectDepth || sink_ || in_footnote_) {
    SkipGroup();
    return;
  }
  object_depth_++;
  int depth = Depth();
  std::u32string text;
  RichPara::CharFormat pntext_format = pntext_format_;
  sink_ = &text;
  in_footnote_ = true;
  while (RtfToken t = NextInGroup(depth)) {
    if (t == TOKEN_KEYWORD && (Keyword() == RTF_KW_par || Keyword() == RTF_KW_line)) {
      Consume();
      text += ' ';
      continue;
    }
    ProcessToken();
  }
  in_footnote_ = false;
  sink_ = nullptr;
  pntext_format_ = pntext_format;
  object_depth_--;
  for (char32_t& c : text)
    if (c == '\t')
      c = ' ';
  size_t begin = text.find_first_not_of(U' ');
  if (begin == std::u32string::npos)
    return;
  text = U" [" + text.substr(begin, text.find_last_not_of(U' ') + 1 - begin) + U"]";
  RichPara::CharFormat outer = state_.charformat;
  state_.charformat.script = SCRIPT_NORMAL;
  AppendText(std::move(text));
  state_.charformat = outer;
}

} // namespace quibo
