#pragma once
// Readings of the real machine that the window layer reports as KERNEL calls.
// Tests and the scenario runner replace it with a fake.
#include <cstdint>
#include <memory>
#include <string>

namespace host {

class Machine {
public:
    virtual ~Machine() = default;
    // Bytes that programs can still get: MemAvailable + SwapFree, read afresh at every call.
    virtual std::int64_t FreeMemoryBytes() = 0;
    // The root of the installed system's programs ("/usr").
    virtual std::string WindowsDirectory() = 0;
    // The directory of the system's shared libraries that this process loaded.
    virtual std::string SystemDirectory() = 0;
};

// The Linux machine: /proc/meminfo (sysinfo(2) when it cannot be read), the loaded libc's folder.
std::unique_ptr<Machine> CreateLinuxMachine(std::string meminfoPath = "/proc/meminfo");

} // namespace host
