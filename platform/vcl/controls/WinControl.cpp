/*
 * Ties control objects to platform windows and routes window messages to them. CreateWnd passes
 * the object to CreateWindowEx, ControlWindowProc stores it in the window's user data at
 * WM_CREATE, and later messages find it there and go to WndProc. Controls without a window live in
 * FControls beside windowed ones; their parent paints them in PaintControls and passes them mouse
 * input in MouseMessage. FHandle is null while there is no window, and the methods then work on
 * the stored fields alone. The order of FControls is the z-order, with the last control on top.
 */
#include "platform/vcl/controls/WinControl.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/ControlCanvas.h"
#include "platform/vcl/controls/Hints.h"

#include <algorithm>
#include <exception>

// While this is null, ControlWindowProc lets exceptions pass on to its caller.
void (*HandleDispatchException)(TObject* sender) = nullptr;

// The window procedure of every control window: hands the message to the control.
LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

namespace {

constexpr const char* WindowClassName = "VantrelControl";

TShiftState ShiftFromKeys(WPARAM keys) {
    TShiftState shift;
    if (keys & MK_SHIFT)
        shift.Include(ssShift);
    if (keys & MK_CONTROL)
        shift.Include(ssCtrl);
    if (keys & MK_LBUTTON)
        shift.Include(ssLeft);
    if (keys & MK_RBUTTON)
        shift.Include(ssRight);
    if (keys & MK_MBUTTON)
        shift.Include(ssMiddle);
    // Mouse messages carry no flag for Alt, so the key state is asked; a negative value means the
    // key is down.
    if (GetKeyState(VK_MENU) < 0)
        shift.Include(ssAlt);
    return shift;
}

TMouseButton ButtonOf(UINT msg) {
    switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return mbMiddle;
    default:
        // Covers the left button's messages, and also WM_MOUSEMOVE, for which the caller does not
        // use the button.
        return mbLeft;
    }
}

} // namespace

void RegisterControlClass() {
    // A second registration of the class fails harmlessly; a new window system needs it again.
    WNDCLASS wc;
    // Without CS_DBLCLKS the window gets no double-click messages, and MouseMessage could never
    // call DblClick.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlWindowProc;
    wc.lpszClassName = WindowClassName;
    RegisterClass(&wc);
}

// Messages that come before WM_CREATE find no control in the user data and take the default
// handling. At WM_CREATE the pointer given to CreateWindowEx is stored, and from then on
// FromHandle finds it.
LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* control = TWinControl::FromHandle(hwnd);
    if (!control && msg == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        control = static_cast<TWinControl*>(cs->lpCreateParams);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
        // Set already here, before CreateWindowEx returns, because WndProc and DefaultHandler work
        // with FHandle while WM_CREATE is being handled.
        if (control)
            control->FHandle = hwnd;
    }
    if (!control)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_DESTROY)
        FreeDeviceContexts(hwnd); // canvases must not keep contexts of a window that goes
    TMessage message{msg, wParam, lParam, 0};
    try {
        // Only exceptions derived from std::exception are caught here; others leave the window
        // procedure.
        control->WndProc(message);
    } catch (const std::exception&) {
        // An exception that leaves a handler is shown once; the program goes on.
        if (!HandleDispatchException)
            throw;
        HandleDispatchException(control);
    }
    // The link is cut only after WndProc has seen the message, since DefaultHandler still needs
    // FHandle for it. The comparison keeps a handle that belongs to another window.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        if (control->FHandle == hwnd)
            control->FHandle = nullptr;
    }
    return message.Result;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(std::make_unique<TBrush>()) {
    FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
    // Out of the parent while still whole, so that the parent's last look at it sees a windowed
    // control.
    if (FParent)
        FParent->RemoveControl(this);
    // Child controls go with their parent.
    while (!FControls.empty()) {
        // RemoveControl takes the child out of FControls, which lets the loop end, and clears its
        // FParent, so that the child's destructor has no parent to leave.
        TControl* child = FControls.back();
        RemoveControl(child);
        child->Free();
    }
    DestroyHandle();
}

// Gives null for a null or dead handle, and for a control window before WM_CREATE or after
// WM_NCDESTROY. The cast is valid only for windows whose user data was set by ControlWindowProc.
TWinControl* TWinControl::FromHandle(HWND hwnd) {
    return hwnd && IsWindow(hwnd)
               ? reinterpret_cast<TWinControl*>(GetWindowLongPtr(hwnd, GWLP_USERDATA))
               : nullptr;
}

