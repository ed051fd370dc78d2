// bench_memory FILE.rtf: peak resident memory of holding a document read from its RTF,
// as a user opens it, beside the peak of the process before reading.
#include "bench/bench_util.h"
#include "formats/rtf_reader.h"
#include "platform/core/file.h"
#include "richtext/model/richtext.h"

#include <cstdio>
#include <optional>

int main(int argc, char** argv)
{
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
  std::int64_t peak = PeakResidentBytes();
  std::printf("memory: %s (%.1f MB of RTF, %d parts, %d positions): peak resident %.1f MB, "
              "%.1f MB over the process at start\n",
              argv[1], file_bytes / 1048576.0, doc.GetPartCount(), doc.GetLength(),
              peak / 1048576.0, (peak - start) / 1048576.0);
  return 0;
}
