#include "platform/win/user/MessagePump.h"

#include "platform/display/HeadlessBackend.h"
#include "platform/display/ScaledBackend.h"
#include "platform/win/kernel/System.h"
#include "platform/win/user/UserState.h"

#include <cassert>

namespace win {

std::optional<display::Millis> NextTimerDeadline() {
    return UserIfRunning() ? EarliestDeadline() : std::nullopt;
}

void PumpPending() {
    if (!UserIfRunning())
        return;
    DispatchAllPending();
    PresentDamage();
}

void RunFor(display::Millis ms) {
    auto* screen = dynamic_cast<display::HeadlessBackend*>(&display::Unscaled(Backend()));
    assert(screen && "RunFor drives the headless backend's virtual clock");
    screen->Advance(ms);
    display::Millis end = screen->Horizon();
    while (UserIfRunning() && DispatchAllPending()) {
        std::optional<display::Millis> due = EarliestDeadline();
        if (due && *due <= end) {
            WaitForEvents(*due); // the clock jumps to the timer
            continue;
        }
        if (screen->Now() < end || screen->HasPendingEvents()) {
            WaitForEvents(end);
            continue;
        }
        break;
    }
    PresentDamage();
}

bool ConnectionLost() {
    UserState* u = UserIfRunning();
    return u && u->LostConnection;
}

bool QuitReceived() {
    UserState* u = UserIfRunning();
    return u && u->QuitSeen;
}

int QuitCode() {
    UserState* u = UserIfRunning();
    return u ? u->QuitCode : 0;
}

display::SurfaceId SurfaceOf(HWND hwnd) {
    Window* w = LookUp(hwnd);
    return w ? w->Surface : 0;
}

} // namespace win
