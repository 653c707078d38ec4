#pragma once
// The Linux machine's readings. CreateLinuxMachine() is the usual way in; the class and the parser
// are visible so tests can feed fixtures and a fixed fallback reading.
#include "platform/host/Machine.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// (MemAvailable + SwapFree) * 1024 from the text of /proc/meminfo. Empty when MemAvailable is
// missing or either figure is malformed (not a plain decimal count, optionally followed by "kB").
// A missing SwapFree counts as 0 (no swap). Figures too large for 64 bits saturate at INT64_MAX,
// so the result is never negative.
std::optional<std::int64_t> ParseMeminfoFreeBytes(std::string_view text);

// (freeram + bufferram + freeswap) * mem_unit from sysinfo(2), saturating; 0 if the call fails.
std::int64_t SysinfoFreeBytes();

class LinuxMachine : public Machine {
public:
    using FreeBytesReader = std::function<std::int64_t()>;

    // `fallback` is asked whenever `meminfoPath` cannot be read or parsed.
    explicit LinuxMachine(std::string meminfoPath = "/proc/meminfo",
                          FreeBytesReader fallback = SysinfoFreeBytes);
    ~LinuxMachine() override;
    LinuxMachine(const LinuxMachine&) = delete;
    LinuxMachine& operator=(const LinuxMachine&) = delete;

    std::int64_t FreeMemoryBytes() override;
    std::string WindowsDirectory() override;
    std::string SystemDirectory() override;

private:
    // The text of the meminfo file, in FText; valid until the next reading.
    std::optional<std::string_view> ReadMeminfo();

    std::string FMeminfoPath;
    FreeBytesReader FFallback;
    int FKeptFd = -1; // the open proc file, once it has been read once
    std::vector<char> FText;
};

// The folder of the shared library (or program) that holds `address`, resolved to a real
// absolute path; empty when it cannot be told.
std::string LoadedObjectDirectory(const void* address);

} // namespace host
