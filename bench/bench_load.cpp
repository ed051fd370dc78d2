// bench_load reader|open FILE: what the application's worker spends on opening a file,
// against the RTF reader alone on the same bytes. `reader` reads the file (RTF) and runs
// the RTF reader; `open` runs the whole open the main window runs beside its GUI thread
// (LoadDocumentFile), for a file of any kind (the bench script opens a text of a million
// empty lines). Each prints its CPU seconds and the peak resident memory of the
// process; run each mode in a process of its own, as peaks only grow.
#include "app/document_commands.h"
#include "bench/bench_util.h"
#include "formats/rtf_reader.h"
#include "platform/core/file.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

namespace {

double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
  using namespace quibo;
  const bool reader = argc == 3 && std::strcmp(argv[1], "reader") == 0;
  if (argc != 3 || (!reader && std::strcmp(argv[1], "open") != 0)) {
    std::fprintf(stderr, "usage: bench_load reader|open FILE\n");
    return 2;
  }
  const std::int64_t start = PeakResidentBytes();
  const double cpu = CpuSeconds();
  int length = 0;
  if (reader) {
    std::optional<String> rtf = LoadFile(argv[2]);
    if (!rtf) {
      std::fprintf(stderr, "bench_load: cannot read %s\n", argv[2]);
      return 1;
    }
    RichText doc = ParseRTF(*rtf);
    rtf.reset();
    length = doc.GetLength();
  } else {
    LoadedDocument loaded = LoadDocumentFile(argv[2], false);
    if (!loaded.read) {
      std::fprintf(stderr, "bench_load: cannot read %s\n", argv[2]);
      return 1;
    }
    length = loaded.opened.doc.GetLength();
  }
  const double spent = CpuSeconds() - cpu;
  const std::int64_t peak = PeakResidentBytes();
  std::printf("%s %s: %d positions, %.2f s CPU, peak resident %.1f MB (%.1f MB at start)\n", argv[1], argv[2],
              length, spent, peak / 1048576.0, start / 1048576.0);
  return 0;
}
