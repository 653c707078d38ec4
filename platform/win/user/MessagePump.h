#pragma once
// What the message loop learns on the way, and how it treats timers. Tests drive the loop
// through testing/LoopDriver.h.
#include "platform/display/Backend.h"
#include "platform/win/Windows.h"

namespace win {

// Timer intervals below this many milliseconds (0 included) tick at this interval, so that a
// timer can never keep the loop from waiting.
constexpr UINT MinimumTimerInterval = 10;

// The display connection was lost: WM_QUIT with exit code 1 has been posted.
bool ConnectionLost();
// Whether a WM_QUIT has been taken from the queue, and its exit code.
bool QuitReceived();
int QuitCode();

} // namespace win
