/*
 * Makes, shows, closes and destroys top-level windows. LoadLayout reads the properties and then
 * makes the window, and DoCreate runs OnCreate after that. Until the window exists, a client size
 * is kept in FClientWidth and FClientHeight, where -1 means not given; CreateParams turns it into
 * an outer size, and CreateWnd reads back the real rectangle and clears it. ShowModal runs its own
 * message loop until FModalResult is set or the application ends.
 */
#include "platform/vcl/Form.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormResources.h"

#include <vector>

TForm::TForm(TComponent* owner) : TWinControl(owner) {
    FVisible = false;
    FColor = clBtnFace;
    // FColor is set directly here, without SetColor, so the brush has to be given the colour as
    // well.
    FBrush->SetColor(FColor);
    FParentFont = false;
    FWidth = 320;
    FHeight = 240;
    FControlStyle.Include(csAcceptsControls);
}

TForm::~TForm() = default;

void TForm::BeforeDestruction() {
    if (OnDestroy.Assigned()) {
        // An exception from OnDestroy must not stop the destruction, so it is shown in a box, or
        // dropped if there is no application.
        try {
            OnDestroy(this);
        } catch (...) {
            if (Application)
                Application->HandleException(this);
        }
    }
    TWinControl::BeforeDestruction();
    // The form's components go while the form is whole, so that their last notices
    // (an OnDone fired by a component that goes) reach working handlers.
    DestroyComponents();
}

void TForm::LoadLayout() {
    std::string_view text = FindFormResource(ClassName());
    if (!text.empty())
        ReadComponentRes(this, text);
    // Comes after the reading, so that CreateParams sees border, position and size from the
    // layout. A class with no form text gets a window from its present values.
    HandleNeeded();
}

void TForm::DoCreate() {
    if (!OnCreate.Assigned())
        return;
    try {
        OnCreate(this);
    } catch (...) {
        if (!Application)
            throw;
        Application->HandleException(this);
    }
}

void TForm::SetFormStyle(TFormStyle style) {
    if (style == FFormStyle)
        return;
    FFormStyle = style;
    // Without a window the stored style is enough, as CreateParams applies it later.
    if (FHandle)
        SetWindowPos(FHandle, style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetActiveControl(TWinControl* control) {
    FActiveControl = control;
    // In an inactive form the focus stays where it is; WM_ACTIVATE or VisibleChanged sets it
    // later.
    if (control && FHandle && GetActiveWindow() == FHandle)
        control->SetFocus();
}

void TForm::SetClientWidth(int width) {
    if (!FHandle) {
        FClientWidth = width;
        return;
    }
    TWinControl::SetClientWidth(width);
}

void TForm::SetClientHeight(int height) {
    if (!FHandle) {
        FClientHeight = height;
        return;
    }
    TWinControl::SetClientHeight(height);
}

TRect TForm::ClientRect() const {
    if (FHandle)
        return TWinControl::ClientRect();
    // With no window yet, the frame is worked out from the style the window would get. If it adds
    // 4 at the left and 4 at the right, an outer width of 320 gives a client width of 312.
    TCreateParams params;
    const_cast<TForm*>(this)->CreateParams(params);
    RECT r = Rect(0, 0, 0, 0);
    AdjustWindowRectEx(&r, params.Style, FALSE, params.ExStyle);
    int w = FClientWidth >= 0 ? FClientWidth : FWidth - (r.right - r.left);
    int h = FClientHeight >= 0 ? FClientHeight : FHeight - (r.bottom - r.top);
    return Rect(0, 0, w, h);
}

// Asks the window itself, since a form can show without a parent.
bool TForm::Showing() const {
    return FHandle && IsWindowVisible(FHandle);
}

void TForm::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    // Replaces the style that the base class chose, while its size and position stay unless
    // changed below.
    params.Style = WS_CLIPCHILDREN;
    params.ExStyle = 0;
    switch (FBorderStyle) {
    case bsNone:
        params.Style |= WS_POPUP;
        break;
    case bsSingle:
    case bsSizeable:
        params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION;
        params.ExStyle |= WS_EX_DLGMODALFRAME;
        break;
    }
    if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu))
        params.Style |= WS_SYSMENU;
    if (FFormStyle == fsStayOnTop)
        params.ExStyle |= WS_EX_TOPMOST;
    if (!FEnabled)
        params.Style |= WS_DISABLED;
    params.WndParent = nullptr;
    // Both positions leave the place to the window system; poScreenCenter is handled when the form
    // is shown.
    if (FPosition == poDefault || FPosition == poDefaultPosOnly) {
        params.X = CW_USEDEFAULT;
        params.Y = CW_USEDEFAULT;
    }
    // A size given as client size becomes the outer size of this frame.
    RECT frame = Rect(0, 0, 0, 0);
    // Needs the finished style, because the frame depends on it. A client width of 300 with 8 of
    // frame gives a width of 308.
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    if (FClientWidth >= 0)
        params.Width = FClientWidth + (frame.right - frame.left);
    if (FClientHeight >= 0)
        params.Height = FClientHeight + (frame.bottom - frame.top);
}

