/*
 * Runs a top-level window through its life: loading its layout, creating it, showing it, running
 * it modally, closing it and freeing it. Until the window exists, styles and sizes are only
 * fields; CreateParams turns them into creation values, and CreateWnd reads the real bounds back
 * and drops any pending client size. Visibility passes through VisibleChanged, which centres,
 * shows and activates the window. Closing splits on FModal: an ordinary form hides, is released or
 * ends the application, while a modal one only gets a FModalResult, which the message loop in
 * ShowModal picks up.
 */
#include "platform/vcl/forms/Form.h"
#include "platform/vcl/controls/Screen.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/streaming/FormReader.h"
#include "platform/vcl/streaming/FormResources.h"

#include <vector>

namespace {

// Posted by Release: the form frees itself when it comes out of the queue.
constexpr UINT CM_RELEASE = WM_USER + 0x7B00;

// Windows that a modal form turned off, turned back on when it is done.
class TDisabledWindows {
public:
    // Takes only siblings that are visible and enabled at this moment, so a window that was
    // already disabled is not turned on by Restore. Nested modal forms depend on this: the inner
    // one gives back the outer form, while the windows the outer one disabled wait for its own
    // list.
    explicit TDisabledWindows(HWND modal) {
        for (HWND w = GetWindow(modal, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT))
            if (w != modal && IsWindowVisible(w) && IsWindowEnabled(w)) {
                EnableWindow(w, FALSE);
                FWindows.push_back(w);
            }
    }
    // Covers the way out of ShowModal by exception; after an explicit Restore the list is empty
    // and this does nothing.
    ~TDisabledWindows() { Restore(); }
    // A copy would enable the windows again when it is destroyed, while the modal form may still
    // be running.
    TDisabledWindows(const TDisabledWindows&) = delete;
    TDisabledWindows& operator=(const TDisabledWindows&) = delete;

    void Restore() {
        // A listed window may have been destroyed while the modal form ran, so each handle is
        // checked before use.
        for (HWND w : FWindows)
            if (IsWindow(w))
                EnableWindow(w, TRUE);
        FWindows.clear();
    }

private:
    std::vector<HWND> FWindows;
};

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    FVisible = false;
    FColor = clBtnFace;
    FBrush->SetColor(FColor);
    FParentColor = false;
    FParentFont = false;
    // Outer size, frame included; it holds until bounds or a client size are set.
    FWidth = 320;
    FHeight = 240;
    FControlStyle.Include(csAcceptsControls);
}

TForm::~TForm() = default;

// OnDestroy fires only if DoCreate ran, and before the components are destroyed, so its handler
// still finds them.
void TForm::BeforeDestruction() {
    if (FCreated && OnDestroy.Assigned()) {
        try {
            OnDestroy(this);
        } catch (const std::exception&) {
            // With an application the error is reported and destruction goes on; without one it
            // leaves here and the steps below are skipped.
            if (!Application)
                throw;
            Application->HandleException(this);
        }
    }
    TWinControl::BeforeDestruction();
    // The form's components go while the form is whole, so that their last notices
    // (an OnDone fired by a component that goes) reach working handlers.
    DestroyComponents();
}

// Finds the layout by class name. A missing one is an error for a registered descendant, but a
// plain TForm, or a class without type information, simply stays empty.
void TForm::LoadLayout() {
    std::string name = ClassName();
    std::string_view text = FindFormResource(name);
    if (!text.empty())
        ReadComponentRes(this, text);
    else if (ClassType() && ClassType() != TClassInfo::Of<TForm>())
        throw EReadError("Resource %s not found", {name});
    // Comes after reading, so that the border, size and position from the layout are in place when
    // CreateParams runs.
    HandleNeeded();
}

void TForm::DoCreate() {
    // Set before the handler runs, so OnDestroy still fires later if OnCreate is unassigned or
    // throws.
    FCreated = true;
    if (!OnCreate.Assigned())
        return;
    try {
        OnCreate(this);
    } catch (const std::exception&) {
        if (!Application)
            throw;
        Application->HandleException(this);
    }
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    // The frame's thickness depends on the style, so a pending client size gives a new outer size.
    ApplyClientSize();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    if (icons == FBorderIcons)
        return;
    FBorderIcons = icons;
    ApplyClientSize();
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == FFormStyle)
        return;
    FFormStyle = style;
    // A live window changes its layer here; without a handle, CreateParams adds WS_EX_TOPMOST
    // later.
    if (FHandle)
        SetWindowPos(FHandle, style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == FActiveControl)
        return;
    FActiveControl = control;
    if (control) {
        // Asks for word when the control is freed, so that Notification can clear FActiveControl
        // before it dangles.
        control->FreeNotification(this);
        // An inactive form only remembers the control; WM_ACTIVATE or VisibleChanged gives it the
        // focus later.
        if (FHandle && GetActiveWindow() == FHandle)
            control->SetFocus();
    }
}

