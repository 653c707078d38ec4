#pragma once
// The one window system of the process as KERNEL keeps it: the backend it shows windows on, the
// machine it reads, the font engine it draws text with, and KERNEL's own state. Started and shut
// down by win::Startup and win::Shutdown (platform/win/Startup.h), which start the tiers above.
#include "platform/display/Backend.h"
#include "platform/host/Machine.h"
#include "platform/raster/Font.h"

#include <cstdint>
#include <memory>

namespace win {

struct SystemConfig {
    std::unique_ptr<display::Backend> Backend;
    std::unique_ptr<host::Machine> Machine;
    std::unique_ptr<raster::FontEngine> Fonts; // FreeType when left empty
    int TimerSlots = 32;                       // size of the timer table
};

// What KERNEL keeps for the running system.
struct KernelState {
    // Messages dispatched so far, the one being dispatched (0: none), and the free memory read
    // for it: one reading serves every GetFreeSpace of one message.
    std::uint64_t Dispatched = 0;
    std::uint64_t Dispatching = 0;
    std::uint64_t FreeSpaceMessage = 0;
    std::int64_t FreeSpace = 0;
};

// Takes the configuration as the running system's (its backend must be set; a missing machine
// or font engine becomes the real one). Throws std::logic_error if one is already installed.
void InstallSystem(SystemConfig config);
// Destroys the running system's configuration, the backend last of all.
void RemoveSystem();
bool IsRunning();
// The running system's KERNEL state, or nullptr when none runs.
KernelState* KernelIfRunning();

display::Backend& Backend();
host::Machine& Machine();
raster::FontEngine& Fonts();
int TimerSlots();

} // namespace win
