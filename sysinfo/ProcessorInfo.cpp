#include "sysinfo/ProcessorInfo.h"

#include "platform/host/CpuProbe.h"

#include <cstdio>

namespace {

constexpr std::uint16_t kHighFlags16 = 0xF000; // bits 12 to 15
constexpr std::uint32_t kAlignmentCheck = 0x40000;
constexpr std::uint32_t kIdentification = 0x200000;
constexpr std::size_t kMaxNameLength = 40;

} // namespace

BYTE ProcessorClass() {
    host::CpuProbe& probe = host::CurrentCpuProbe();

    // An 8086 cannot clear bits 12 to 15 of its flags.
    std::uint16_t flags16 = probe.ReadFlags16();
    if ((probe.WriteFlags16(flags16 & 0x0FFF) & kHighFlags16) == kHighFlags16)
        return 0;

    // The 80386 has no alignment-check flag.
    std::uint32_t flags32 = probe.ReadFlags32();
    if (probe.WriteFlags32(flags32 ^ kAlignmentCheck) == flags32)
        return 2;

    // An identification flag that cannot be changed means there is no identification instruction.
    flags32 = probe.ReadFlags32();
    if (probe.WriteFlags32(flags32 ^ kIdentification) == flags32)
        return 3;

    std::uint32_t family = (probe.Identify(1) & 0x0F00) >> 8;
    return BYTE(family - 1);
}

std::string ProcessorName(DWORD winFlags) {
    // The probe uses 32-bit instructions that a 286 does not have.
    if (winFlags & WF_CPU286)
        return "80286";
    BYTE code = ProcessorClass();
    switch (code) {
    case 0:
        return "8086";
    case 2:
        return "80386";
    case 3:
        return "80486";
    case 4:
        return "Pentium";
    default: {
        char name[kMaxNameLength + 1];
        std::snprintf(name, sizeof name, "P%d", int(code));
        return name;
    }
    }
}
