// rtf_gate_probe FILE TEXT_OUT [THEIR_TEXT]: what quibo makes of one real RTF file, for the
// gate over the public corpus (scripts/rtf-gate). It opens the file as the window does,
// writes the document's plain text to TEXT_OUT (UTF-8, a line a paragraph) and prints one
// line of tab-separated figures:
//   read_ms  peak_kb  whole  pages  page_w  page_h  rtf_same  qtf_same  rtf_stable  agree  extra
// read_ms is the CPU time of opening the file, peak_kb the peak memory as the document
// stands read; whole is 1 when the document holds all the file held; pages and the first
// page's size in points come from the PDF export; rtf_same and qtf_same are 1 when the document saved as RTF
// (as QTF) and read again is the same document (compared as QTF); rtf_stable is 1 when that second document
// saves to the same RTF bytes as the first. agree is the share of THEIR_TEXT's words (another program's
// reading of the file) that our text has in the same order, extra the share of our words outside that common
// order ("-" without THEIR_TEXT). Exit 0 with the figures; 1 when the file cannot be read (with the reason on
// stderr).
#include "app/document_export.h"
#include "formats/document_io.h"
#include "formats/plain_text.h"
#include "formats/qtf_writer.h"
#include "formats/rtf_reader.h"
#include "formats/rtf_writer.h"
#include "platform/core/file.h"
#include "platform/core/stream.h"
#include "richtext/model/richtext.h"

#include <sys/resource.h>

#include <ctime>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quibo {
namespace {

long PeakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The page count and the first page's size of a PDF that our writer made.
struct PdfPages {
  int count = 0;
  double width = 0, height = 0;
};

PdfPages ReadPdfPages(const std::string& pdf) {
  PdfPages pages;
  const std::string page = "<< /Type /Page /Parent ", box = "/MediaBox [0 0 ";
  for (size_t at = pdf.find(page); at != std::string::npos; at = pdf.find(page, at + 1)) {
    if (pages.count++ > 0)
      continue;
    size_t b = pdf.find(box, at);
    if (b != std::string::npos &&
        std::sscanf(pdf.c_str() + b + box.size(), "%lf %lf", &pages.width, &pages.height) != 2)
      pages.width = pages.height = 0;
  }
  return pages;
}

bool IsBlank(char32_t c) {
  return c <= ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// The words of a text as numbers, equal words equal numbers across calls.
std::vector<int> Words(std::u32string_view text, std::map<std::u32string, int>& ids) {
  std::vector<int> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i]))
      i++;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i]))
      i++;
    if (i > start)
      words.push_back(
          ids.emplace(std::u32string(text.substr(start, i - start)), int(ids.size())).first->second);
  }
  return words;
}

// The length of the longest common subsequence of a and b, from the fewest insertions and
// deletions that turn one into the other (the greedy O((N+M)D) walk over diagonals), so
// that texts that mostly agree cost about their length.
size_t CommonInOrder(const std::vector<int>& a, const std::vector<int>& b) {
  const long n = long(a.size()), m = long(b.size()), most = n + m;
  std::vector<long> reach(2 * most + 3, 0);
  const long off = most + 1;
  for (long d = 0; d <= most; d++) {
    for (long k = -d; k <= d; k += 2) {
      long x = (k == -d || (k != d && reach[off + k - 1] < reach[off + k + 1])) ? reach[off + k + 1]
                                                                                : reach[off + k - 1] + 1;
      long y = x - k;
      while (x < n && y < m && a[x] == b[y])
        x++, y++;
      reach[off + k] = x;
      if (x >= n && y >= m)
        return size_t((n + m - d) / 2);
    }
  }
  return 0;
}

double CpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

std::optional<OpenedDocument> Open(const String& in) {
  std::optional<String> data = LoadFile(in);
  if (!data) {
    std::fprintf(stderr, "rtf_gate_probe: cannot read %s\n", in.c_str());
    return std::nullopt;
  }
  OpenedDocument opened = OpenDocumentBytes(in, std::move(*data));
  if (!opened.Ok()) {
    std::fprintf(stderr, "rtf_gate_probe: %s: %s\n", in.c_str(), opened.error.c_str());
    return std::nullopt;
  }
  return opened;
}

int Run(const String& in, const String& text_out, const char* their_text) {
  // The peak memory is the first open's; the time a second open's CPU time, once fonts and
  // code pages are loaded, so that neither a busy machine nor a cold font cache moves it.
  if (!Open(in))
    return 1;
  long peak_kb = PeakKilobytes();
  double start = CpuMilliseconds();
  std::optional<OpenedDocument> opened = Open(in);
  double read_ms = CpuMilliseconds() - start;
  if (!opened)
    return 1;
  const RichText& doc = opened->doc;

  WString text = DocumentPlainText(doc, LineEnd::kLf);
  if (!SaveFile(text_out, ToUtf8(text))) {
    std::fprintf(stderr, "rtf_gate_probe: cannot write %s\n", text_out.c_str());
    return 1;
  }
  PdfPages pages = ReadPdfPages(DocumentPdf(doc));

  String qtf = RichTextToQtf(doc);
  String rtf = EncodeRTF(doc);
  RichText again = ParseRTF(rtf);
  bool rtf_same = RichTextToQtf(again) == qtf;
  bool qtf_same = RichTextToQtf(ParseQTF(qtf)) == qtf;
  bool rtf_stable = EncodeRTF(again) == rtf;

  String agreement = "-\t-";
  if (their_text) {
    std::optional<String> theirs = LoadFile(their_text);
    if (!theirs) {
      std::fprintf(stderr, "rtf_gate_probe: cannot read %s\n", their_text);
      return 1;
    }
    std::map<std::u32string, int> ids;
    std::vector<int> ours = Words(text, ids), other = Words(FromUtf8(*theirs), ids);
    size_t common = CommonInOrder(ours, other);
    char figures[64];
    std::snprintf(figures, sizeof figures, "%.3f\t%.3f", other.empty() ? 1.0 : double(common) / other.size(),
                  ours.empty() ? 0.0 : double(ours.size() - common) / ours.size());
    agreement = figures;
  }
  std::printf("%.1f\t%ld\t%d\t%d\t%.0f\t%.0f\t%d\t%d\t%d\t%s\n", read_ms, peak_kb,
              opened->ReadWhole() ? 1 : 0, pages.count, pages.width, pages.height, rtf_same, qtf_same,
              rtf_stable, agreement.c_str());
  return 0;
}

} // namespace
} // namespace quibo

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: rtf_gate_probe FILE TEXT_OUT [THEIR_TEXT]\n");
    return 2;
  }
  return quibo::Run(argv[1], argv[2], argc == 4 ? argv[3] : nullptr);
}
