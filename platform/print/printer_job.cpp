/*
 * Runs a print job with the CUPS tools. ListPrinters asks lpstat for the printers and the default;
 * PrintDialog offers them with the papers ListPapers reads from lpoptions; Execute copies the
 * choices into the PrinterJob. On its first call GetDraw makes a PdfDraw, either the size of the
 * paper or the size of the document's page placed on it as PlacePageOnSheet says. End writes that
 * PDF into a fresh temporary folder, runs lp on it with the chosen options, and removes the file
 * and the folder. Execute must answer true first: until then End does nothing, and End runs only
 * once, counting the call from the destructor.
 */
#include "platform/print/printer_job.h"

#include "platform/core/process.h"
#include "platform/draw/paper.h"
#include "platform/pdf/pdf_draw.h"
#include "platform/gui/gui_start.h"
#include "platform/gui/prompt.h"
#include "platform/gui/top_window.h"
#include "platform/gui/widgets/dialog_controls.h"
#include "platform/gui/work_beside_gui.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>

namespace quibo {

namespace {

// A CUPS tool, run as the document converter is: the windows go on meanwhile, a progress
// window with `text` shows when it takes long, and its Cancel or the time-out ends the
// tool with every process it started.
ProcessResult RunCupsTool(const Vector<String>& argv, int timeout_ms, const String& text) {
  WaitProgress progress(text);
  ProcessOptions options;
  options.timeout_ms = timeout_ms;
  options.own_group = true;
  // The progress window's Tick serves as the cancel test, so its Cancel ends the tool.
  options.cancel = [&progress] { return progress.Tick(); };
  options.wait = WaitForEvents;
  return RunProcess(argv, options);
}

// Why a tool that did not end by itself gave no answer, as QTF; empty when it ended.
String StoppedQtf(const Vector<String>& argv, const ProcessResult& r, int timeout_ms) {
  if (!r.timed_out)
    return String();
  // Whole seconds, rounded up and never below 1: 20000 ms gives 20, 1500 gives 2, 0 gives 1.
  const int seconds = std::max(1, (timeout_ms + 999) / 1000);
  return "[* " + EscapeQtfText(argv[0]) + "] did not end within " + AsString(seconds) +
         (seconds == 1 ? " second" : " seconds") + " and was stopped.";
}

struct PrinterList {
  std::vector<String> printers;
  String default_printer;
  bool cancelled = false;
  String stopped; // a tool that timed out, as StoppedQtf says
};

// Asks lpstat -e first, and lpstat -a only when that gave no name (a failure counts as none), then
// lpstat -d for the default. A cancel is kept and skips every later call; a time-out does not, and
// only the first timed-out tool is reported.
PrinterList ListPrinters() {
  PrinterList list;
  auto run = [&list](const Vector<String>& argv) {
    ProcessResult r = RunCupsTool(argv, printer_query_timeout_ms, "Looking for printers");
    list.cancelled = list.cancelled || r.cancelled;
    if (list.stopped.empty())
      list.stopped = StoppedQtf(argv, r, printer_query_timeout_ms);
    return r;
  };
  ProcessResult r = run({"lpstat", "-e"});
  list.printers = r.OwnExitCode() == 0 ? ParsePrinterList(r.output) : std::vector<String>();
  if (list.printers.empty() && !list.cancelled) {
    r = run({"lpstat", "-a"});
    if (r.OwnExitCode() == 0)
      list.printers = ParsePrinterList(r.output);
  }
  if (!list.cancelled) {
    r = run({"lpstat", "-d"});
    list.default_printer = r.OwnExitCode() == 0 ? ParseDefaultPrinter(r.output) : String();
  }
  return list;
}

std::vector<PaperSize> ListPapers(const String& printer, int& chosen) {
  chosen = 0;
  ProcessResult r = RunCupsTool({"lpoptions", "-p", printer, "-l"}, printer_query_timeout_ms,
                                "Reading the printer's paper sizes");
  std::vector<PaperSize> papers =
      r.OwnExitCode() == 0 ? ParsePaperSizes(r.output, chosen) : std::vector<PaperSize>();
  if (papers.empty()) {
    // The printer does not say (or was not asked to the end): offer the usual sizes, the
    // locale's paper chosen.
    for (const char* name : {"A4", "Letter", "Legal", "A3", "A5"})
      papers.push_back({name, PaperSizeMM(name)});
    // Letter is index 1 of the list above.
    chosen = LocalePaperName() == "Letter" ? 1 : 0;
  }
  return papers;
}

// Papers of one size (portrait millimetres), allowing for the rounding of the units the
// document and the printer name them in.
bool SameSize(Size a, Size b) {
  // Two millimetres either way: a Letter sheet of 216 by 279 matches a document paper rounded to
  // 215 by 279. An empty size never matches, so a document without paper proposes nothing.
  constexpr int kSlackMM = 2;
  return !a.IsEmpty() && !b.IsEmpty() && std::abs(a.cx - b.cx) <= kSlackMM &&
         std::abs(a.cy - b.cy) <= kSlackMM;
}

// A page this little larger than the paper (dots) still fits: the rounding of units.
constexpr int kFitSlackDots = 24;

// The print dialog; controls carry layout ids so that scripts can fill them.
class PrintDialog : public TopWindow {
 public:
  DropList printer, paper, pages_per_sheet, orientation, range;
  EditInt copies;
  Option collate{"Collate"};
  EditField pages;
  Button ok{"Print"}, cancel{"Cancel"};
  std::vector<PaperSize> papers;