// Makes the window on demand. FHandle is tested a second time because the parent's CreateWnd may
// already have made this window along with its other children.
HWND TWinControl::Handle() {
    if (!FHandle) {
        if (FParent)
            FParent->HandleNeeded(); // a parent's window makes its children's windows
        if (!FHandle)
            CreateWnd();
    }
    return FHandle;
}

// Overrides call this first and then add their own bits, as Style is assigned here. WS_VISIBLE is
// left out on purpose of order: UpdateShowing shows the window once its children exist.
void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = FText;
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!FEnabled)
        params.Style |= WS_DISABLED;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    // Reads the parent's field without creating anything; Handle and CreateWnd see to it that the
    // parent's window comes first.
    params.WndParent = FParent ? FParent->FHandle : nullptr;
}

void TWinControl::CreateWnd() {
    RegisterControlClass();
    TCreateParams params;
    CreateParams(params);
    HWND hwnd = CreateWindowEx(params.ExStyle, WindowClassName, params.Caption.c_str(),
                               params.Style, params.X, params.Y, params.Width, params.Height,
                               params.WndParent, nullptr, nullptr, this);
    if (!hwnd)
        throw EOutOfResources("Fenster kann nicht erzeugt werden");
    FHandle = hwnd;
    // Contexts made for measuring before there was a window are of no use now.
    FreeDeviceContexts(nullptr);
    // The children's windows in z-order, the lowest first, as later-made windows lie above.
    for (TControl* child : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(child); win && !win->FHandle)
            win->CreateWnd();
    // Comes last, so that the window appears with its children's windows already in place.
    UpdateShowing();
}

void TWinControl::DestroyWnd() {
    if (FHandle)
        DestroyWindow(FHandle); // WM_NCDESTROY clears the handles of this window and its children
    FHandle = nullptr;
}

void TWinControl::DestroyHandle() {
    DestroyWnd();
}

void TWinControl::UpdateShowing() {
    if (!FHandle)
        return;
    // The window's own style bit is read, not IsWindowVisible, which also answers false when just
    // an ancestor is hidden and would cause needless ShowWindow calls.
    bool shown = (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_VISIBLE) != 0;
    if (FVisible != shown)
        ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
}

// FParent is set before the notifications, which concern values taken from the new parent. A
// windowed control gets its window now if this one has its own, or is moved over if it brings one;
// otherwise its window waits for CreateWnd. Being added at the end puts the control on top.
void TWinControl::InsertControl(TControl* control) {
    control->FParent = this;
    FControls.push_back(control);
    if (control->ParentColor())
        control->ParentColorChanged();
    if (control->ParentFont())
        control->ParentFontChanged();
    if (control->ParentShowHint())
        control->ParentShowHintChanged();
    auto* win = dynamic_cast<TWinControl*>(control);
    if (win && FHandle && !win->FHandle)
        win->CreateWnd();
    else if (win && win->FHandle)
        ::SetParent(win->FHandle, FHandle);
    control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    // Done while the control still has its parent, because a control without a window is drawn on
    // the parent's surface and its area there must be repainted.
    control->Invalidate();
    FControls.erase(it);
    // Otherwise the next mouse move or release would go to a control that is no longer here.
    if (FMouseControl == control)
        FMouseControl = nullptr;
    control->FParent = nullptr;
    if (auto* win = dynamic_cast<TWinControl*>(control); win && win->FHandle)
        win->DestroyHandle();
}

// Searches from the top of the z-order down, with p in this control's client coordinates. Windowed
// children are passed over, as the platform sends them their own mouse messages. The right and
// bottom edges are outside: Left 10 and Width 20 cover x 10 to 29.
TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (dynamic_cast<TWinControl*>(c))
            continue;
        TRect r = c->BoundsRect();
        if (c->Visible() && (allowDisabled || c->Enabled()) && PtInRect(&r, p))
            return c;
    }
    return nullptr;
}

TRect TWinControl::ClientRect() const {
    if (FHandle) {
        TRect r;
        GetClientRect(FHandle, &r);
        return r;
    }
    return TControl::ClientRect();
}

