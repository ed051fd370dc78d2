// How soon a Cancel ends a program that hangs with a helper of its own (as a CUPS tool
// may): from the moment the cancel question answers yes to the moment the run returns,
// the program's group ended and waited for.
#include "platform/core/process.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace quibo {
namespace {

void BM_CancelEndsAHangingProgramAndItsHelper(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    Clock::time_point asked;
    ProcessOptions o;
    o.own_group = true;
    int questions = 0;
    // Asked every few milliseconds; yes once the program has had a few steps to start
    // its helper.
    o.cancel = [&] {
      if (++questions < 5)
        return false;
      asked = Clock::now();
      return true;
    };
    ProcessResult r = RunProcess({"sh", "-c", "sleep 300 & wait"}, o);
    const double seconds = std::chrono::duration<double>(Clock::now() - asked).count();
    if (!r.cancelled) {
      state.SkipWithError("the program was not cancelled");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_CancelEndsAHangingProgramAndItsHelper)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quibo

BENCHMARK_MAIN();
