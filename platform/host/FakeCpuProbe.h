#pragma once
// A modelled processor for tests: which flag bits a write can change, what the identification
// instruction reports, and a count of every primitive called, so a test can see that a probe
// step ran or was skipped.
#include "platform/host/CpuProbe.h"

#include <cstdint>

namespace host {

class FakeCpuProbe : public CpuProbe {
public:
    enum class Primitive { ReadFlags16, WriteFlags16, ReadFlags32, WriteFlags32, Identify };

    struct Model {
        std::uint32_t Flags = 0x0002;     // the flag register as the probe finds it
        std::uint32_t FixedBits = 0x8002; // bits that keep their value whatever is written
        bool Has32BitFlags = true;
        std::uint32_t IdentifyEax = 0; // EAX of function 1; meaningful when bit 21 can change
    };

    explicit FakeCpuProbe(const Model& model) : FModel(model) {}

    // Bits 12 to 15 of the flags stick at 1.
    static Model Cpu8086();
    // The alignment-check flag (bit 18) cannot be changed.
    static Model Cpu386();
    // The identification flag (bit 21) cannot be changed: no identification instruction.
    static Model Cpu486WithoutIdentify();
    // All flags can be changed; function 1 reports eax, whose family field is bits 8 to 11.
    static Model WithIdentify(std::uint32_t eax);
    // A typical EAX of function 1 for the family: realistic model, stepping and extended bits
    // around it, so that a probe that does not mask the family field reads a wrong number.
    static Model Family(int family);

    std::uint16_t ReadFlags16() override;
    std::uint16_t WriteFlags16(std::uint16_t flags) override;
    std::uint32_t ReadFlags32() override;
    std::uint32_t WriteFlags32(std::uint32_t flags) override;
    std::uint32_t Identify(std::uint32_t function) override;

    int Calls(Primitive primitive) const { return FCalls[int(primitive)]; }
    int TotalCalls() const;
    // Primitives this model's processor does not have that were called all the same: 32-bit
    // flags on a 16-bit processor, the identification instruction where bit 21 is fixed. On a
    // real processor each of these is an invalid instruction.
    int InvalidCalls() const { return FInvalidCalls; }
    // The function of the last Identify call, or -1 if there was none.
    std::int64_t LastIdentifyFunction() const { return FLastFunction; }

private:
    std::uint32_t ReadBack(std::uint32_t written) const;
    void Count(Primitive primitive) { ++FCalls[int(primitive)]; }

    Model FModel;
    int FCalls[5] = {};
    int FInvalidCalls = 0;
    std::int64_t FLastFunction = -1;
};

} // namespace host
