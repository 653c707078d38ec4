#include "platform/host/FakeCpuProbe.h"

namespace host {
namespace {

constexpr std::uint32_t kAlignmentCheck = 0x40000;
constexpr std::uint32_t kIdentification = 0x200000;
// Bit 1 always reads 1 and bit 15 always 0; bits 12 and 13 (the I/O privilege level) cannot be
// changed by a program running in user mode.
constexpr std::uint32_t kFixedInUserMode = 0xB002;

} // namespace

FakeCpuProbe::Model FakeCpuProbe::Cpu8086() {
    Model model;
    model.Flags = 0xF002;
    model.FixedBits = 0xF002;
    model.Has32BitFlags = false;
    return model;
}

FakeCpuProbe::Model FakeCpuProbe::Cpu386() {
    Model model;
    model.Flags = 0x0202;
    // Neither the alignment-check nor the identification flag exists yet.
    model.FixedBits = kFixedInUserMode | kAlignmentCheck | kIdentification;
    return model;
}

FakeCpuProbe::Model FakeCpuProbe::Cpu486WithoutIdentify() {
    Model model;
    model.Flags = 0x0202;
    model.FixedBits = kFixedInUserMode | kIdentification;
    return model;
}

FakeCpuProbe::Model FakeCpuProbe::WithIdentify(std::uint32_t eax) {
    Model model;
    model.Flags = 0x0202;
    model.FixedBits = kFixedInUserMode;
    model.IdentifyEax = eax;
    return model;
}

FakeCpuProbe::Model FakeCpuProbe::Family(int family) {
    switch (family) {
    case 4:
        return WithIdentify(0x00000480); // a 486 that has the instruction: model 8, stepping 0
    case 5:
        return WithIdentify(0x00001532); // an OverDrive processor: type field (bits 12-13) is 1
    case 6:
        return WithIdentify(0x000906EA); // extended model 9, model 14, stepping 10
    case 15:
        return WithIdentify(0x00A20F10); // extended family 10 on top of the base family 15
    default:
        return WithIdentify((std::uint32_t(family & 0x0F) << 8) | 0x00010034);
    }
}

std::uint32_t FakeCpuProbe::ReadBack(std::uint32_t written) const {
    return (written & ~FModel.FixedBits) | (FModel.Flags & FModel.FixedBits);
}

std::uint16_t FakeCpuProbe::ReadFlags16() {
    Count(Primitive::ReadFlags16);
    return std::uint16_t(FModel.Flags);
}

std::uint16_t FakeCpuProbe::WriteFlags16(std::uint16_t flags) {
    Count(Primitive::WriteFlags16);
    return std::uint16_t(ReadBack((FModel.Flags & 0xFFFF0000u) | flags));
}

std::uint32_t FakeCpuProbe::ReadFlags32() {
    Count(Primitive::ReadFlags32);
    if (!FModel.Has32BitFlags) {
        ++FInvalidCalls;
        return FModel.Flags & 0xFFFF;
    }
    return FModel.Flags;
}

std::uint32_t FakeCpuProbe::WriteFlags32(std::uint32_t flags) {
    Count(Primitive::WriteFlags32);
    if (!FModel.Has32BitFlags) {
        ++FInvalidCalls;
        return FModel.Flags & 0xFFFF;
    }
    return ReadBack(flags);
}

std::uint32_t FakeCpuProbe::Identify(std::uint32_t function) {
    Count(Primitive::Identify);
    FLastFunction = function;
    if (!FModel.Has32BitFlags || (FModel.FixedBits & kIdentification)) {
        ++FInvalidCalls;
        return 0;
    }
    return function == 1 ? FModel.IdentifyEax : 0;
}

int FakeCpuProbe::TotalCalls() const {
    int total = 0;
    for (int calls : FCalls)
        total += calls;
    return total;
}

} // namespace host
