#include "platform/win/kernel/Heaps.h"

#include <array>
#include <cassert>

namespace win {
namespace {

constexpr std::size_t KindCount = std::size_t(HeapRecord::Region) + 1;

// What the system itself holds in each heap before the program makes anything: the desktop,
// the shell's windows and menus, the drivers' brushes and fonts. Chosen so that a fresh system
// shows what a Windows 3.1 desktop with a few programs open showed: high eighties percent free.
constexpr std::size_t UserStartupBytes = 7680; // 88% free
constexpr std::size_t GdiStartupBytes = 8704;  // 86% free, before the stock objects

std::array<std::size_t, KindCount> Counts{};

std::size_t StartupBytes(Heap heap) {
    return heap == Heap::User ? UserStartupBytes : GdiStartupBytes;
}

} // namespace

Heap HeapOf(HeapRecord kind) {
    return kind <= HeapRecord::Timer ? Heap::User : Heap::Gdi;
}

std::size_t RecordSize(HeapRecord kind) {
    switch (kind) {
    case HeapRecord::WindowClass:
        return 48;
    case HeapRecord::Window:
        return 96;
    case HeapRecord::Menu:
        return 32;
    case HeapRecord::MenuItem:
        return 24;
    case HeapRecord::Timer:
        return 16;
    case HeapRecord::DeviceContext:
        return 128;
    case HeapRecord::Font:
        return 64;
    case HeapRecord::Brush:
        return 32;
    case HeapRecord::Pen:
        return 32;
    case HeapRecord::Bitmap:
        return 48;
    case HeapRecord::Region:
        return 32;
    }
    return 0;
}

std::size_t HeapUsed(Heap heap) {
    std::size_t used = StartupBytes(heap);
    for (std::size_t i = 0; i < KindCount; ++i) {
        auto kind = HeapRecord(i);
        if (HeapOf(kind) == heap)
            used += Counts[i] * RecordSize(kind);
    }
    return used;
}

bool HeapCharge(HeapRecord kind) {
    if (HeapUsed(HeapOf(kind)) + RecordSize(kind) > HeapSize)
        return false;
    ++Counts[std::size_t(kind)];
    return true;
}

void HeapRelease(HeapRecord kind) {
    auto& count = Counts[std::size_t(kind)];
    assert(count > 0 && "a heap record was released that was never charged");
    if (count > 0)
        --count;
}

unsigned HeapFreePercent(Heap heap) {
    std::size_t used = HeapUsed(heap);
    std::size_t free = used >= HeapSize ? 0 : HeapSize - used;
    return unsigned(free * 100 / HeapSize);
}

void HeapReset() {
    Counts.fill(0);
}

} // namespace win