// Records the control without calling SetFocus, unlike SetActiveControl.
void TForm::FocusChanged(TWinControl* control) {
    if (control == FActiveControl)
        return;
    FActiveControl = control;
    if (control)
        control->FreeNotification(this);
}

void TForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == FActiveControl)
        FActiveControl = nullptr;
}

// Lets the system grow an empty rectangle by the frame: edges of 8 on the left and right give -8
// to 8, a width of 16.
SIZE TForm::FrameSize() {
    TCreateParams params;
    CreateParams(params);
    RECT r = Rect(0, 0, 0, 0);
    AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Works on each dimension separately, with -1 meaning no pending client size: a client width of
// 300 in a frame 16 wide makes FWidth 316. The fields are written directly because SetBounds would
// take the changed width for an outer size and drop the pending one.
void TForm::ApplyClientSize() {
    if (FHandle || (FClientWidth < 0 && FClientHeight < 0))
        return;
    SIZE frame = FrameSize();
    if (FClientWidth >= 0)
        FWidth = FClientWidth + frame.cx;
    if (FClientHeight >= 0)
        FHeight = FClientHeight + frame.cy;
}

void TForm::SetClientWidth(int width) {
    if (FHandle) {
        TWinControl::SetClientWidth(width);
        return;
    }
    // Kept as client size, since a border style set later can still change the frame.
    FClientWidth = width;
    ApplyClientSize();
}

void TForm::SetClientHeight(int height) {
    if (FHandle) {
        TWinControl::SetClientHeight(height);
        return;
    }
    FClientHeight = height;
    ApplyClientSize();
}

void TForm::SetBounds(int left, int top, int width, int height) {
    // An outer size set after a client size wins over it.
    if (!FHandle) {
        // Only a changed dimension drops its client size, so a mere move keeps both. With FWidth
        // 316 from a client width of 300, passing 316 keeps the 300 and passing 400 discards it.
        if (width != FWidth)
            FClientWidth = -1;
        if (height != FHeight)
            FClientHeight = -1;
    }
    TWinControl::SetBounds(left, top, width, height);
}

TRect TForm::ClientRect() const {
    if (FHandle)
        return TWinControl::ClientRect();
    // The cast is needed because CreateParams is not const; FrameSize changes only its local copy
    // of the parameters.
    SIZE frame = const_cast<TForm*>(this)->FrameSize();
    int w = FClientWidth >= 0 ? FClientWidth : FWidth - frame.cx;
    int h = FClientHeight >= 0 ? FClientHeight : FHeight - frame.cy;
    return Rect(0, 0, w, h);
}

bool TForm::Showing() const {
    return FHandle && IsWindowVisible(FHandle);
}

void TForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // Replaces the styles set by the base class instead of adding to them, since a form is a
    // top-level window.
    params.Style = WS_CLIPCHILDREN;
    params.ExStyle = 0;
    switch (FBorderStyle) {
    case bsNone:
        params.Style |= WS_POPUP;
        break;
    case bsSingle:
        params.Style |= WS_OVERLAPPED | WS_CAPTION;
        break;
    case bsSizeable:
        params.Style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION;
        params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu))
        params.Style |= WS_SYSMENU;
    if (FBorderStyle == bsSingle || FBorderStyle == bsSizeable) {
        if (FBorderIcons.Contains(biMinimize))
            params.Style |= WS_MINIMIZEBOX;
        if (FBorderIcons.Contains(biMaximize))
            params.Style |= WS_MAXIMIZEBOX;
    }
    if (FFormStyle == fsStayOnTop)
        params.ExStyle |= WS_EX_TOPMOST;
    if (!FEnabled)
        params.Style |= WS_DISABLED;
    // Forms have no owner window: a form owned by the topmost main form would share its layer
    // and could never lie below it.
    params.WndParent = nullptr;
    if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
        params.X = CW_USEDEFAULT;
        params.Y = CW_USEDEFAULT;
    }
    // A size given as client size becomes the outer size of this frame.
    RECT frame = Rect(0, 0, 0, 0);
    // Must follow the last style change, as the frame depends on it. FrameSize can't be used here:
    // it calls CreateParams and would recurse without end.
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    if (FClientWidth >= 0)
        params.Width = FClientWidth + (frame.right - frame.left);
    if (FClientHeight >= 0)
        params.Height = FClientHeight + (frame.bottom - frame.top);
}

