// bench_memory FILE.rtf: peak resident memory of holding a document read from its RTF,
// as a user opens it, and of laying it out on A4 pages as the editor shows it, beside
// the peak of the process before reading.
#include "bench/bench_util.h"
#include "bench/page_painting.h"
#include "formats/rtf_reader.h"
#include "platform/core/file.h"
#include "richtext/model/richtext.h"

#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
  using namespace quibo;
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_memory FILE.rtf\n");
    return 2;
  }
  std::int64_t start = PeakResidentBytes();
  std::optional<String> rtf = LoadFile(argv[1]);
  if (!rtf) {
    std::fprintf(stderr, "bench_memory: cannot read %s\n", argv[1]);
    return 1;
  }
  std::size_t file_bytes = rtf->size();
  RichText doc = ParseRTF(*rtf);
  rtf.reset();
  std::int64_t held = PeakResidentBytes();
  int pages = BenchPageCount(doc, BenchPageRect());
  std::int64_t laid_out = PeakResidentBytes();
  std::printf(
      "memory: %s (%.1f MB of RTF, %d parts, %d positions, %d pages): peak resident %.1f MB "
      "read, %.1f MB laid out, %.1f MB over the process at start\n",
      argv[1], file_bytes / 1048576.0, doc.GetPartCount(), doc.GetLength(), pages, held / 1048576.0,
      laid_out / 1048576.0, (laid_out - start) / 1048576.0);
  return 0;
}
