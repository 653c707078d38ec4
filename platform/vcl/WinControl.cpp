#include "platform/vcl/WinControl.h"

#include "platform/vcl/Exceptions.h"

#include <algorithm>

// While this is null, an exception from a message handler travels on out of the window procedure
// instead of being reported.
void (*HandleDispatchException)(TObject* sender) = nullptr;

namespace {

constexpr const char* WindowClassName = "VantrelControl";

// The flags come with the mouse message and so show the keys as they were when it was made. They
// have no bit for Alt, which is therefore asked of the keyboard state.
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
    if (GetKeyState(VK_MENU) < 0)
        shift.Include(ssAlt);
    return shift;
}

// Key messages carry no modifier flags in wParam, so all three come from GetKeyState, whose result
// is negative while the key is down.
TShiftState KeyShift() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0)
        shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        shift.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0)
        shift.Include(ssAlt);
    return shift;
}

} // namespace

LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* control = TWinControl::FromHandle(hwnd);
    if (!control && msg == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        control = static_cast<TWinControl*>(cs->lpCreateParams);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
        if (control)
            control->FHandle = hwnd;
    }
    if (!control)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    try {
        control->WndProc(message);
    } catch (...) {
        // An exception that leaves a handler is shown once; the program goes on.
        if (!HandleDispatchException)
            throw;
        HandleDispatchException(control);
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        control->FHandle = nullptr;
    }
    return message.Result;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), FBrush(std::make_unique<TBrush>()) {
    // WMEraseBkgnd fills with this brush, so it has to match FColor from the start; ColorChanged
    // keeps it so.
    FBrush->SetColor(FColor);
}

TWinControl::~TWinControl() {
    // Child controls go with their parent.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        RemoveControl(child);
        child->Free();
    }
    DestroyHandle();
}

TWinControl* TWinControl::FromHandle(HWND hwnd) {
    return hwnd ? reinterpret_cast<TWinControl*>(GetWindowLongPtr(hwnd, GWLP_USERDATA)) : nullptr;
}

HWND TWinControl::Handle() {
    if (!FHandle) {
        if (FParent)
            FParent->HandleNeeded(); // a parent's window makes its children's windows
        // Tested again because the parent, in making its own window, may just have made this one
        // through CreateWnd.
        if (!FHandle)
            CreateWnd();
    }
    return FHandle;
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = FText;
    // WS_VISIBLE is left out even for a visible control: CreateWnd shows the window through
    // UpdateShowing once the children's windows exist. The two clip styles keep this window from
    // painting over its child windows and its siblings.
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!FEnabled)
        params.Style |= WS_DISABLED;
    params.X = FLeft;
    params.Y = FTop;
    params.Width = FWidth;
    params.Height = FHeight;
    params.WndParent = FParent ? FParent->FHandle : nullptr;
}

void TWinControl::CreateWnd() {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc;
        wc.lpfnWndProc = ControlWindowProc;
        wc.lpszClassName = WindowClassName;
        registered = RegisterClass(&wc) != FALSE;
    }
    TCreateParams params;
    CreateParams(params);
    HWND hwnd = CreateWindowEx(params.ExStyle, WindowClassName, params.Caption.c_str(),
                               params.Style, params.X, params.Y, params.Width, params.Height,
                               params.WndParent, nullptr, nullptr, this);
    if (!hwnd)
        throw EOutOfResources("Fenster kann nicht erzeugt werden");
    FHandle = hwnd;
    for (TControl* child : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(child); win && !win->FHandle)
            win->CreateWnd();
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
    bool show = FVisible;
    if (show !=
        bool(IsWindowVisible(FHandle) || (GetWindowLongPtr(FHandle, GWL_STYLE) & WS_VISIBLE)))
        ShowWindow(FHandle, show ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::InsertControl(TControl* control) {
    control->FParent = this;
    FControls.push_back(control);
    if (control->ParentColor())
        control->ParentColorChanged();
    if (control->ParentFont())
        control->ParentFontChanged();
    if (control->ParentShowHint())
        control->ParentShowHintChanged();
    if (auto* win = dynamic_cast<TWinControl*>(control); win && FHandle && !win->FHandle)
        win->CreateWnd();
    else if (auto* win2 = dynamic_cast<TWinControl*>(control); win2 && win2->FHandle)
        ::SetParent(win2->FHandle, FHandle);
    control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(FControls.begin(), FControls.end(), control);
    if (it == FControls.end())
        return;
    // Done while FParent is still set, as a control without a window is drawn in its parent's and
    // the area it leaves must be painted again.
    control->Invalidate();
    FControls.erase(it);
    // Otherwise the next mouse move or release would go to a control that may be freed by then.
    if (FMouseControl == control)
        FMouseControl = nullptr;
    control->FParent = nullptr;
    if (auto* win = dynamic_cast<TWinControl*>(control); win && win->FHandle)
        win->DestroyHandle();
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (dynamic_cast<TWinControl*>(c))
            continue; // windowed children get their own mouse input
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

void TWinControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (FHandle)
        MoveWindow(FHandle, left, top, width, height, TRUE);
    if (resized)
        Resize();
}

bool TWinControl::Showing() const {
    if (!FHandle)
        return false;
    return IsWindowVisible(FHandle) != FALSE;
}

// An opaque control covers its whole area itself, so erasing the background first would only
// flicker.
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

// Update has WM_PAINT sent at once, where Invalidate alone leaves it until the message queue is
// otherwise empty.
void TWinControl::Repaint() {
    Invalidate();
    Update();
}

// One hidden or disabled ancestor is enough to refuse the focus, so the whole chain up to the top
// is walked.
bool TWinControl::CanFocus() const {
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

void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
}

void TWinControl::ParentFontChanged() {
    TControl::ParentFontChanged();
}

void TWinControl::ColorChanged() {
    // The brush changes first, so that an erase set off by the calls below already uses the new
    // colour.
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

// Draws nothing here, which leaves the erased background; WMPaint calls it before PaintControls,
// so what a derived class draws lies beneath the windowless children.
void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC dc) {
    RECT clip;
    GetClipBox(dc, &clip);
    for (TControl* c : FControls) {
        if (dynamic_cast<TWinControl*>(c) || !c->Visible())
            continue;
        TRect r = c->BoundsRect(), common;
        if (!IntersectRect(&common, &r, &clip))
            continue;
        int saved = SaveDC(dc);
        OffsetViewportOrgEx(dc, r.left, r.top, nullptr);
        IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
        TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
        c->Dispatch(paint);
        RestoreDC(dc, saved);
    }
}

void TWinControl::WMPaint(TMessage& message) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(FHandle, &ps);
    if (dc) {
        PaintWindow(dc);
        PaintControls(dc);
    }
    EndPaint(FHandle, &ps);
    message.Result = 0;
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
    auto dc = reinterpret_cast<HDC>(message.WParam);
    RECT r;
    GetClientRect(FHandle, &r);
    ::FillRect(dc, &r, FBrush->Handle());
    // A nonzero result tells the system that the background is done.
    message.Result = 1;
}

