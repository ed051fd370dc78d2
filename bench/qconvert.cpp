// qconvert IN OUT: converts one document to another by the file extensions, printing
// the time of each phase to standard error. It measures the engine whole process
// against whole process. In: .rtf, .mtf/.qtf, .txt. Out: .rtf, .mtf/.qtf, .txt, and
// .pdf, every page printed on an A4 sheet through the application's PDF export routine.
#include "bench/bench_util.h"
#include "bench/page_painting.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/core/file.h"
#include "platform/core/stream.h"
#include "platform/draw/pdf_draw.h"
#include "richtext/layout/print.h"
#include "richtext/model/richtext.h"

#include <cstdio>
#include <optional>
#include <string>

namespace quibo {
namespace {

String Extension(const String& path) {
  std::size_t dot = path.rfind('.');
  std::size_t slash = path.rfind('/');
  if (dot == String::npos || (slash != String::npos && dot < slash))
    return String();
  String ext = path.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return ext;
}

int Run(const String& in, const String& out) {
  String iext = Extension(in), oext = Extension(out);
  bool known_in = iext == "rtf" || iext == "mtf" || iext == "qtf" || iext == "txt";
  bool known_out = oext == "rtf" || oext == "mtf" || oext == "qtf" || oext == "txt" || oext == "pdf";
  if (!known_in || !known_out) {
    std::fprintf(stderr,
                 "qconvert: reads .rtf, .mtf, .qtf and .txt and writes .rtf, .mtf, .qtf, .txt and .pdf\n");
    return 2;
  }
  double t0 = BenchSeconds();
  std::optional<String> data = LoadFile(in);
  if (!data) {
    std::fprintf(stderr, "qconvert: cannot read %s\n", in.c_str());
    return 1;
  }
  RichText doc = iext == "rtf"   ? ParseRTF(*data)
                 : iext == "txt" ? RichTextFromPlainText(FromUtf8(*data))
                                 : ParseQTF(*data);
  data.reset();
  double t1 = BenchSeconds();
  // Only the PDF is paginated; the text formats need no layout.
  int pages = oext == "pdf" ? BenchPageCount(doc, BenchPageRect()) : 0;
  double t2 = BenchSeconds();
  bool saved;
  if (oext == "pdf") {
    // The PDF goes to a file beside the output as it is made, and replaces the output
    // only when whole.
    String part = out + ".part";
    FileStream file(part, FileStream::CREATE);
    {
      PdfDraw pdf(kBenchSheet, file);
      PrintAllPages(pdf, doc, BenchPageRect());
      pdf.Finish();
    }
    saved = file.IsOpen() && !file.IsError();
    saved = file.Close() && saved && std::rename(part.c_str(), out.c_str()) == 0;
    if (!saved)
      std::remove(part.c_str());
  } else {
    String result = oext == "rtf"   ? EncodeRTF(doc)
                    : oext == "txt" ? ToUtf8(doc.GetPlainText())
                                    : RichTextToQtf(doc);
    saved = SaveFile(out, result);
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
