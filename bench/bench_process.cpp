// How soon a Cancel ends a program that hangs, alone or with a helper of its own (as a
// CUPS tool may): from the moment the cancel question answers yes to the moment the run
// returns, the program's group ended and waited for.
#include "platform/core/process.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace quibo {
namespace {

void BM_CancelEndsAHangingProgram(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Vector<String> argv =
      state.range(0) ? Vector<String>{"sh", "-c", "sleep 300 & wait"} : Vector<String>{"sleep", "300"};
  state.SetLabel(state.range(0) ? "with a helper" : "alone");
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
    ProcessResult r = RunProcess(argv, o);
    const double seconds = std::chrono::duration<double>(Clock::now() - asked).count();
    if (!r.cancelled) {
      state.SkipWithError("the program was not cancelled");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_CancelEndsAHangingProgram)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quibo

BENCHMARK_MAIN();
