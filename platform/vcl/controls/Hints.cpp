#include "platform/vcl/controls/Hints.h"
#include "platform/vcl/controls/Screen.h"

#include "platform/vcl/controls/UtilityWindow.h"
#include "platform/vcl/controls/WinControl.h"

#include <algorithm>

namespace {

constexpr UINT PauseTimer = 1;
// How long the pointer rests before a hint shows, in milliseconds.
constexpr unsigned HintPause = 800;
// The hint's top-left corner relative to the pointer: below the arrow, starting at its tip.
constexpr int HintOffsetX = 0;
constexpr int HintOffsetY = 20;
// Text inset inside the window (the border included).
constexpr int TextInsetX = 3;
constexpr int TextInsetY = 2;

THintManager* TheManager = nullptr;
TComponent* TheOwner = nullptr; // see SetHintOwner

// The window a control's mouse messages come through: its own, or its parent's.
TWinControl* WindowOf(TControl* control) {
    if (auto* win = dynamic_cast<TWinControl*>(control))
        return win;
    return control->Parent();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// THintWindow

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
    FVisible = false;
    FControlStyle.Exclude(csCaptureMouse);
    FControlStyle.Exclude(csClickEvents);
    SetColor(clInfoBk);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    Font()->SetColor(clBlack);
}

THintWindow::~THintWindow() = default;

void THintWindow::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    // Top-level and passive: the platform gives a tool window no activation and no input.
    params.Style = WS_POPUP;
    params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    params.WndParent = nullptr;
}

TRect THintWindow::CalcHintRect(const std::string& text) {
    HandleNeeded();
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    TRect r = Rect(0, 0, 0, 0);
    if (HDC dc = canvas->Handle(); dc && !text.empty())
        DrawText(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT | DT_NOPREFIX);
    return Rect(0, 0, r.right + 2 * TextInsetX, r.bottom + 2 * TextInsetY);
}

void THintWindow::ActivateHint(const TRect& screen, const std::string& text) {
    HandleNeeded();
    SetCaption(text);
    SetBounds(screen.left, screen.top, screen.right - screen.left, screen.bottom - screen.top);
    Show();
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
    Update();
}

void THintWindow::Paint() {
    TCanvas* canvas = Canvas();
    HDC dc = canvas->Handle();
    if (!dc)
        return;
    TRect r = ClientRect();
    HBRUSH face = CreateSolidBrush(COLORREF(ColorToRGB(Color())));
    FillRect(dc, &r, face);
    DeleteObject(face);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &r, black);
    DeleteObject(black);
    canvas->SetFont(Font());
    dc = canvas->Handle();
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(ColorToRGB(Font()->Color())));
    TRect text = r;
    InflateRect(&text, -TextInsetX, -TextInsetY);
    DrawText(dc, Caption().c_str(), int(Caption().size()), &text, DT_NOPREFIX | DT_NOCLIP);
}

// ---------------------------------------------------------------------------------------------
// THintManager

THintManager::THintManager(TComponent* owner) : TComponent(owner) {}

THintManager::~THintManager() {
    StopTimer();
    DeallocateHWnd(FTimerWindow);
    FTimerWindow = nullptr;
    if (TheManager == this)
        TheManager = nullptr;
}

THintManager* THintManager::Instance() {
    if (!TheManager && TheOwner && !TheOwner->ComponentState().Contains(csDestroying))
        TheManager = new THintManager(TheOwner);
    return TheManager;
}

THintWindow* THintManager::ShownHintWindow() const {
    return FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->Handle())
               ? FHintWindow
               : nullptr;
}

TControl* THintManager::HintControlOf(TControl* control) {
    TControl* c = control;
    while (c && !c->ShowHint())
        c = c->Parent();
    return c;
}

void THintManager::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == FHintWindow)
        FHintWindow = nullptr;
    if (component == FHintControl || component == FMouseControl) {
        // Forgotten first: hiding the hint sends mouse messages, which must not look at a control
        // that is being destroyed.
        FHintControl = nullptr;
        FMouseControl = nullptr;
        HideHint();
        StopTimer();
    }
}

bool THintManager::Within(TControl* control) const {
    for (TControl* c = FMouseControl; c; c = c->Parent())
        if (c == control)
            return true;
    return false;
}

