#pragma once
// Driving the message loop from tests and the scenario runner, and what a loop learns on the way.
#include "platform/display/Backend.h"
#include "platform/win/Windows.h"

#include <optional>

namespace win {

// Timer intervals below this many milliseconds (0 included) tick at this interval, so that a
// timer can never keep the loop from waiting.
constexpr UINT MinimumTimerInterval = 10;

// When the next timer falls due (backend milliseconds), if any timer runs.
std::optional<display::Millis> NextTimerDeadline();
// Dispatches everything that is pending now, paints included, then presents; time stands still.
void PumpPending();
// Headless backend only: lets ms of virtual time pass, dispatching everything due meanwhile
// (timers in deadline order, each at its exact time), then presents. Stops early at WM_QUIT.
void RunFor(display::Millis ms);
// The display connection was lost: WM_QUIT with exit code 1 has been posted.
bool ConnectionLost();
// Whether a WM_QUIT has been taken from the queue, and its exit code.
bool QuitReceived();
int QuitCode();

// The display surface of a top-level window (0 for a child or a stale handle).
display::SurfaceId SurfaceOf(HWND hwnd);

} // namespace win
