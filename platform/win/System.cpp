/*
 * Owns the single running window system and hands out its parts by reference; the accessors throw
 * while none is running. Startup checks and completes the configuration before it stores anything,
 * so a refused call leaves no half-started system behind.
 */
#include "platform/win/System.h"

#include "platform/win/Heaps.h"
#include "platform/win/Subsystems.h"

#include <stdexcept>

namespace win {
namespace {

struct Running {
    SystemConfig Config;
};
std::unique_ptr<Running> TheSystem;

Running& Current() {
    if (!TheSystem)
        throw std::logic_error("the window system is not running");
    return *TheSystem;
}

} // namespace

void Startup(SystemConfig config) {
    if (TheSystem)
        throw std::logic_error("the window system is already running");
    if (!config.Backend)
        throw std::invalid_argument("the window system needs a display backend");
    if (!config.Machine)
        config.Machine = host::CreateLinuxMachine();
    if (!config.Fonts)
        config.Fonts = raster::CreateFreeTypeEngine();
    // Set before the heaps and the two halves start, so that their startup code can already use
    // the accessors.
    TheSystem = std::make_unique<Running>();
    TheSystem->Config = std::move(config);
    HeapReset();
    GdiStartup();
    UserStartup();
}

void Shutdown() {
    if (!TheSystem)
        return;
    // Reverse order of Startup; the backend goes last, so cleanup can still reach it.
    UserShutdown();
    GdiShutdown();
    TheSystem.reset();
}

bool IsRunning() {
    return TheSystem != nullptr;
}

display::Backend& Backend() {
    return *Current().Config.Backend;
}
host::Machine& Machine() {
    return *Current().Config.Machine;
}
raster::FontEngine& Fonts() {
    return *Current().Config.Fonts;
}
int TimerSlots() {
    return Current().Config.TimerSlots;
}

} // namespace win
