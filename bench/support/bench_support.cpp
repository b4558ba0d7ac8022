/*
 * Reads this process's peak memory from getrusage and turns it, with a row count, into the two
 * counters each benchmark reports.
 */
#include "bench_support.h"

#include <sys/resource.h>

int64_t PeakResidentBytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, hence the factor 1024.
    return static_cast<int64_t>(usage.ru_maxrss) * 1024;
}

void ReportRowsAndPeak(benchmark::State &state, int64_t rowsPerIteration)
{
    state.counters["rows_per_s"] = benchmark::Counter(
        static_cast<double>(rowsPerIteration) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0);
}
