/*
 * Brings up the configuration, the heaps, GDI and USER in that order, and ends USER, GDI and the
 * system in reverse.
 */
#include "platform/win/Startup.h"

#include "platform/win/gdi/GdiSubsystem.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/user/UserSubsystem.h"

namespace win {

void Startup(SystemConfig config) {
    InstallSystem(std::move(config));
    HeapReset();
    GdiStartup();
    UserStartup();
}

void Shutdown() {
    if (!IsRunning())
        return;
    UserShutdown();
    GdiShutdown();
    RemoveSystem();
}

} // namespace win
