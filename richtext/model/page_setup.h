// The page of a document: the paper and margins a file asked for (or the page its format
// implies when it named none), and a first page with a header and footer of its own. A
// document without a page of its own (one made in quibo, or read from plain text) is on
// the default page (DefaultPage): the editor lays it out there, and printing, PDF export
// and the RTF writer put it there, so that its lines break alike everywhere.
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"

#include <memory>

namespace quibo {

class RichText;

// The longest length a document keeps from a file, in dots (100 inches): the paper and
// margins a file gives, and every length of an RTF file, are cut to it.
inline constexpr int kMaxLengthDots = 60000;
// A page taller than this is a view of one endless page, not paper: no paper a document
// keeps is longer.
inline constexpr int kEndlessPageThreshold = kMaxLengthDots;

// Where the page of a document comes from.
enum class PageSource {
  kNone,    // the document gives none: it is on the default page
  kImplied, // the file named none and its format implies one (RTF: US Letter): laid out like
            // a page given, written back as none, so that the file still names none
  kGiven,   // the file, or the user, gave it
};

// Paper size and margins in dots, and where they come from.
struct PageSetup {
  // A text area never shrinks below this (dots), whatever the margins say.
  static constexpr int kMinText = 300;

  PageSource source = PageSource::kNone;
  Size paper = Size(0, 0);
  int left = 0, top = 0, right = 0, bottom = 0;
  // The header's top and the footer's bottom from the paper's edges; 0: none given.
  int header_y = 0, footer_y = 0;

  // The document has a page of its own, given or implied.
  bool IsOwn() const { return source != PageSource::kNone; }
  bool IsLandscape() const { return paper.cx > paper.cy; }
  // The paper less the margins, at least kMinText each way.
  Size TextSize() const;
  bool operator==(const PageSetup&) const = default;
};

// Which document names no page: one made here (or read from a format without pages, such
// as plain text), or an RTF file.
enum class PagelessDocument { kNew, kRtfFile };

// The page of a document that names none, the one place that decides it. A new document is
// on the paper of the user's locale (LC_PAPER, A4 or Letter) with margins of 2 cm; the
// editor lays it out there, and printing, PDF export and the RTF writer put it there. An
// RTF file is on RTF's own default page (Letter, margins of 1.25 inch left and right and
// 1 inch top and bottom), implied. Both have the header and footer half an inch from the
// paper's edges (RTF's default distance).
PageSetup DefaultPage(PagelessDocument document = PagelessDocument::kNew);

// The page a document is on: its own, else the default page.
PageSetup DocumentPage(const RichText& text);

// The text area a document is laid out on: its own page's, else `fallback` (a view's page
// for documents without their own). A fallback taller than any paper (a view of one
// endless page) keeps its height.
Size DocumentTextSize(const RichText& text, Size fallback);
// The text area of the document's page (DocumentPage), as printing and PDF export lay it out.
Size DocumentTextSize(const RichText& text);

// A first page with its own header and footer (a title page). While it is on, page 1
// shows these, or nothing where one is empty, never the header in force on later pages.
class FirstPageHeaderFooter {
 public:
  FirstPageHeaderFooter();
  FirstPageHeaderFooter(const FirstPageHeaderFooter& src);
  FirstPageHeaderFooter& operator=(const FirstPageHeaderFooter& src);
  FirstPageHeaderFooter(FirstPageHeaderFooter&& src) noexcept;
  FirstPageHeaderFooter& operator=(FirstPageHeaderFooter&& src) noexcept;
  ~FirstPageHeaderFooter();

  // Turns the first page on with these QTF texts (empty: none).
  void Set(const String& header_qtf, const String& footer_qtf);
  void Clear();

  bool IsOn() const { return s_.on; }
  const String& HeaderQtf() const { return s_.header_qtf; }
  const String& FooterQtf() const { return s_.footer_qtf; }
  // The parsed texts; null when empty.
  const RichText* Header() const { return s_.header.get(); }
  const RichText* Footer() const { return s_.footer.get(); }

 private:
  // Everything the first page holds, in one value that a move carries whole (leaving the
  // source off), so that a member added here cannot be left behind.
  struct State {
    bool on = false;
    String header_qtf;
    String footer_qtf;
    std::unique_ptr<RichText> header;
    std::unique_ptr<RichText> footer;
  };
  State s_;
};

// What a document's pages show beside its body: its own header and footer (QTF, empty: none)
// and the first page's own, as the page-format dialog edits them at the document's start.
struct PageTexts {
  String header_qtf, footer_qtf;
  bool first_page = false; // a first page with a header and footer of its own
  String first_header_qtf, first_footer_qtf;
  bool operator==(const PageTexts&) const = default;
};

PageTexts GetPageTexts(const RichText& text);
// Sets the texts, parsed, and lays the whole document out anew.
void SetPageTexts(RichText& text, const PageTexts& texts);

} // namespace quibo
