#include "bench/InstructionCounter.h"

#include <cstring>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bench {

InstructionCounter::InstructionCounter() {
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    // User space only: allowed at the usual paranoia level, and the kernel's share is not ours.
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    FFd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

InstructionCounter::~InstructionCounter() {
    if (FFd >= 0)
        close(FFd);
}

std::uint64_t InstructionCounter::Read() const {
    std::uint64_t value = 0;
    if (FFd < 0 || read(FFd, &value, sizeof value) != ssize_t(sizeof value))
        return 0;
    return value;
}

} // namespace bench
