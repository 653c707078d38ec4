/*
 * Reports free heap space in percent; the system-wide figure is the tighter of the two heaps, so
 * 80 and 35 give 35.
 */
#include "platform/win/Heaps.h"
#include "platform/win/Windows.h"

#include <algorithm>

UINT GetFreeSystemResources(UINT which) {
    using win::Heap;
    switch (which) {
    case GFSR_SYSTEMRESOURCES:
        return std::min(win::HeapFreePercent(Heap::User), win::HeapFreePercent(Heap::Gdi));
    case GFSR_GDIRESOURCES:
        return win::HeapFreePercent(Heap::Gdi);
    case GFSR_USERRESOURCES:
        return win::HeapFreePercent(Heap::User);
    default:
        return 0;
    }
}
