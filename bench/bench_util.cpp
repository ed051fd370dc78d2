/*
 * Reads the process's own figures for the bench programs: peak and current resident memory from
 * the kernel, a monotonic clock in seconds, and CPU time of all threads.
 */
#include "bench/bench_util.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace quibo {

std::int64_t PeakResidentBytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // ru_maxrss is in kilobytes on Linux, so 2048 becomes 2097152 bytes.
  return std::int64_t(u.ru_maxrss) * 1024;
}

std::int64_t ResidentBytes() {
  long long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    // statm gives total then resident size in pages; a missing or short file yields 0.
    if (std::fscanf(f, "%lld %lld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(f);
  }
  return std::int64_t(resident) * sysconf(_SC_PAGESIZE);
}

double BenchSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace quibo

namespace quibo {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace quibo
