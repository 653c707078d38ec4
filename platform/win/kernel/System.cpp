/*
 * Keeps the process's single window system behind one owning pointer, which InstallSystem fills
 * and RemoveSystem empties. Backend, Machine, Fonts and TimerSlots read it through Current, which
 * throws std::logic_error while nothing is installed. KernelIfRunning returns nullptr instead, so
 * GetFreeSpace can ask first.
 */
#include "platform/win/kernel/System.h"

#include <stdexcept>

namespace win {
namespace {

struct Running {
    SystemConfig Config;
    KernelState Kernel;
};
std::unique_ptr<Running> TheSystem;

Running& Current() {
    if (!TheSystem)
        throw std::logic_error("the window system is not running");
    return *TheSystem;
}

} // namespace

void InstallSystem(SystemConfig config) {
    if (TheSystem)
        throw std::logic_error("the window system is already running");
    if (!config.Backend)
        throw std::invalid_argument("the window system needs a display backend");
    if (!config.Machine)
        config.Machine = host::CreateLinuxMachine();
    if (!config.Fonts)
        config.Fonts = raster::CreateFreeTypeEngine();
    // Assigned only after the checks and the default engines, so an exception from those leaves
    // nothing installed.
    TheSystem = std::make_unique<Running>();
    TheSystem->Config = std::move(config);
}

void RemoveSystem() {
    TheSystem.reset();
}

bool IsRunning() {
    return TheSystem != nullptr;
}

KernelState* KernelIfRunning() {
    return TheSystem ? &TheSystem->Kernel : nullptr;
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
