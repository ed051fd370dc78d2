// qconvert IN OUT: converts one document to another, printing the time of each phase to
// standard error. It measures the engine whole process against whole process. IN is any
// file the application opens, read by the same road (LoadDocumentFile: the bytes' marks
// before the name, any other name as plain text, an office container through the outside
// converter as Import takes it); what the document lacks of it is said as the window says
// it. OUT by its extension: .rtf, .qtf/.mtf/.qzx, .txt, and .pdf, made by the
// application's PDF export (WriteDocumentPdf): every page on the document's own sheet,
// else on the locale's paper.
#include "app/converter.h"
#include "app/document_commands.h"
#include "app/document_export.h"
#include "bench/bench_util.h"
#include "bench/page_painting.h"
#include "formats/document_io.h"
#include "platform/core/file.h"
#include "platform/core/stream.h"
#include "richtext/model/richtext.h"

#include <cstdio>
#include <optional>
#include <string>

namespace quibo {
namespace {

// The converter's RTF of an office container, opened as the window's Import opens it;
// nothing, and a note on standard error, when the converter cannot make it.
std::optional<OpenedDocument> ImportOfficeFile(const String& in) {
  Conversion c = ConvertFile(in, "rtf", "qconvert.in.rtf");
  if (!c.ok) {
    std::fprintf(stderr,
                 "qconvert: %s is an office document (zip or OLE), which quibo reads through unoconv: %s\n",
                 in.c_str(), c.message.empty() ? "the conversion was stopped." : c.message.c_str());
    return std::nullopt;
  }
  return OpenFileBytes(WithExtension(in, ".rtf"), std::move(c.result), false);
}

int Run(const String& in, const String& out) {
  std::optional<DocumentKind> out_kind = DocumentKindOf(out);
  bool to_pdf = LowerExtension(out) == ".pdf";
  if (!out_kind && !to_pdf) {
    std::fprintf(stderr, "qconvert: writes .rtf, .qtf, .mtf, .qzx, .txt and .pdf\n");
    return 2;
  }
  double t0 = BenchSeconds();
  // Read as the window opens a file.
  LoadedDocument loaded = LoadDocumentFile(in, false);
  if (!loaded.read) {
    std::fprintf(stderr, "qconvert: cannot read %s: %s\n", in.c_str(), FileErrorText(loaded.error).c_str());
    return 1;
  }
  std::optional<OpenedDocument> opened = std::move(loaded.opened);
  if (opened->found == FoundKind::kOfficeContainer && !(opened = ImportOfficeFile(in)))
    return 1;
  if (!opened->Ok()) {
    std::fprintf(stderr, "qconvert: %s: %s\n", in.c_str(), opened->error.c_str());
    return 1;
  }
  if (opened->found == FoundKind::kOtherUnderRtfName)
    std::fprintf(stderr, "qconvert: %s is not an RTF document; it was read as plain text\n", in.c_str());
  if (!opened->left_out.empty())
    std::fprintf(stderr, "qconvert: %s holds parts quibo cannot keep: %s\n", in.c_str(),
                 opened->left_out.c_str());
  const RichText& doc = opened->doc;
  double t1 = BenchSeconds();
  // Only the PDF is paginated; the text formats need no layout.
  int pages = to_pdf ? BenchPageCount(doc, DocumentPrintRect(doc)) : 0;
  double t2 = BenchSeconds();
  bool saved;
  if (to_pdf) {
    // The PDF goes to a file beside the output as it is made, and replaces the output
    // only when whole.
    String part = out + ".part";
    FileStream file(part, FileStream::CREATE);
    WriteDocumentPdf(doc, file);
    saved = file.IsOpen() && !file.IsError();
    saved = file.Close() && saved && std::rename(part.c_str(), out.c_str()) == 0;
    if (!saved)
      std::remove(part.c_str());
  } else {
    saved = SaveFile(out, EncodeDocument(doc, *out_kind));
  }
  if (!saved) {
    std::fprintf(stderr, "qconvert: cannot write %s\n", out.c_str());
    return 1;
  }
  double t3 = BenchSeconds();
  std::fprintf(stderr,
               "read %.3f s, layout %.3f s (%d pages), write %.3f s, total %.3f s, peak memory %.1f MB\n",
               t1 - t0, t2 - t1, pages, t3 - t2, t3 - t0, PeakResidentBytes() / 1048576.0);
  return 0;
}

} // namespace
} // namespace quibo

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qconvert IN OUT\n");
    return 2;
  }
  return quibo::Run(argv[1], argv[2]);
}
