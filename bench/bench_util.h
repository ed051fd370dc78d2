// What the bench programs share: the test documents and peak memory.
#pragma once

#include "platform/core/text.h"

#include <cstdint>

namespace quibo {

// The page counts the figures are given for.
constexpr int kBenchPages[] = {10, 200, 2000};

// Peak resident memory of the process so far, in bytes.
std::int64_t PeakResidentBytes();
// Resident memory of the process now, in bytes.
std::int64_t ResidentBytes();

// Seconds since an arbitrary start (monotonic).
double BenchSeconds();

// CPU seconds the process has used (all its threads).
double ProcessCpuSeconds();

} // namespace quibo