void TForm::CreateWnd() {
    TWinControl::CreateWnd();
    RECT r;
    // The system may have chosen the place or adjusted the size, so the fields take the real
    // values.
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
        // Centred before it appears, so it does not jump: on a screen 1024 wide, a form of 320
        // goes to x = 352.
        if (FPosition == poScreenCenter) {
            int x = (GetSystemMetrics(SM_CXSCREEN) - FWidth) / 2;
            int y = (GetSystemMetrics(SM_CYSCREEN) - FHeight) / 2;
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
    }
}

void TForm::Show() {
    SetVisible(true);
    // SetVisible does nothing for a form already visible, so this call is what brings it to the
    // top.
    if (FHandle)
        SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TForm::Close() {
    // Just ends the loop in ShowModal, which then hides the form; OnClose is not fired.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose.Assigned())
        OnClose(this, action);
    if (action == caNone)
        return;
    // Closing the main form ends the program; another form is hidden and can be shown again.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

TModalResult TForm::ShowModal() {
    if (FVisible || FModal)
        throw EInvalidOperation("Ein sichtbares Fenster kann nicht modal gemacht werden");
    HandleNeeded();
    // The other windows of the program take no input while this one is up.
    std::vector<HWND> disabled;
    // Windows already disabled are not noted, so they stay disabled afterwards. That keeps nested
    // modal forms right: the inner one gives back just what it took.
    for (HWND w = GetWindow(FHandle, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w != FHandle && IsWindowVisible(w) && IsWindowEnabled(w)) {
            EnableWindow(w, FALSE);
            disabled.push_back(w);
        }
    FModal = true;
    FModalResult = mrNone;
    try {
        Show();
        // If the application ends first, the loop stops with the result still mrNone.
        while (FModalResult == mrNone && Application && !Application->Terminated())
            Application->HandleMessage();
    } catch (...) {
        FModal = false;
        for (HWND w : disabled)
            if (IsWindow(w))
                EnableWindow(w, TRUE);
        throw;
    }
    FModal = false;
    // Enabled before Hide, so that activation can pass to another window of this program. A window
    // may have been destroyed during the loop, hence the IsWindow test.
    for (HWND w : disabled)
        if (IsWindow(w))
            EnableWindow(w, TRUE);
    Hide();
    TModalResult result = FModalResult;
    FModalResult = mrNone;
    return result;
}

void TForm::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_CLOSE:
        // The message stops here, as the default handling of WM_CLOSE would destroy the window.
        Close();
        message.Result = 0;
        return;
    case WM_NCRBUTTONDOWN:
        // A right click on the frame or caption opens the form's popup menu; this message carries
        // screen coordinates, so they are passed on unchanged.
        if (TComponent* menu = FindPopupMenu(); menu && TControl::PopupMenuOpener) {
            TControl::PopupMenuOpener(
                menu, Point(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)));
            message.Result = 0;
            return;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(message.WParam) != WA_INACTIVE && FActiveControl)
            FActiveControl->SetFocus();
        break;
    default:
        break;
    }
    TWinControl::WndProc(message);
}
