#pragma once
// The processor's flag register and identification instruction, as the processor-class probe
// uses them. Each primitive leaves the flags as it found them, so a probe step never leaves the
// processor in a state the rest of the program did not expect.
#include <cstdint>
#include <memory>

namespace host {

class CpuProbe {
public:
    virtual ~CpuProbe() = default;

    // The low 16 bits of the flag register.
    virtual std::uint16_t ReadFlags16() = 0;
    // Write the low 16 bits of the flag register and return them as read back at once.
    virtual std::uint16_t WriteFlags16(std::uint16_t flags) = 0;
    // The 32-bit flag register.
    virtual std::uint32_t ReadFlags32() = 0;
    // Write the 32-bit flag register and return it as read back at once.
    virtual std::uint32_t WriteFlags32(std::uint32_t flags) = 0;
    // Execute the identification instruction with EAX = function and return EAX. Only valid on a
    // processor whose identification flag (bit 21) can be changed.
    virtual std::uint32_t Identify(std::uint32_t function) = 0;
};

// The processor this process runs on. On x86 and x86-64 the primitives run the real instructions;
// elsewhere a model of a processor with the identification instruction reporting family 6.
std::unique_ptr<CpuProbe> CreateHostCpuProbe();

// The probe the program uses; the host's own until SetCpuProbe installs another. The probe is a
// process-wide setting of the user-interface thread, meant for tests and the scenario runner.
CpuProbe& CurrentCpuProbe();
// Install a probe and return the one it replaces; nullptr puts the host's own back.
std::unique_ptr<CpuProbe> SetCpuProbe(std::unique_ptr<CpuProbe> probe);

} // namespace host
