#pragma once
// The one window system of the process: the backend it shows windows on, the machine it reads,
// the font engine it draws text with. Started once before any other call; tests start a new one
// per test (with the headless backend) and shut it down after.
#include "platform/display/Backend.h"
#include "platform/host/Machine.h"
#include "platform/raster/Font.h"

#include <memory>

namespace win {

struct SystemConfig {
    std::unique_ptr<display::Backend> Backend;
    std::unique_ptr<host::Machine> Machine;
    std::unique_ptr<raster::FontEngine> Fonts; // FreeType when left empty
    int TimerSlots = 32;                       // size of the timer table
};

// Throws std::logic_error if already running.
void Startup(SystemConfig config);
// Destroys every window, timer, menu and GDI object still alive, then the backend.
void Shutdown();
bool IsRunning();

display::Backend& Backend();
host::Machine& Machine();
raster::FontEngine& Fonts();
int TimerSlots();

} // namespace win
