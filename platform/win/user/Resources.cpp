/*
 * Reports free resource percentages: the heaps' own, or three forced figures that replace them
 * until an empty optional is passed.
 */
#include "platform/win/Windows.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/user/ResourceOverride.h"

#include <algorithm>

namespace win {
namespace {
std::optional<std::array<unsigned, 3>> Forced;
}

void ForceFreeResources(std::optional<std::array<unsigned, 3>> percent) {
    Forced = percent;
}

} // namespace win

UINT GetFreeSystemResources(UINT which) {
    using win::Heap;
    // The selector doubles as the array index; a larger one falls to the switch and yields 0.
    if (win::Forced && which <= GFSR_USERRESOURCES)
        return (*win::Forced)[which];
    switch (which) {
    case GFSR_SYSTEMRESOURCES:
        // The scarcer heap decides: 40 and 70 give 40.
        return std::min(win::HeapFreePercent(Heap::User), win::HeapFreePercent(Heap::Gdi));
    case GFSR_GDIRESOURCES:
        return win::HeapFreePercent(Heap::Gdi);
    case GFSR_USERRESOURCES:
        return win::HeapFreePercent(Heap::User);
    default:
        return 0;
    }
}