  PrintDialog(int min_page, int max_page) {
    Title("Print");
    Sizeable(false);
    printer.LayoutId("printer");
    paper.LayoutId("paper");
    copies.LayoutId("copies");
    collate.LayoutId("collate");
    pages_per_sheet.LayoutId("pages_per_sheet");
    orientation.LayoutId("orientation");
    range.LayoutId("range");
    pages.LayoutId("pages");
    ok.LayoutId("ok");
    cancel.LayoutId("cancel");
    copies.MinMax(1, 999).NotNull().WithSpin();
    for (int n : {1, 2, 4, 6, 9, 16})
      pages_per_sheet.Add(n, AsString(n));
    orientation.Add(0, "Portrait").Add(1, "Landscape");
    range.Add(0, "All pages").Add(1, "Current page").Add(2, "Pages");
    min_page_ = min_page;
    max_page_ = max_page;
    // The page text can be edited only while "Pages" is chosen.
    range.WhenAction = [this] { pages.Enable(range.GetData() == Value(2)); };
    ok.Ok().WhenAction = Acceptor(IDOK);
    cancel.Cancel().WhenAction = Rejector(IDCANCEL);

    // Rows are h high, with labels lw wide at the left and fields fw wide after them. The collate
    // option and the page text sit in the field column without a label, and Print stands outermost
    // at the right. The view is both margins plus label and field wide.
    int x = Zx(12), lw = Zx(110), fw = Zx(220), h = Zy(28), gap = Zy(8);
    int y = Zy(12);
    auto row = [&](const char* text, Ctrl& field) {
      labels_.push_back(std::make_unique<Label>(text));
      Add(labels_.back()->LeftPos(x, lw).TopPos(y, h));
      Add(field.LeftPos(x + lw, fw).TopPos(y, h));
      y += h + gap;
    };
    row("Printer", printer);
    row("Paper", paper);
    row("Orientation", orientation);
    row("Copies", copies);
    Add(collate.LeftPos(x + lw, fw).TopPos(y, h));
    y += h + gap;
    row("Pages per sheet", pages_per_sheet);
    row("Print", range);
    Add(pages.LeftPos(x + lw, fw).TopPos(y, h));
    y += h + 2 * gap;
    int bw = Zx(90);
    Add(ok.RightPos(x, bw).TopPos(y, h));
    Add(cancel.RightPos(x + bw + gap, bw).TopPos(y, h));
    Size view(2 * x + lw + fw, y + h + Zy(12));
    SetMinViewSize(view);
    SetViewSize(view);
  }

  // The range text is checked whenever a range is chosen, also while its field is
  // disabled (a script may choose the range without the user's click).
  bool Accept() override {
    if (!TopWindow::Accept())
      return false;
    std::vector<int> p;
    String error;
    // The pages go to a throwaway vector, since Execute parses the text again. The error is
    // escaped for QTF before it is shown.
    if (range.GetData() == Value(2) && !ParsePageRange(pages.GetText(), min_page_, max_page_, p, error)) {
      Exclamation(EscapeQtfText(error));
      pages.SetFocus();
      return false;
    }
    return true;
  }

  // The printer's papers, the document's proposed when the printer has it (else the
  // printer's default).
  void FillPapers(const String& printer_name) {
    int chosen = 0;
    papers = ListPapers(printer_name, chosen);
    paper.ClearList();
    for (size_t i = 0; i < papers.size(); ++i)
      paper.Add(static_cast<int>(i), papers[i].name);
    // The first paper in list order that matches the document's size wins over the printer's
    // default. FillPapers runs again whenever another printer is chosen, replacing the list and
    // the selection.
    auto same = std::find_if(papers.begin(), papers.end(),
                             [this](const PaperSize& p) { return SameSize(p.mm, document_mm); });
    paper.SetIndex(same != papers.end() ? static_cast<int>(same - papers.begin()) : chosen);
  }