TPoint TWinControl::ClientToScreen(TPoint p) const {
    if (FHandle) {
        POINT q = p;
        ::ClientToScreen(FHandle, &q);
        return q;
    }
    return TControl::ClientToScreen(p);
}

// MoveWindow delivers WM_WINDOWPOSCHANGED before it returns, and that handler stores the figures
// and calls Resize. When a width goes from 100 to 150, FWidth is then already 150 at the
// comparison below, resized is false and Resize does not run twice.
void TWinControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    if (FHandle)
        MoveWindow(FHandle, left, top, width, height, TRUE); // WM_WINDOWPOSCHANGED follows
    // Without a window (or when the window took no notice) the figures are set here.
    bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (resized)
        Resize();
}

void TWinControl::WMWindowPosChanged(TMessage& message) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
    if (!pos)
        return;
    bool resized = false;
    // With SWP_NOMOVE or SWP_NOSIZE set, the matching figures in the structure carry no meaning
    // and the stored ones stay.
    if (!(pos->flags & SWP_NOMOVE)) {
        FLeft = pos->x;
        FTop = pos->y;
    }
    if (!(pos->flags & SWP_NOSIZE)) {
        // Compared before the fields are overwritten, or no change would ever be seen.
        resized = pos->cx != FWidth || pos->cy != FHeight;
        FWidth = pos->cx;
        FHeight = pos->cy;
    }
    if (resized)
        Resize();
}

bool TWinControl::Showing() const {
    // IsWindowVisible also looks at the ancestors, so a visible control on a hidden parent is not
    // showing.
    return FHandle && IsWindowVisible(FHandle);
}

void TWinControl::Invalidate() {
    if (FHandle)
        ::InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::InvalidateRect(const TRect& r, bool erase) {
    if (FHandle)
        ::InvalidateRect(FHandle, &r, erase);
}

void TWinControl::Update() {
    if (FHandle)
        UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
    Invalidate();
    // UpdateWindow sends WM_PAINT at once when an area is invalid, where Invalidate alone would
    // wait for the message queue.
    Update();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    // Works on a copy, so that proc may add or remove controls without upsetting the loop.
    std::vector<TControl*> controls = FControls;
    for (TControl* c : controls)
        if (c->Owner() == root)
            proc(c);
}

bool TWinControl::CanFocus() const {
    // The walk includes this control and goes up to the top: one hidden or disabled ancestor is
    // enough to refuse the focus.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    return true;
}

bool TWinControl::Focused() const {
    return FHandle && GetFocus() == FHandle;
}

void TWinControl::SetFocus() {
    if (CanFocus())
        ::SetFocus(Handle());
}

TWinControl* TWinControl::TopLevel() {
    TWinControl* top = this;
    while (top->FParent)
        top = top->FParent;
    return top;
}

TPoint TWinControl::ContextMenuPoint(LPARAM lParam) {
    // An lParam of -1 is the platform's mark for a request without a point. Other values hold
    // signed screen coordinates, which may be negative.
    if (lParam != LPARAM(-1))
        return Point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Asked from the keyboard: at the top-left corner of the window the keys are in.
    RECT r;
    GetWindowRect(TopLevel()->Handle(), &r);
    return Point(r.left, r.top);
}

void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
}

void TWinControl::ParentFontChanged() {
    TControl::ParentFontChanged();
}

void TWinControl::ParentShowHintChanged() {
    TControl::ParentShowHintChanged();
}

void TWinControl::ColorChanged() {
    // WMEraseBkgnd fills with this brush, so it must follow FColor before anything is repainted.
    FBrush->SetColor(FColor);
    for (TControl* child : FControls)
        child->ParentColorChanged();
    TControl::ColorChanged();
}

void TWinControl::FontChanged() {
    for (TControl* child : FControls)
        child->ParentFontChanged();
    TControl::FontChanged();
}

void TWinControl::ShowHintChanged() {
    for (TControl* child : FControls)
        child->ParentShowHintChanged();
}

void TWinControl::TextChanged() {
    if (FHandle)
        SetWindowText(FHandle, FText.c_str());
    TControl::TextChanged();
}

void TWinControl::EnabledChanged() {
    if (FHandle)
        EnableWindow(FHandle, FEnabled);
    TControl::EnabledChanged();
}

void TWinControl::VisibleChanged() {
    UpdateShowing();
}

