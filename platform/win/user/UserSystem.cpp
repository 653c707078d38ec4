// Start and end of USER: the state of one run, and everything still alive freed at the end.
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/kernel/System.h"
#include "platform/win/user/UserApplication.h"
#include "platform/win/user/UserState.h"
#include "platform/win/user/UserSubsystem.h"

#include <algorithm>
#include <cassert>

namespace win {

namespace {
std::unique_ptr<UserState> TheUser;
}

UserState& User() {
    assert(TheUser && "USER is used before the window system was started");
    return *TheUser;
}

UserState* UserIfRunning() {
    return TheUser.get();
}

void SetApplicationTitle(const std::string& title) {
    if (UserState* u = UserIfRunning())
        u->ApplicationTitle = title;
}

void UserStartup() {
    TheUser = std::make_unique<UserState>();
    TheUser->Timers.resize(std::size_t(std::max(TimerSlots(), 0)));
    TheUser->LastPointer = Backend().PointerPosition(); // until the first pointer event
}

void UserShutdown() {
    if (!TheUser)
        return;
    // The newest top-level window first: what a window owns goes before it.
    while (!TheUser->TopLevels.empty()) {
        HWND victim = nullptr;
        std::uint64_t newest = 0;
        for (HWND t : TheUser->TopLevels)
            if (Window* w = LookUp(t); w && (!victim || w->Sequence > newest)) {
                victim = t;
                newest = w->Sequence;
            }
        // Nothing must stop the shut-down: what cannot be destroyed goes with the state below.
        try {
            if (!victim || !DestroyWindow(victim) || LookUp(victim))
                break;
        } catch (...) {
            break;
        }
    }
    KillAllTimers();
    MenuShutdown();
    for (std::size_t i = 0; i < TheUser->Windows.Count(); ++i)
        HeapRelease(HeapRecord::Window);
    for (std::size_t i = 0; i < TheUser->Classes.size(); ++i)
        HeapRelease(HeapRecord::WindowClass);
    for (const LiveDc& d : TheUser->Dcs)
        DeleteSurfaceDC(d.Dc);
    TheUser.reset();
}

} // namespace win
