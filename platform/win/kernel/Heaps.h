#pragma once
// The USER and GDI local heaps of the platform, kept by us: each window-system object is charged a
// fixed record to one 64 KB heap while it lives, so the free share is an exact picture of the
// program's own objects (a leak shows as a falling figure).
#include <cstddef>

namespace win {

enum class Heap { User, Gdi };

enum class HeapRecord {
    // USER
    WindowClass,
    Window,
    Menu,
    MenuItem,
    Timer,
    // GDI
    DeviceContext,
    Font,
    Brush,
    Pen,
    Bitmap,
    Region,
};

constexpr std::size_t HeapSize = 65536;

Heap HeapOf(HeapRecord kind);
std::size_t RecordSize(HeapRecord kind);
// Charges one record; false (nothing charged) when the heap has no room left.
bool HeapCharge(HeapRecord kind);
void HeapRelease(HeapRecord kind);
std::size_t HeapUsed(Heap heap);
// Whole percent free, rounded down.
unsigned HeapFreePercent(Heap heap);
// Back to the start-up figures (what the system itself uses); called by Startup.
void HeapReset();

} // namespace win