// The system may have chosen the position or adjusted the size, so the real bounds are read back.
// From here on the outer size counts, and ClientRect asks the window.
void TForm::CreateWnd() {
    TWinControl::CreateWnd();
    RECT r;
    GetWindowRect(FHandle, &r);
    FLeft = r.left;
    FTop = r.top;
    FWidth = r.right - r.left;
    FHeight = r.bottom - r.top;
    FClientWidth = FClientHeight = -1;
}

void TForm::VisibleChanged() {
    if (!FHandle)
        return;
    if (FVisible) {
        // Centred before it is shown, so the window doesn't jump. On a desktop from 0 to 1920 a
        // form 320 wide gets x = 800; adding screen.left covers desktops that don't start at 0.
        if (FPosition == poScreenCenter) {
            const TRect screen = Screen->DesktopRect();
            int x = screen.left + (screen.right - screen.left - FWidth) / 2;
            int y = screen.top + (screen.bottom - screen.top - FHeight) / 2;
            SetBounds(x, y, FWidth, FHeight);
        }
        ShowWindow(FHandle, SW_SHOW);
        SetActiveWindow(FHandle);
        if (FActiveControl)
            FActiveControl->SetFocus();
        if (OnShow.Assigned())
            OnShow(this);
    } else {
        ShowWindow(FHandle, SW_HIDE);
        if (OnHide.Assigned())
            OnHide(this);
    }
}

void TForm::Show() {
    // Must come first, because VisibleChanged does nothing without a handle.
    HandleNeeded();
    SetVisible(true);
    // Also a form already visible (a form file may say so) comes to the top and is active.
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetActiveWindow(FHandle);
}

// A modal form only gets mrCancel here; its OnClose is asked later by CloseModal. Otherwise
// OnClose may change the action: caNone keeps the form open, and any other action on the main form
// ends the application.
void TForm::Close() {
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose.Assigned())
        OnClose(this, action);
    if (action == caNone)
        return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else if (action == caFree)
        Release();
    else
        Hide();
}

// Posting lets handlers now on the stack finish before the form goes. If there is no window or
// posting fails, it is freed at once, so callers must not touch the form afterwards.
void TForm::Release() {
    // Without a window no handler of the form can be running.
    if (!FHandle || !PostMessage(FHandle, CM_RELEASE, 0, 0))
        Free();
}

// Lets OnClose veto the result: caNone resets it to mrNone and the loop in ShowModal goes on.
// Other actions make no difference here, so caFree does not free a modal form.
void TForm::CloseModal() {
    TCloseAction action = caHide;
    if (OnClose.Assigned())
        OnClose(this, action);
    if (action == caNone)
        FModalResult = mrNone;
}

TModalResult TForm::ShowModal() {
    if (FVisible || FModal)
        throw EInvalidOperation("Ein sichtbares Fenster kann nicht modal gemacht werden");
    if (!Application)
        throw EInvalidOperation("Ohne Anwendung kann kein Fenster modal gezeigt werden");
    HandleNeeded();
    // Read before Show changes the active window, so that activation can return to it at the end.
    HWND previous = GetActiveWindow();
    // While modal the form is a dialog of the window it interrupts (the main form when another
    // program was active): above it, and told to the window manager as its modal dialog.
    HWND owner = previous && previous != FHandle ? previous : nullptr;
    if (!owner && Application->MainForm() && Application->MainForm() != this)
        owner = Application->MainForm()->Handle();
    SetWindowLongPtr(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    FModalResult = mrNone;
    // Built after the owner is chosen and before the form is shown; the owner is disabled too if
    // it is visible.
    TDisabledWindows disabled(FHandle);
    FModal = true;
    try {
        Show();
        // If the application terminates, the loop ends without CloseModal, and the result can be
        // mrNone.
        while (!Application->Terminated()) {
            Application->HandleMessage();
            if (FModalResult != mrNone) {
                CloseModal();
                if (FModalResult != mrNone)
                    break;
            }
        }
    } catch (...) {
        // The other windows are enabled again by the destructor of disabled as the exception
        // leaves.
        FModal = false;
        SetWindowLongPtr(FHandle, GWLP_HWNDPARENT, 0);
        throw;
    }
    FModal = false;
    // The others first, so that activation can pass back to them.
    disabled.Restore();
    Hide();
    // Unties the owner, since destroying an owner window also destroys the windows it owns.
    SetWindowLongPtr(FHandle, GWLP_HWNDPARENT, 0);
    // The earlier window may have been destroyed or hidden while the loop ran.
    if (previous && previous != FHandle && IsWindow(previous) && IsWindowVisible(previous))
        SetActiveWindow(previous);
    return FModalResult;
}

void TForm::WndProc(TMessage& message) {
    switch (message.Msg) {
    // Not passed on, because default handling would destroy the window whatever Close decided.
    case WM_CLOSE:
        Close();
        message.Result = 0;
        return;
    case CM_RELEASE:
        // The object is gone after this, so nothing may touch a member or reach the base class.
        Free();
        return;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: // a quick second press on the caption bar opens the menu again
        // These messages carry screen coordinates, which can be negative on a monitor left of the
        // primary one; the macros keep the sign. A handled popup also keeps default handling away.
        if (DoContextPopup(Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)))) {
            message.Result = 0;
            return;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(message.WParam) != WA_INACTIVE && FActiveControl && FActiveControl->CanFocus())
            FActiveControl->SetFocus();
        break;
    default:
        break;
    }
    TWinControl::WndProc(message);
}

