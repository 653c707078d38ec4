#pragma once
// A set of enumeration values, as the platform's "set of" types: TFontStyles, TShiftState.
// Holds up to 64 members; member i is the enumeration value with ordinal i.
#include <cstdint>
#include <initializer_list>

template <typename E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members) {
        for (E member : members)
            FBits |= Bit(member);
    }
    static constexpr TSet FromBits(std::uint64_t bits) {
        TSet set;
        set.FBits = bits;
        return set;
    }
    constexpr std::uint64_t Bits() const { return FBits; }

    constexpr bool Contains(E member) const { return (FBits & Bit(member)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E member) {
        FBits |= Bit(member);
        return *this;
    }
    constexpr TSet& Exclude(E member) {
        FBits &= ~Bit(member);
        return *this;
    }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
    friend constexpr bool operator==(TSet a, TSet b) = default;

private:
    static constexpr std::uint64_t Bit(E member) {
        return std::uint64_t(1) << static_cast<unsigned>(member);
    }
    std::uint64_t FBits = 0;
};