// Empty here for derived classes to override; WMPaint calls it before PaintControls, so the child
// controls are drawn over its output.
void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC dc) {
    RECT clip;
    if (GetClipBox(dc, &clip) == NULLREGION)
        return;
    // A copy, as a paint handler may hide or move controls: a kept list that needs no new memory
    // at every paint, or a fresh one when a paint handler makes this control paint again.
    std::vector<TControl*> nested;
    // Only the outermost call uses FPaintList. A nested call that reused it would change the list
    // while the outer loop is still walking it.
    bool outermost = !FPaintingControls;
    std::vector<TControl*>& controls = outermost ? FPaintList : nested;
    controls.assign(FControls.begin(), FControls.end());
    FPaintingControls = true;
    try {
        for (TControl* c : controls) {
            // Windowed children are skipped because they receive a WM_PAINT of their own.
            if (dynamic_cast<TWinControl*>(c) || !c->Visible() ||
                std::find(FControls.begin(), FControls.end(), c) == FControls.end())
                continue;
            TRect r = c->BoundsRect(), common;
            if (!IntersectRect(&common, &r, &clip))
                continue;
            // A control at (10,20) sized 30 by 15 draws from (0,0) to (30,15) and is cut off
            // there. The origin has to move before the clip is set, since IntersectClipRect takes
            // logical coordinates. Restoring the context undoes both for the next control.
            int saved = SaveDC(dc);
            OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
            IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
            // The context travels in WParam, as a control without a window has none to call
            // BeginPaint on.
            TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
            try {
                c->Dispatch(paint);
            } catch (...) {
                RestoreDC(dc, saved);
                throw;
            }
            RestoreDC(dc, saved);
        }
    } catch (...) {
        // A nested call leaves the flag set, as the outer loop is still running.
        if (outermost)
            FPaintingControls = false;
        throw;
    }
    if (outermost)
        FPaintingControls = false;
}

void TWinControl::WMPaint(TMessage& message) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(FHandle, &ps);
    try {
        if (dc) {
            PaintWindow(dc);
            PaintControls(dc);
        }
    } catch (...) {
        // BeginPaint must be matched by EndPaint even when a handler throws; the exception then
        // goes on to ControlWindowProc.
        EndPaint(FHandle, &ps);
        throw;
    }
    EndPaint(FHandle, &ps);
    message.Result = 0;
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
    auto dc = reinterpret_cast<HDC>(message.WParam);
    RECT r;
    GetClientRect(FHandle, &r);
    ::FillRect(dc, &r, FBrush->Handle());
    // A non-zero result tells the platform that the background has been erased.
    message.Result = 1;
}

