#pragma once
// Counts the heap allocations of a benchmark program: HeapCounter.cpp replaces the global
// operator new and delete, so every allocation of the program and of the platform is seen.
#include <cstddef>

namespace bench {

// Allocations of at least this many bytes are counted apart: pixel buffers of a panel's size
// and above, which no tick should need.
constexpr std::size_t LargeAllocation = 32 * 1024;

struct HeapCounts {
    long long Allocations = 0;
    long long Bytes = 0;
    long long Large = 0;
};

// Allocations and bytes asked for since the program started.
HeapCounts HeapCountsNow();
// The largest single allocation since the last call of ResetLargestAllocation.
std::size_t LargestAllocation();
void ResetLargestAllocation();

inline HeapCounts operator-(HeapCounts a, HeapCounts b) {
    return {a.Allocations - b.Allocations, a.Bytes - b.Bytes, a.Large - b.Large};
}

} // namespace bench
