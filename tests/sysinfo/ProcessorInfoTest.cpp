#include "sysinfo/ProcessorInfo.h"

#include "platform/host/CpuProbe.h"
#include "platform/host/FakeCpuProbe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

using host::FakeCpuProbe;

// Installs a modelled processor for one test and puts the previous probe back afterwards.
class FakeProcessor {
public:
    explicit FakeProcessor(const FakeCpuProbe::Model& model) {
        auto fake = std::make_unique<FakeCpuProbe>(model);
        FFake = fake.get();
        FPrevious = host::SetCpuProbe(std::move(fake));
    }
    ~FakeProcessor() { host::SetCpuProbe(std::move(FPrevious)); }

    FakeCpuProbe& Probe() { return *FFake; }

private:
    FakeCpuProbe* FFake;
    std::unique_ptr<host::CpuProbe> FPrevious;
};

constexpr DWORD kRunningFlags = WF_PMODE | WF_ENHANCED | WF_CPU486;

FakeCpuProbe::Model WithPrivilegedIo(FakeCpuProbe::Model model) {
    // A program allowed port I/O runs with bits 12 and 13 at 1, and cannot clear them.
    model.Flags |= 0x3000;
    return model;
}

struct NameCase {
    const char* Processor;
    FakeCpuProbe::Model Model;
    DWORD WinFlags;
    int Code;
    const char* Name;
    bool Identifies; // whether the probe reaches the identification instruction
};

const NameCase kNameCases[] = {
    {"8086", FakeCpuProbe::Cpu8086(), WF_PMODE, 0, "8086", false},
    {"80386", FakeCpuProbe::Cpu386(), kRunningFlags, 2, "80386", false},
    {"80486 without identification", FakeCpuProbe::Cpu486WithoutIdentify(), kRunningFlags, 3,
     "80486", false},
    {"family 4", FakeCpuProbe::Family(4), kRunningFlags, 3, "80486", true},
    {"family 5", FakeCpuProbe::Family(5), kRunningFlags, 4, "Pentium", true},
    {"family 6 is named by its code", FakeCpuProbe::Family(6), kRunningFlags, 5, "P5", true},
    {"family 15 with an extended family", FakeCpuProbe::Family(15), kRunningFlags, 14, "P14", true},
    {"family 2 (code 1)", FakeCpuProbe::Family(2), kRunningFlags, 1, "P1", true},
    {"family 0 wraps the byte", FakeCpuProbe::Family(0), kRunningFlags, 255, "P255", true},
    {"I/O privilege bits stuck at 1", WithPrivilegedIo(FakeCpuProbe::Family(6)), kRunningFlags, 5,
     "P5", true},
    {"no Windows flags at all", FakeCpuProbe::Family(5), 0, 4, "Pentium", true},
};

TEST(ProcessorName, NamesEachModelledProcessor) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.Processor);
        {
            FakeProcessor processor(c.Model);
            EXPECT_EQ(ProcessorClass(), c.Code);
        }
        FakeProcessor processor(c.Model);
        std::string name = ProcessorName(c.WinFlags);
        EXPECT_EQ(name, c.Name);
        EXPECT_LE(name.size(), 40u);
        // Anything else would be an invalid instruction on that processor.
        EXPECT_EQ(processor.Probe().InvalidCalls(), 0);
        EXPECT_EQ(processor.Probe().Calls(FakeCpuProbe::Primitive::Identify), c.Identifies ? 1 : 0);
        if (c.Identifies) {
            EXPECT_EQ(processor.Probe().LastIdentifyFunction(), 1);
        }
    }
}

TEST(ProcessorName, A286RunsNoProbeInstruction) {
    const DWORD kFlags[] = {WF_CPU286, WF_CPU286 | WF_PMODE | WF_STANDARD, 0xFFFFFFFFu};
    for (DWORD flags : kFlags) {
        SCOPED_TRACE(flags);
        // A processor the probe would name differently, to tell the flag from the probe.
        FakeProcessor processor(FakeCpuProbe::Family(6));
        EXPECT_EQ(ProcessorName(flags), "80286");
        EXPECT_EQ(processor.Probe().TotalCalls(), 0);
    }
}

#if defined(__x86_64__) || defined(__i386__)

// The family as Linux reports it, which adds the extended family to a base family of 15; 0 when
// the system does not say.
int LinuxCpuFamily() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("cpu family", 0) == 0) {
            std::size_t colon = line.find(':');
            if (colon != std::string::npos)
                return std::stoi(line.substr(colon + 1));
        }
    }
    return 0;
}

TEST(HostCpuProbe, ChangesEachFlagOnlyForTheProbe) {
    std::unique_ptr<host::CpuProbe> probe = host::CreateHostCpuProbe();
    struct Flag {
        const char* Name;
        std::uint32_t Mask;
    };
    const Flag kFlags[] = {{"alignment check", 0x40000}, {"identification", 0x200000}};
    for (const Flag& flag : kFlags) {
        SCOPED_TRACE(flag.Name);
        std::uint32_t before = probe->ReadFlags32();
        std::uint32_t readBack = probe->WriteFlags32(before ^ flag.Mask);
        EXPECT_NE(readBack & flag.Mask, before & flag.Mask) << "every x86-64 has this flag";
        EXPECT_EQ(probe->ReadFlags32() & flag.Mask, before & flag.Mask) << "not restored";
    }
    // Bits 12 to 15 cannot all stay at 1 on anything newer than an 8086.
    std::uint16_t readBack16 = probe->WriteFlags16(probe->ReadFlags16() & 0x0FFF);
    EXPECT_NE(readBack16 & 0xF000, 0xF000);
}

TEST(HostCpuProbe, ClassIsTheBaseFamilyLessOne) {
    int family = LinuxCpuFamily();
    if (family == 0)
        GTEST_SKIP() << "no processor family in /proc/cpuinfo";
    int baseFamily = family >= 15 ? 15 : family;
    // Replacing a fake by nothing must bring the host's own probe back.
    FakeProcessor processor(FakeCpuProbe::Family(2));
    host::SetCpuProbe(nullptr);
    EXPECT_EQ(ProcessorClass(), baseFamily - 1);
    std::string name = ProcessorName(GetWinFlags());
#if defined(__x86_64__)
    for (const char* older : {"80286", "8086", "80386", "80486"})
        EXPECT_NE(name, older);
#endif
}

#else

TEST(HostCpuProbe, StandsInForAProcessorOfFamily6) {
    FakeProcessor processor(FakeCpuProbe::Cpu8086());
    host::SetCpuProbe(nullptr);
    EXPECT_EQ(ProcessorName(GetWinFlags()), "P5");
}

#endif

} // namespace
