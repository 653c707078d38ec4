#pragma once
// Hints: the small pale-yellow window that names what lies under the resting mouse, and the
// application's logic that decides when it shows.
//
// After the mouse has rested HintPause (800 ms) on a control, the short part of the hint (before
// "|") shows below-right of the pointer, one line per carriage return. The control is the one
// under the mouse or, when its ShowHint is off, its nearest parent whose ShowHint is on; the
// text is that control's hint. Moving to another control, a click or a key hides it, and so do
// the pointer leaving the program's windows, another program becoming active and the control
// hiding; hints show only while the program owns the active window. Only the pause runs a
// timer: a shown hint costs nothing while the pointer rests.
#include "platform/vcl/controls/Control.h"
#include "platform/vcl/controls/CustomControl.h"

#include <string>

// The hints' colour: pale yellow (RGB FF FF 80).
constexpr TColor clInfoBk = 0x80FFFF;

// A top-level window that never takes the focus or the input; it draws its caption, line by
// line, inside a one-pixel black border.
class THintWindow : public TCustomControl {
public:
    explicit THintWindow(TComponent* owner);
    ~THintWindow() override;

    // The size the window needs for the text: (0, 0, width, height).
    TRect CalcHintRect(const std::string& text);
    // Shows the text in the screen rectangle, above every other window, without activating.
    void ActivateHint(const TRect& screen, const std::string& text);
    void ReleaseHint() { Hide(); }

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
};

// The application's hint logic. There is one while an application object stands; it goes with it.
class THintManager : public TComponent {
public:
    explicit THintManager(TComponent* owner);
    ~THintManager() override;

    // The hint logic of the application object, made on first use and owned by it (see
    // SetHintOwner); nullptr without one.
    static THintManager* Instance();

    // What the control layer tells: a mouse message that went to control, and key presses.
    void MouseMessage(TControl* control, const TMessage& message);
    void CancelHint();

    // The control whose hint shows or waits for the pause to pass, or nullptr.
    TControl* HintControl() const { return FHintControl; }
    // The window, while a hint shows; else nullptr.
    THintWindow* ShownHintWindow() const;
    // The control under the pointer whose hint would show: the control or its nearest parent
    // with ShowHint on; nullptr when there is none.
    static TControl* HintControlOf(TControl* control);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void WndProc(TMessage& message);
    void StartTimer(unsigned ms);
    void StopTimer();
    void ShowNow();
    void HideHint();
    bool PointerOver(TControl* control) const;
    bool Within(TControl* control) const; // the mouse control is it or inside it

    TControl* FMouseControl = nullptr;  // the control the last mouse message went to
    TControl* FHintControl = nullptr;   // its hint shows or waits
    THintWindow* FHintWindow = nullptr; // owned as a component
    HWND FTimerWindow = nullptr;
    bool FTimerRunning = false;
    TPoint FLastPointer = Point(-1, -1); // screen point of the last mouse message
};

// What the controls tell the hint logic: every mouse message a control gets (target: the control
// it goes to, message as the window got it, WM_MOUSELEAVE when the pointer has left the program's
// windows), every key press (target: the focused windowed control), the program's deactivation
// (WM_ACTIVATEAPP) and a control that hides (WM_SHOWWINDOW, FALSE). Without an owner (no
// application object) there is no hint logic and nothing happens.
void HintsSeeInput(TControl* target, const TMessage& message);
// The component that owns the hint logic once it is made: the application object, which sets
// itself while it stands and nullptr when it goes.
void SetHintOwner(TComponent* owner);
// Hides a hint that shows or waits, if there is hint logic at all: for what takes the input
// without the controls seeing it (a pop-up menu opened from the caption bar, a dialog).
void CancelHint();