void TWinControl::MouseMessage(TMessage& message) {
    TPoint p = Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
    TShiftState shift = ShiftFromKeys(message.WParam);
    bool down = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN ||
                message.Msg == WM_MBUTTONDOWN;
    TControl* target = FMouseControl;
    if (!target)
        target = ControlAtPos(p, false);
    if (!target)
        target = this;
    TPoint local = Point(p.x - (target == this ? 0 : target->Left()),
                         p.y - (target == this ? 0 : target->Top()));
    TMouseButton button = mbLeft;
    switch (message.Msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        button = mbRight;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        button = mbMiddle;
        break;
    default:
        break;
    }
    if (message.Msg == WM_MOUSEMOVE) {
        target->MouseMove(shift, local.x, local.y);
        return;
    }
    if (down) {
        if (target != this)
            FMouseControl = target;
        if (target->ControlStyle().Contains(csCaptureMouse))
            SetCapture(FHandle);
        target->MouseDown(button, shift, local.x, local.y);
        if (button == mbRight)
            if (TComponent* menu = target->FindPopupMenu(); menu && TControl::PopupMenuOpener)
                TControl::PopupMenuOpener(menu, ClientToScreen(p));
        return;
    }
    // A button went up.
    if (GetCapture() == FHandle)
        ReleaseCapture();
    FMouseControl = nullptr;
    target->MouseUp(button, shift, local.x, local.y);
    TRect inside = Rect(0, 0, target->Width(), target->Height());
    if (button == mbLeft && target->ControlStyle().Contains(csClickEvents) &&
        PtInRect(&inside, local))
        target->Click();
}

bool TWinControl::KeyMessage(TMessage& message) {
    WORD key = WORD(message.WParam);
    TShiftState shift = KeyShift();
    // With key preview on, the form sees the key before the control.
    for (TWinControl* form = FParent; form; form = form->FParent)
        if (!form->FParent) {
            if (form->PreviewKeys() && form != this) {
                if (message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN)
                    form->KeyDown(key, shift);
                else
                    form->KeyUp(key, shift);
                if (key == 0)
                    return true;
            }
            break;
        }
    if (message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN)
        KeyDown(key, shift);
    else
        KeyUp(key, shift);
    if (key == 0)
        return true;
    if (message.Msg == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB)) {
        TWinControl* top = this;
        while (top->FParent)
            top = top->FParent;
        if (top->DialogKey(key, shift))
            return true;
    }
    message.WParam = key;
    return false;
}

bool TWinControl::DialogKey(WORD key, TShiftState shift) {
    for (TControl* c : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(c); win && win->Visible() && win->Enabled())
            if (win->DialogKey(key, shift))
                return true;
    return false;
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        WMPaint(message);
        return;
    case WM_ERASEBKGND:
        WMEraseBkgnd(message);
        return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        MouseMessage(message);
        return;
    case WM_LBUTTONDBLCLK:
        DblClick();
        return;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        if (KeyMessage(message))
            return;
        break;
    case WM_CHAR: {
        char c = char(message.WParam);
        KeyPress(c);
        if (c == 0)
            return;
        break;
    }
    case WM_SETFOCUS:
        DoEnter();
        break;
    case WM_KILLFOCUS:
        DoExit();
        break;
    case WM_SIZE:
        Resize();
        break;
    default:
        break;
    }
    DefaultHandler(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
    message.Result = DefWindowProc(FHandle, message.Msg, message.WParam, message.LParam);
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown.Assigned())
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp.Assigned())
        OnKeyUp(this, key, shift);
}

// A handler may put another character into key, and WM_CHAR then passes that one on; 0 ends the
// message.
void TWinControl::KeyPress(char& key) {
    if (OnKeyPress.Assigned())
        OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
    if (OnEnter.Assigned())
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit.Assigned())
        OnExit(this);
}