void THintManager::MouseMessage(TControl* control, const TMessage& message) {
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSELEAVE:  // the pointer has gone to a window that is not ours
    case WM_ACTIVATEAPP: // another program is active
        CancelHint();
        return;
    case WM_SHOWWINDOW: // a control hides: the pointer is no longer over what it was over
        if (control && Within(control))
            CancelHint();
        return;
    case WM_MOUSEMOVE:
        break;
    default:
        return;
    }
    if (!control)
        return;
    TWinControl* window = WindowOf(control);
    if (!window || !window->HandleAllocated())
        return;
    POINT p = Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
    ClientToScreen(window->Handle(), &p);
    bool moved = p.x != FLastPointer.x || p.y != FLastPointer.y;
    FLastPointer = p;
    if (control != FMouseControl) {
        // Another control: whatever showed goes, and the rest starts anew there.
        HideHint();
        FMouseControl = control;
        control->FreeNotification(this);
        FHintControl = HintControlOf(control);
        if (FHintControl) {
            FHintControl->FreeNotification(this);
            StartTimer(HintPause);
        } else {
            StopTimer();
        }
        return;
    }
    // Moving within the control: a shown hint stays; a waiting one waits from here.
    if (moved && FHintControl && !ShownHintWindow())
        StartTimer(HintPause);
}

void THintManager::CancelHint() {
    HideHint();
    StopTimer();
    FHintControl = nullptr;
    FMouseControl = nullptr;
    FLastPointer = Point(-1, -1);
}

void THintManager::StartTimer(unsigned ms) {
    if (!FTimerWindow || !IsWindow(FTimerWindow))
        FTimerWindow = AllocateHWnd(TWndMethod::Bind(this, &THintManager::WndProc));
    // Without a window or a timer no hint shows; nothing else depends on it.
    FTimerRunning = FTimerWindow && SetTimer(FTimerWindow, PauseTimer, ms, nullptr) != 0;
}

void THintManager::StopTimer() {
    if (FTimerRunning)
        KillTimer(FTimerWindow, PauseTimer);
    FTimerRunning = false;
}

void THintManager::HideHint() {
    if (ShownHintWindow())
        FHintWindow->ReleaseHint();
}

bool THintManager::PointerOver(TControl* control) const {
    TWinControl* window = control ? WindowOf(control) : nullptr;
    if (!window || !window->HandleAllocated() || !control->Visible())
        return false;
    // Where the last mouse message saw the pointer: a move since would have restarted the pause,
    // and leaving would have cancelled it. Asking the window system would cost a round trip.
    POINT p{FLastPointer.x, FLastPointer.y};
    HWND under = WindowFromPoint(p);
    if (FHintWindow && FHintWindow->HandleAllocated() && under == FHintWindow->Handle())
        return true; // the hint itself covers the pointer: it stands for what lies below
    if (under != window->Handle())
        return false;
    if (control == window)
        return true;
    TPoint local = window->ScreenToClient(p);
    TRect bounds = control->BoundsRect();
    return PtInRect(&bounds, local) != FALSE;
}

void THintManager::ShowNow() {
    StopTimer();
    if (!FHintControl || !GetActiveWindow() || !PointerOver(FMouseControl))
        return;
    std::string text = GetShortHint(FHintControl->Hint());
    if (text.empty())
        return;
    if (!FHintWindow) {
        FHintWindow = new THintWindow(this);
        FHintWindow->FreeNotification(this);
    }
    TRect r = FHintWindow->CalcHintRect(text);
    POINT p{FLastPointer.x, FLastPointer.y};
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    int x = p.x + HintOffsetX;
    int y = p.y + HintOffsetY;
    // On the screen: shifted left at the right edge, above the pointer at the bottom edge.
    const TRect screen = Screen->DesktopRect();
    if (x + width > screen.right)
        x = screen.right - width;
    if (y + height > screen.bottom)
        y = p.y - height;
    x = std::max(x, screen.left);
    y = std::max(y, screen.top);
    // No timer runs while it shows: the mouse messages, the pointer leaving, the program's
    // deactivation and a hiding control tell when it goes.
    FHintWindow->ActivateHint(Bounds(x, y, width, height), text);
}

void THintManager::WndProc(TMessage& message) {
    if (message.Msg != WM_TIMER) {
        message.Result = DefWindowProc(FTimerWindow, message.Msg, message.WParam, message.LParam);
        return;
    }
    message.Result = 0;
    try {
        if (message.WParam == PauseTimer)
            ShowNow();
    } catch (...) {
        if (!HandleDispatchException)
            throw;
        HandleDispatchException(this);
    }
}

void CancelHint() {
    if (TheManager)
        TheManager->CancelHint();
}

void SetHintOwner(TComponent* owner) {
    TheOwner = owner;
}

void HintsSeeInput(TControl* target, const TMessage& message) {
    THintManager* hints = THintManager::Instance();
    if (!hints)
        return;
    if (message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN)
        hints->CancelHint();
    else
        hints->MouseMessage(target, message);
}
