#pragma once
// Inside GDI: the handle tables of the running system (none while it is not running).
#include "platform/win/gdi/GdiDeviceContexts.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/HandleTable.h"

#include <array>

namespace win {

struct GdiTables {
    HandleTable<GdiObject, HGDIOBJ> Objects;
    HandleTable<DeviceContext, HDC> Contexts;
    std::array<HGDIOBJ, SYSTEM_FONT + 1> Stock{};
    HBITMAP DefaultBitmap = nullptr;
};

// nullptr before GdiStartup and after GdiShutdown.
GdiTables* Gdi();

} // namespace win
