/*
 * Turns the WM_TIMER messages of a hidden window into OnTimer calls. The setters store their value
 * and leave it to UpdateTimer to stop the platform timer and start another if one is still needed.
 * Ticks then run from WndProc through the virtual Timer to the handler.
 */
#include "platform/vcl/controls/Timer.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/UtilityWindow.h"
#include "platform/vcl/controls/WinControl.h"

namespace {

constexpr UINT TimerId = 1;

[[maybe_unused]] const bool TimerRegistered =
    TClassInfo::Register<TTimer, TComponent>("TTimer")
        .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled)
        .Default(true)
        .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval)
        .Default(1000)
        .Event("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);

} // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

// The timer is killed while its window still exists; the window is null if no timer was ever
// needed.
TTimer::~TTimer() {
    FEnabled = false;
    if (FRunning)
        KillTimer(FWindow, TimerId);
    FRunning = false;
    DeallocateHWnd(FWindow);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned interval) {
    if (interval == FInterval)
        return;
    FInterval = interval;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    FOnTimer = handler;
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (FRunning)
        KillTimer(FWindow, TimerId);
    // Cleared before the new attempt, so that Running answers false after a throw.
    FRunning = false;
    if (!FEnabled || FInterval == 0 || !FOnTimer.Assigned())
        return;
    // The window is kept when the timer stops and serves the next start.
    if (!FWindow)
        FWindow = AllocateHWnd(TWndMethod::Bind(this, &TTimer::WndProc));
    if (!FWindow || SetTimer(FWindow, TimerId, FInterval, nullptr) == 0)
        throw EOutOfResources("Nicht genügend Timer verfügbar");
    FRunning = true;
}

void TTimer::WndProc(TMessage& message) {
    if (message.Msg != WM_TIMER) {
        message.Result = DefWindowProc(FWindow, message.Msg, message.WParam, message.LParam);
        return;
    }
    try {
        Timer();
    } catch (...) {
        // Shown once by the application; the timer goes on ticking.
        if (!HandleDispatchException)
            throw;
        HandleDispatchException(this);
    }
}

void TTimer::Timer() {
    // Tested again because KillTimer does not take back a WM_TIMER already in the queue.
    if (FEnabled && FInterval != 0 && FOnTimer.Assigned())
        FOnTimer(this);
}
