#pragma once
// Maps opaque handles to the objects behind them. A handle is (generation << 16 | slot + 1): a
// freed slot gets a new generation, so a stale handle is rejected instead of reaching the
// slot's next tenant.
#include <cstdint>
#include <memory>
#include <vector>

namespace win {

template <typename T, typename Handle> class HandleTable {
public:
    using Object = T;

    // Takes ownership; returns the new handle.
    Handle Add(std::unique_ptr<Object> object) {
        std::size_t slot = FindFreeSlot();
        FSlots[slot].Object = std::move(object);
        return Encode(slot, FSlots[slot].Generation);
    }

    // The object, or nullptr for a null, stale or foreign handle.
    Object* Find(Handle h) const {
        auto value = reinterpret_cast<std::uintptr_t>(h);
        if (value == 0 || (value >> 32) != 0)
            return nullptr;
        std::size_t slot = (value & 0xFFFF) - 1;
        std::uint32_t generation = std::uint32_t(value >> 16) & 0xFFFF;
        if (slot >= FSlots.size() || FSlots[slot].Generation != generation)
            return nullptr;
        return FSlots[slot].Object.get();
    }

    // Releases the object; false when the handle is not valid.
    bool Remove(Handle h) {
        return Take(h) != nullptr; // the object is destroyed after its slot is already free
    }

    // Frees the handle's slot and hands its object to the caller; nullptr for an invalid handle.
    std::unique_ptr<Object> Take(Handle h) {
        if (!Find(h))
            return nullptr;
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(h) & 0xFFFF) - 1;
        std::unique_ptr<Object> gone = std::move(FSlots[slot].Object);
        FSlots[slot].Generation = (FSlots[slot].Generation + 1) & 0xFFFF;
        if (FSlots[slot].Generation == 0)
            FSlots[slot].Generation = 1;
        return gone;
    }

    // Every live handle, oldest slot first.
    std::vector<Handle> All() const {
        std::vector<Handle> out;
        for (std::size_t i = 0; i < FSlots.size(); ++i)
            if (FSlots[i].Object)
                out.push_back(Encode(i, FSlots[i].Generation));
        return out;
    }

    // Whether `test(object)` holds for any live object; walks the slots without copying them.
    template <typename Test> bool AnyOf(Test test) const {
        for (const Slot& s : FSlots)
            if (s.Object && test(*s.Object))
                return true;
        return false;
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& s : FSlots)
            n += s.Object != nullptr;
        return n;
    }

    void Clear() { FSlots.clear(); }

private:
    struct Slot {
        std::unique_ptr<T> Object;
        std::uint32_t Generation = 1;
    };

    std::size_t FindFreeSlot() {
        for (std::size_t i = 0; i < FSlots.size(); ++i)
            if (!FSlots[i].Object)
                return i;
        FSlots.emplace_back();
        return FSlots.size() - 1;
    }

    static Handle Encode(std::size_t slot, std::uint32_t generation) {
        return reinterpret_cast<Handle>((std::uintptr_t(generation) << 16) | (slot + 1));
    }

    std::vector<Slot> FSlots;
};

} // namespace win
