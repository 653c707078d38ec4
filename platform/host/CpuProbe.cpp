#include "platform/host/CpuProbe.h"

#include "platform/host/FakeCpuProbe.h"

#include <cassert>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace host {
namespace {

#if defined(__x86_64__) || defined(__i386__)

// Setting the trap flag would stop the process with a debug trap at the next instruction.
[[maybe_unused]] constexpr std::uint32_t kTrapFlag = 0x0100; // checked by assertions only

#if defined(__x86_64__)
using NativeFlags = std::uint64_t;

// The pushes below move the stack pointer past the 128-byte red zone first: compiled code may keep
// values there, which a push would overwrite. lea leaves the flags alone, unlike sub and add.
NativeFlags ReadNativeFlags() {
    NativeFlags flags;
    asm volatile("lea -128(%%rsp), %%rsp\n\t"
                 "pushfq\n\t"
                 "popq %0\n\t"
                 "lea 128(%%rsp), %%rsp"
                 : "=r"(flags)
                 :
                 : "memory");
    return flags;
}

// The new flags hold only between the write and the read back: the flags as they were are
// restored in the same instruction sequence. The alignment-check flag in particular must not stay
// set, since Linux enables alignment checking and any unaligned access of compiled code would then
// fault.
NativeFlags WriteNativeFlags(NativeFlags flags) {
    NativeFlags readBack;
    asm volatile("lea -128(%%rsp), %%rsp\n\t"
                 "pushfq\n\t"
                 "pushq %1\n\t"
                 "popfq\n\t"
                 "pushfq\n\t"
                 "popq %0\n\t"
                 "popfq\n\t"
                 "lea 128(%%rsp), %%rsp"
                 : "=&r"(readBack)
                 : "r"(flags)
                 : "cc", "memory");
    return readBack;
}
#else
using NativeFlags = std::uint32_t;

NativeFlags ReadNativeFlags() {
    NativeFlags flags;
    asm volatile("pushfl\n\t"
                 "popl %0"
                 : "=r"(flags)
                 :
                 : "memory");
    return flags;
}

// Restores the flags as they were at once; see the x86-64 version for why that matters.
NativeFlags WriteNativeFlags(NativeFlags flags) {
    NativeFlags readBack;
    asm volatile("pushfl\n\t"
                 "pushl %1\n\t"
                 "popfl\n\t"
                 "pushfl\n\t"
                 "popl %0\n\t"
                 "popfl"
                 : "=&r"(readBack)
                 : "r"(flags)
                 : "cc", "memory");
    return readBack;
}
#endif

class X86CpuProbe : public CpuProbe {
public:
    std::uint16_t ReadFlags16() override { return std::uint16_t(ReadNativeFlags()); }

    // Writing all native bits with the upper ones as they are is what a 16-bit write does, and
    // keeps the stack pushes of the same width as the stack pointer's alignment.
    std::uint16_t WriteFlags16(std::uint16_t flags) override {
        assert(!(flags & kTrapFlag) && "the probe must not set the trap flag");
        NativeFlags merged = (ReadNativeFlags() & ~NativeFlags(0xFFFF)) | flags;
        return std::uint16_t(WriteNativeFlags(merged));
    }

    std::uint32_t ReadFlags32() override { return std::uint32_t(ReadNativeFlags()); }

    std::uint32_t WriteFlags32(std::uint32_t flags) override {
        assert(!(flags & kTrapFlag) && "the probe must not set the trap flag");
        NativeFlags merged = (ReadNativeFlags() & ~NativeFlags(0xFFFFFFFFu)) | flags;
        return std::uint32_t(WriteNativeFlags(merged));
    }

    std::uint32_t Identify(std::uint32_t function) override {
        unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
        __cpuid(function, eax, ebx, ecx, edx);
        return eax;
    }
};

#endif

std::unique_ptr<CpuProbe>& Installed() {
    static std::unique_ptr<CpuProbe> probe;
    return probe;
}

} // namespace

std::unique_ptr<CpuProbe> CreateHostCpuProbe() {
#if defined(__x86_64__) || defined(__i386__)
    return std::make_unique<X86CpuProbe>();
#else
    // No x86 flag register here: stand in for a processor of today, which has the identification
    // instruction and reports family 6.
    return std::make_unique<FakeCpuProbe>(FakeCpuProbe::WithIdentify(0x00000600));
#endif
}

CpuProbe& CurrentCpuProbe() {
    std::unique_ptr<CpuProbe>& probe = Installed();
    if (!probe)
        probe = CreateHostCpuProbe();
    return *probe;
}

std::unique_ptr<CpuProbe> SetCpuProbe(std::unique_ptr<CpuProbe> probe) {
    CurrentCpuProbe();
    std::unique_ptr<CpuProbe> previous = std::move(Installed());
    Installed() = probe ? std::move(probe) : CreateHostCpuProbe();
    return previous;
}

} // namespace host
