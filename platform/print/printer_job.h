// Printing through the CUPS command-line tools.
//
// A PrinterJob shows the print dialog (printers listed with `lpstat`, their paper sizes with
// `lpoptions`; copies, collation, pages per sheet, orientation, the range of pages or the
// current page), collects the pages drawn on GetDraw as a PDF and, when the job ends,
// hands the PDF to `lp` with the chosen options. Every program runs with an argument
// vector (platform/core/process.h), never through a shell, in a process group of its own
// while the windows go on: a progress window shows when it takes long, and its Cancel or
// a time-out ends the group. The PDF lies in a temporary folder of its own (mode 0700)
// that is removed after `lp` returned.
//
// Orientation is carried by the PDF itself: in landscape its pages are wider than high, and
// CUPS turns them onto the paper; no orientation option is passed (it would turn them twice).
#pragma once

#include "platform/core/text.h"
#include "platform/draw/geometry.h"

#include <memory>
#include <vector>

namespace quibo {

class Draw;
class PdfDraw;

// A paper size offered for a printer.
struct PaperSize {
  String name; // as CUPS names it ("A4", "Letter")
  Size mm;     // width and height in millimetres, portrait
};

// Printer names from `lpstat -e` (one a line) or `lpstat -a`/`-p` output (first word of a
// line, "printer" lines skipped to their second word); blanks and duplicates dropped.
std::vector<String> ParsePrinterList(const String& lpstat_output);
// The default destination from `lpstat -d` ("system default destination: NAME"), or "".
String ParseDefaultPrinter(const String& lpstat_d_output);
// Paper sizes from `lpoptions -p NAME -l` (the "PageSize" or "media" line); `chosen` gets
// the index of the one marked with '*' (0 when none is). Unknown names are left out.
std::vector<PaperSize> ParsePaperSizes(const String& lpoptions_output, int& chosen);
// Pages from a range text of 1-based page numbers ("1-3, 5, 8-"), in the order written, as
// 0-based indexes within [min_page, max_page]. False (with a reason) for text that names no
// page, a number out of range or anything else.
bool ParsePageRange(const String& text, int min_page, int max_page, std::vector<int>& pages, String& error);

// Where a page stands on a sheet of paper, both in dots. A page that fits is drawn on the
// sheet itself (at its size, from the top left corner); a larger one is scaled down to fit
// (to thousandths, rounded down) and centred: it is never cut.
struct SheetPlacement {
  int scale_per_mille = 1000;
  Point origin; // the page's top left corner on the sheet
};
SheetPlacement PlacePageOnSheet(Size page, Size sheet);

// How long the CUPS tools may run before they are stopped (tests shorten them): the
// questions to lpstat and lpoptions, and lp handing the pages over.
inline int printer_query_timeout_ms = 20000;
inline int print_timeout_ms = 120000;

class PrinterJob {
 public:
  explicit PrinterJob(const String& name = String());
  ~PrinterJob(); // ends the job when it was not ended: the pages go to lp

  PrinterJob& Landscape(bool b = true) {
    landscape_ = b;
    return *this;
  }
  // The pages the document has (0-based, inclusive).
  PrinterJob& MinMaxPage(int min_page, int max_page);
  PrinterJob& CurrentPage(int page) {
    current_ = page;
    return *this;
  }
  // The page the document is drawn on, in dots and in its orientation: its own paper
  // (`is_paper`: the dialog proposes the printer's paper of that size when it has one) or
  // the area its text needs. On paper smaller than it the page is scaled down to fit.
  // Without it the page is the chosen paper.
  PrinterJob& DocumentPage(Size dots, bool is_paper) {
    document_page_ = dots;
    document_paper_ = is_paper;
    return *this;
  }

  // The print dialog; false when it was cancelled or no printer is there (nothing prints).
  bool Execute();

  // Where the pages are drawn (dots): the paper, or a page of the document's page size
  // put on it as GetPlacement says; valid after Execute answered true.
  Draw& GetDraw();
  // Where the document's page stands on the chosen paper.
  SheetPlacement GetPlacement() const;
  // The pages to print, 0-based, in the order to print them.
  const std::vector<int>& GetPages() const { return pages_; }

  // What the dialog chose.
  const String& GetPrinter() const { return printer_; }
  int GetCopies() const { return copies_; }
  bool IsCollate() const { return collate_; }
  int GetPagesPerSheet() const { return pages_per_sheet_; }
  bool IsLandscape() const { return landscape_; }
  const PaperSize& GetPaper() const { return paper_; }
  // The paper in dots in the chosen orientation, rounded up so that its size in whole
  // millimetres is the paper's.
  Size GetPageSizeDots() const;

  // Sends the collected PDF to lp now; false when lp could not print it (a message says
  // why, naming a time-out) or the user cancelled it (nothing is said). Nothing happens
  // for a cancelled job or a second call.
  bool End();
  // The argument vector End gave lp (for tests and messages).
  const std::vector<String>& GetLpArguments() const { return lp_args_; }

 private:
  String name_;
  int min_page_ = 0, max_page_ = 0, current_ = 0;
  Size document_page_ = Size(0, 0);
  bool document_paper_ = false;
  bool landscape_ = false;
  bool accepted_ = false;
  bool ended_ = false;
  String printer_;
  PaperSize paper_{"A4", Size(210, 297)};
  int copies_ = 1;
  bool collate_ = true;
  int pages_per_sheet_ = 1;
  std::vector<int> pages_;
  std::unique_ptr<PdfDraw> pdf_;
  std::vector<String> lp_args_;
};

} // namespace quibo
