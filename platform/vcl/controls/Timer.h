#pragma once
// A component that calls OnTimer every Interval milliseconds while it is enabled.
#include "platform/vcl/classes/Component.h"
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/controls/Control.h"
#include "platform/win/Windows.h"

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    // Milliseconds between ticks; 0 stops the timer.
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned interval);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent handler);

    // Whether a platform timer is held now: only while enabled, with a handler and a non-zero
    // interval.
    bool Running() const { return FRunning; }

protected:
    // Calls OnTimer; called on each tick.
    virtual void Timer();

private:
    // Holds a platform timer exactly when one is needed. Raises EOutOfResources when the
    // platform has none left; the timer then holds none.
    void UpdateTimer();
    void WndProc(TMessage& message);

    bool FEnabled = true;
    unsigned FInterval = 1000;
    TNotifyEvent FOnTimer;
    HWND FWindow = nullptr; // made with the first platform timer
    bool FRunning = false;
};