  Size document_mm = Size(0, 0); // the document's paper, portrait; none when empty

 private:
  std::vector<std::unique_ptr<Label>> labels_;
  int min_page_ = 0, max_page_ = 0;
};

} // namespace

PrinterJob::PrinterJob(const String& name) : name_(name) {}

PrinterJob::~PrinterJob() { End(); }

PrinterJob& PrinterJob::MinMaxPage(int min_page, int max_page) {
  // Negative pages become 0, and a maximum below the minimum is raised to it: (-3, -5) gives 0 to
  // 0.
  min_page_ = std::max(min_page, 0);
  max_page_ = std::max(max_page, min_page_);
  return *this;
}

bool PrinterJob::Execute() {
  PrinterList list = ListPrinters();
  // A cancelled listing ends the job without a message. With no printer, the message names a tool
  // that timed out, if one did.
  if (list.cancelled)
    return false;
  if (list.printers.empty()) {
    Exclamation(list.stopped.empty() ? String("No printer is available.")
                                     : "No printer is available: " + list.stopped);
    return false;
  }
  const std::vector<String>& printers = list.printers;
  const String& default_printer = list.default_printer;
  PrintDialog dlg(min_page_, max_page_);
  if (document_paper_) {
    // Dots to millimetres at 600 dots an inch, rounded to nearest: 4961 dots give (4961*254 +
    // 3000) / 6000 = 210. The paper is then turned portrait for SameSize.
    auto mm = [](int dots) { return static_cast<int>((static_cast<int64>(dots) * 254 + 3000) / 6000); };
    Size paper(mm(document_page_.cx), mm(document_page_.cy));
    dlg.document_mm = Size(std::min(paper.cx, paper.cy), std::max(paper.cx, paper.cy));
  }
  for (const String& p : printers)
    dlg.printer.Add(p, p);
  // Without a default printer, or with one not in the list, the first printer is chosen.
  int pi = dlg.printer.FindKey(default_printer);
  dlg.printer.SetIndex(pi >= 0 ? pi : 0);
  dlg.FillPapers(dlg.printer.GetData().GetString());
  dlg.printer.WhenAction = [&dlg] { dlg.FillPapers(dlg.printer.GetData().GetString()); };
  dlg.orientation.SetData(landscape_ ? 1 : 0);
  dlg.copies.SetData(1);
  dlg.collate.Set(true);
  dlg.pages_per_sheet.SetData(1);
  dlg.range.SetData(0);
  // The full range, 1-based, fills the page field, which stays disabled until "Pages" is chosen.
  dlg.pages.SetData(AsString(min_page_ + 1) + "-" + AsString(max_page_ + 1));
  dlg.pages.Disable();
  if (dlg.Execute() != IDOK)
    return false;

  printer_ = dlg.printer.GetData().GetString();
  int paper_index = dlg.paper.GetIndex();
  // Without a valid selection the previous paper is kept, which is A4 at first.
  if (paper_index >= 0 && paper_index < static_cast<int>(dlg.papers.size()))
    paper_ = dlg.papers[paper_index];
  landscape_ = dlg.orientation.GetData() == Value(1);
  Value copies = dlg.copies.GetData();
  copies_ = IsNull(copies) ? 1 : std::clamp(copies.GetInt(), 1, 999);
  collate_ = dlg.collate.Get();
  Value up = dlg.pages_per_sheet.GetData();
  pages_per_sheet_ = IsNull(up) ? 1 : up.GetInt();
  pages_.clear();
  Value range = dlg.range.GetData();
  if (range == Value(1)) {
    pages_.push_back(std::clamp(current_, min_page_, max_page_));
  } else if (range == Value(2)) {
    String error;
    // When this parse fails, accepted_ stays false, so End sends nothing.
    if (!ParsePageRange(dlg.pages.GetText(), min_page_, max_page_, pages_, error))
      return false; // the acceptance check refused it already
  } else {
    for (int p = min_page_; p <= max_page_; ++p)
      pages_.push_back(p);
  }
  accepted_ = true;
  return true;
}

Size PrinterJob::GetPageSizeDots() const {
  // Rounded up, so that the target's size in whole millimetres gives the paper back.
  auto dots = [](int mm) { return static_cast<int>((static_cast<int64>(mm) * 6000 + 253) / 254); };
  Size sz(dots(paper_.mm.cx), dots(paper_.mm.cy));
  return landscape_ ? Size(sz.cy, sz.cx) : sz;
}

SheetPlacement PlacePageOnSheet(Size page, Size sheet) {
  SheetPlacement at;
  // Sides below 1 are raised to 1, so the ratios below never divide by zero.
  page = Size(std::max(page.cx, 1), std::max(page.cy, 1));
  // A page up to kFitSlackDots larger than the sheet keeps scale 1000 and origin (0, 0).
  if (page.cx <= sheet.cx + kFitSlackDots && page.cy <= sheet.cy + kFitSlackDots)
    return at;
  // The smaller of the two side ratios, rounded down and at least 1: a 5100 by 6600 page on a 4961
  // by 7016 sheet gets min(972, 1063) = 972, shows as 4957 by 6415, and stands at (2, 300).
  at.scale_per_mille =
      static_cast<int>(std::max<int64>(1, std::min(static_cast<int64>(sheet.cx) * 1000 / page.cx,
                                                   static_cast<int64>(sheet.cy) * 1000 / page.cy)));
  auto shown = [&](int side) {
    return static_cast<int>(static_cast<int64>(side) * at.scale_per_mille / 1000);
  };
  at.origin = Point((sheet.cx - shown(page.cx)) / 2, (sheet.cy - shown(page.cy)) / 2);
  return at;
}

SheetPlacement PrinterJob::GetPlacement() const {
  // A document without a page size is drawn on the sheet itself.
  return document_page_.IsEmpty() ? SheetPlacement() : PlacePageOnSheet(document_page_, GetPageSizeDots());
}

Draw& PrinterJob::GetDraw() {
  if (!pdf_) {
    const Size sheet = GetPageSizeDots();
    // The PdfDraw is made once, from the paper and placement chosen at that moment. A page that
    // fits needs no placing and is drawn on a page the size of the sheet.
    if (GetPlacement().scale_per_mille == 1000) {
      pdf_ = std::make_unique<PdfDraw>(sheet);
    } else {
      pdf_ = std::make_unique<PdfDraw>(document_page_);
      const SheetPlacement at = GetPlacement();
      pdf_->PlaceOnSheet(sheet, at.scale_per_mille, at.origin);
    }
  }
  return *pdf_;
}

bool PrinterJob::End() {
  if (ended_ || !accepted_)
    return true;
  // Set before any work, so a failure below is not repeated by a second call or by the destructor.
  ended_ = true;
  // GetDraw makes the PdfDraw here when no page was drawn.
  String bytes = static_cast<PdfDraw&>(GetDraw()).TakeResult();
  GError* error = nullptr;
  gchar* folder = g_dir_make_tmp("quibo-print-XXXXXX", &error);
  if (!folder) {
    g_clear_error(&error);
    Exclamation("Printing failed: no temporary folder could be made.");
    return false;
  }
  String path = String(folder) + "/print.pdf";
  bool ok = g_file_set_contents(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), &error);
  g_clear_error(&error);
  ProcessResult run;
  if (ok) {
    lp_args_ = {"lp", "-d", printer_};
    if (!name_.empty())
      lp_args_.insert(lp_args_.end(), {"-t", name_});
    lp_args_.insert(lp_args_.end(),
                    {"-n", AsString(copies_), "-o", collate_ ? "collate=true" : "collate=false", "-o",
                     "number-up=" + AsString(pages_per_sheet_), "-o", "media=" + paper_.name, path});
    run = RunCupsTool(lp_args_, print_timeout_ms, "Sending the pages to " + printer_);
  }
  // The file and the folder are removed after lp has returned, whether or not the write succeeded.
  g_remove(path.c_str());
  g_rmdir(folder);
  g_free(folder);
  if (!ok) {
    Exclamation("Printing failed: the pages could not be written to a temporary file.");
    return false;
  }
  if (run.cancelled)
    return false; // the user stopped it: nothing to say
  const int exit_code = run.OwnExitCode();
  if (exit_code != 0) {
    String why = StoppedQtf(lp_args_, run, print_timeout_ms);
    if (why.empty())
      why = "[* lp] ended with " + (exit_code < 0 ? String("an error") : "exit code " + AsString(exit_code)) +
            ".";
    Exclamation("Printing failed: " + why);
    return false;
  }
  return true;
}

} // namespace quibo
