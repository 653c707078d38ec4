#pragma once
// Driving the message loop from tests, the scenario runner and the benchmarks: what the program
// never does itself (it waits in GetMessage), and what it never needs to look up.
#include "platform/display/Backend.h"
#include "platform/win/Windows.h"
#include "platform/win/user/MessagePump.h"

#include <optional>

namespace win {

// When the next timer falls due (backend milliseconds), if any timer runs.
std::optional<display::Millis> NextTimerDeadline();
// Dispatches everything that is pending now, paints included, then presents; time stands still.
void PumpPending();
// Headless backend only: lets ms of virtual time pass, dispatching everything due meanwhile
// (timers in deadline order, each at its exact time), then presents. Stops early at WM_QUIT.
void RunFor(display::Millis ms);
// The display surface of a top-level window (0 for a child or a stale handle).
display::SurfaceId SurfaceOf(HWND hwnd);

} // namespace win