// Picks the control a mouse message is for and calls its handlers in that control's own
// coordinates. A press remembers its control in FMouseControl; moves and the release then go there
// even when the pointer has left it. Without a remembered control, the topmost enabled one under
// the pointer is taken, or this control itself.
void TWinControl::MouseMessage(TMessage& message) {
    TPoint p = Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
    TShiftState shift = ShiftFromKeys(message.WParam);
    TMouseButton button = ButtonOf(message.Msg);
    auto localOf = [&](TControl* target) {
        // With p at (50,30), a target at (40,20) gets (10,10).
        return target == this ? p : Point(p.x - target->Left(), p.y - target->Top());
    };
    auto controlAt = [&]() -> TControl* {
        TControl* c = ControlAtPos(p, false);
        return c ? c : this;
    };

    auto observe = [&](TControl* target) { HintsSeeInput(target, message); };

    if (message.Msg == WM_MOUSEMOVE) {
        TControl* target = FMouseControl ? FMouseControl : controlAt();
        observe(target);
        TPoint local = localOf(target);
        target->MouseMove(shift, local.x, local.y);
        return;
    }
    bool twice = message.Msg == WM_LBUTTONDBLCLK || message.Msg == WM_RBUTTONDBLCLK ||
                 message.Msg == WM_MBUTTONDBLCLK;
    bool down = twice || message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN ||
                message.Msg == WM_MBUTTONDOWN;
    if (down) {
        TControl* target = controlAt();
        observe(target);
        TPoint local = localOf(target);
        if (twice)
            shift.Include(ssDouble);
        if (button == mbRight && target->FindPopupMenu()) {
            // A context-menu request. The menu runs its own loop and takes the button's release;
            // nothing may keep the mouse meanwhile.
            target->MouseDown(button, shift, local.x, local.y);
            FMouseControl = nullptr;
            if (GetCapture() == FHandle)
                ReleaseCapture();
            target->DoContextPopup(ClientToScreen(p));
            return;
        }
        // Remembered before MouseDown runs, so that messages arriving during the handler already
        // find the pressed control.
        FMouseControl = target;
        // The second press of a double click makes a DblClick, not another Click.
        if (button == mbLeft)
            FClickPending = message.Msg == WM_LBUTTONDOWN;
        // The capture belongs to this window, as the target may have none; it brings in the
        // release even when the pointer is outside the window.
        if (target->ControlStyle().Contains(csCaptureMouse))
            SetCapture(FHandle);
        target->MouseDown(button, shift, local.x, local.y);
        if (message.Msg == WM_LBUTTONDBLCLK && target->ControlStyle().Contains(csDoubleClicks))
            target->DblClick();
        return;
    }
    // A button went up: the control it was pressed on hears of it, and clicks when the pointer is
    // still over it.
    TControl* target = FMouseControl;
    // Forgotten before the handlers run, so that a press made while they run is not wiped out
    // afterwards.
    FMouseControl = nullptr;
    if (GetCapture() == FHandle)
        ReleaseCapture();
    bool pressedHere = target != nullptr;
    if (!target)
        target = controlAt();
    observe(target);
    TPoint local = localOf(target);
    target->MouseUp(button, shift, local.x, local.y);
    TRect inside = Rect(0, 0, target->Width(), target->Height());
    // Width and Height include a window's frame, but local coordinates do not, so the window's own
    // client area is used.
    if (target == this)
        inside = ClientRect();
    // In a double click the first press sets FClickPending and its release clicks. The second
    // arrives as WM_LBUTTONDBLCLK, which clears the flag, so its release gives MouseUp without a
    // Click.
    bool clicked = pressedHere && button == mbLeft && FClickPending;
    if (button == mbLeft)
        FClickPending = false;
    if (clicked && target->ControlStyle().Contains(csClickEvents) && PtInRect(&inside, local))
        target->Click();
}

// Cases that return are finished with the message; those that break still pass it to
// DefaultHandler, which overwrites message.Result.
void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        WMPaint(message);
        return;
    case WM_ERASEBKGND:
        WMEraseBkgnd(message);
        return;
    case WM_WINDOWPOSCHANGED:
        WMWindowPosChanged(message);
        // The default handling must still run, as DefWindowProc makes WM_SIZE and WM_MOVE from
        // this message.
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        MouseMessage(message);
        return;
    case WM_MOUSELEAVE:
        HintsSeeInput(FMouseControl ? FMouseControl : this, message);
        break;
    case WM_ACTIVATEAPP:
        // A zero WParam means that the application is losing activation; gaining it is of no
        // interest to the hints.
        if (!message.WParam)
            HintsSeeInput(this, message);
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        if (KeyMessage(message))
            return;
        break;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (CharMessage(message))
            return;
        break;
    case WM_CONTEXTMENU: // from the keyboard (no point), or handed on by a child without a menu
        // When no menu is shown, DefWindowProc passes the request on to the parent window, so an
        // ancestor's menu can still answer.
        if (DoContextPopup(ContextMenuPoint(message.LParam))) {
            message.Result = 0;
            return;
        }
        break;
    case WM_SETFOCUS:
        // The top-level control hears of the new focus before this control's own DoEnter runs.
        if (TWinControl* top = TopLevel(); top != this)
            top->FocusChanged(this);
        DoEnter();
        break;
    case WM_KILLFOCUS:
        DoExit();
        break;
    default:
        break;
    }
    DefaultHandler(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
    message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
}

namespace {

// Declared for the derived classes to publish.
[[maybe_unused]] const bool Registered =
    TClassInfo::Register<TWinControl, TControl>("TWinControl")
        .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
        .Default(false)
        .NotPublished()
        .Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
        .Default(-1)
        .NotPublished()
        .Event("OnEnter", &TWinControl::OnEnter, &TWinControl::OnEnter)
        .NotPublished()
        .Event("OnExit", &TWinControl::OnExit, &TWinControl::OnExit)
        .NotPublished()
        .Event("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::OnKeyDown)
        .NotPublished()
        .Event("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::OnKeyPress)
        .NotPublished()
        .Event("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::OnKeyUp)
        .NotPublished();

} // namespace