// Tab moves forward and Shift+Tab backward. With Ctrl or Alt held, or when SelectNext finds
// nothing, the key goes to the base class.
bool TForm::DialogKey(WORD key, TShiftState shift) {
    if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt) &&
        SelectNext(TWinControl::FromHandle(GetFocus()), !shift.Contains(ssShift)))
        return true;
    return TWinControl::DialogKey(key, shift);
}

void TForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    TWinControl::GetChildren(proc, root);
    if (root != this)
        return;
    // Adds owned components that have no parent, such as non-visual ones; those with a parent are
    // left to it, or they would be listed twice. Only the root does this.
    for (int i = 0; i < ComponentCount(); ++i)
        if (TComponent* c = Components(i); !c->HasParent())
            proc(c);
}

namespace {

// Initialising this constant performs the registration at program start; its value is not read.
// Defaults should match what the constructor sets, as with Color and Visible. TextHeight reads as
// 0 and ignores writes, so a form file may name it without effect.
[[maybe_unused]] const bool Registered =
    TClassInfo::Register<TForm, TWinControl>("TForm")
        // A form file holds the client size; the outer size follows from the frame.
        .Publish("Width")
        .NotStored()
        .Publish("Height")
        .NotStored()
        .Component("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl)
        .Set("BorderIcons", {"biSystemMenu", "biMinimize", "biMaximize"}, &TForm::BorderIcons,
             &TForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
        .Enumeration("BorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog"},
                     &TForm::BorderStyle, &TForm::SetBorderStyle)
        .Default(bsSizeable)
        .Publish("Caption")
        .Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
        .Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
        .Publish("Color")
        .Default(clBtnFace)
        .Publish("Enabled")
        .Publish("Font")
        .Enumeration("FormStyle", {"fsNormal", "fsStayOnTop"}, &TForm::FormStyle,
                     &TForm::SetFormStyle)
        .Default(fsNormal)
        .Boolean("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview)
        .Default(false)
        .Integer("PixelsPerInch", &TForm::PixelsPerInch, &TForm::SetPixelsPerInch)
        .NotStored()
        .Publish("PopupMenu")
        .Enumeration("Position", {"poDesigned", "poDefault", "poDefaultPosOnly", "poScreenCenter"},
                     &TForm::Position, &TForm::SetPosition)
        .Default(poDesigned)
        .Publish("ShowHint")
        .Integer(
            "TextHeight", [](TForm&) { return 0; }, [](TForm&, int) {})
        .NotStored()
        .Publish("Visible")
        .Default(false)
        .Publish("OnClick")
        .Event("OnClose", &TForm::OnClose, &TForm::OnClose)
        .Event("OnCreate", &TForm::OnCreate, &TForm::OnCreate)
        .Publish("OnDblClick")
        .Event("OnDestroy", &TForm::OnDestroy, &TForm::OnDestroy)
        .Event("OnHide", &TForm::OnHide, &TForm::OnHide)
        .Publish("OnKeyDown")
        .Publish("OnKeyPress")
        .Publish("OnKeyUp")
        .Publish("OnMouseDown")
        .Publish("OnMouseMove")
        .Publish("OnMouseUp")
        .Publish("OnResize")
        .Event("OnShow", &TForm::OnShow, &TForm::OnShow);

} // namespace
