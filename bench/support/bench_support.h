#pragma once

#include <benchmark/benchmark.h>
#include <cstdint>

// Peak resident memory of this process so far, in bytes.
int64_t PeakResidentBytes();
// Adds rows/s and peak memory counters to a finished benchmark state.
void ReportRowsAndPeak(benchmark::State &state, int64_t rowsPerIteration);
