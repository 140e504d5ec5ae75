#pragma once

#include <cstdlib>

// Minimum measuring time of a benchmark; TOBBLE_BENCH_QUICK=1 shortens it so the test command can run every
// benchmark once as a smoke check without measuring anything.
inline double BenchMinTime(double seconds)
{
    return std::getenv("TOBBLE_BENCH_QUICK") ? 0.01 : seconds;
}
