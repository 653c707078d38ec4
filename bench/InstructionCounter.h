#pragma once
// Counts the instructions this thread retires in user space, through perf_event_open. Many
// virtual machines and containers give no hardware counters; then Available() is false and the
// benchmarks leave the figure out (callgrind counts instructions instead).
#include <cstdint>

namespace bench {

class InstructionCounter {
public:
    InstructionCounter();
    ~InstructionCounter();
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool Available() const { return FFd >= 0; }
    // Instructions retired since the counter was opened; 0 when not available.
    std::uint64_t Read() const;

private:
    int FFd = -1;
};

} // namespace bench
