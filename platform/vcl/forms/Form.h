#pragma once
// A top-level window of the program, laid out by its form file.
//
//   InfoFenster = NewForm<TInfoFenster>(Application); // layout, window (hidden), OnCreate
//   InfoFenster->ShowModal();
//   FreeAndNil(InfoFenster);
#include "platform/vcl/controls/BorderStyle.h"
#include "platform/vcl/controls/WinControl.h"

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree };

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;

using TCloseEvent = TMethod<TObject*, TCloseAction&>;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Reads the form file registered under this form's class name into the form, then makes its
    // window (hidden). A registered form class other than TForm without a form file raises
    // EReadError, as its controls would be missing. NewForm and the application call it before
    // DoCreate.
    void LoadLayout();
    // Calls OnCreate; an exception that leaves it is shown by the application and creation
    // completes.
    void DoCreate();

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    // bsDialog forms show the system menu box at most, whatever the icons say.
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    // fsStayOnTop: the window is topmost (WS_EX_TOPMOST). Set it before the window is made: the
    // display puts a window into its stacking layer when it makes it.
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style);
    // poDefault and poDefaultPosOnly: the system chooses the position when the window is made;
    // poScreenCenter: centred on the screen whenever the form is shown.
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool on) { FKeyPreview = on; }
    bool PreviewKeys() const override { return FKeyPreview; }
    // The control that has (or gets, when the form is active) the keyboard focus.
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    // Told by a control of the form that it took the focus.
    void FocusChanged(TWinControl* control) override;
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    // Read and written in form files only; the platform has one resolution.
    int PixelsPerInch() const { return TFont::PixelsPerInch; }
    void SetPixelsPerInch(int) {}

    // The client size; the outer size follows from the frame (AdjustWindowRectEx), also when the
    // client size is set before the window exists and the frame is set after it.
    void SetClientWidth(int width) override;
    void SetClientHeight(int height) override;
    TRect ClientRect() const override;
    void SetBounds(int left, int top, int width, int height) override;
    bool Showing() const override;

    void Show();
    // A modal form: ends the modal loop with mrCancel. Otherwise asks OnClose (caHide by
    // default); the main form ends the program, another form hides (caHide) or is freed soon
    // after (caFree).
    void Close();
    // Frees the form once the messages already queued have been handled.
    void Release();
    // Shows the form modally: the program's other windows take no input (their timers go on)
    // until the modal result is set or the form is closed; then hides it and gives the result.
    TModalResult ShowModal();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;

    void WndProc(TMessage& message) override;
    // Tab and Shift+Tab move the focus through the tab list; other keys go to the controls.
    bool DialogKey(WORD key, TShiftState shift) override;
    // For form files: as the root, first the controls it holds, then the components it owns
    // that lie on no control (timers, menus); else as any windowed control.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void BeforeDestruction() override;
    void VisibleChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The frame's extra width and height for the current styles.
    SIZE FrameSize();
    // Puts a client size set before the window exists into the outer size.
    void ApplyClientSize();
    // The modal loop's end: asks OnClose, which can keep the form open (caNone).
    void CloseModal();

    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    bool FKeyPreview = false;
    TWinControl* FActiveControl = nullptr;
    TModalResult FModalResult = mrNone;
    int FClientWidth = -1; // set before the window exists, else -1
    int FClientHeight = -1;
    bool FModal = false;
    bool FCreated = false; // OnCreate has run, so OnDestroy may
};

// Makes a form of class T with the owner: the form, its layout from its form file, its window
// (hidden), then OnCreate. A failure while loading the layout frees the form and passes on.
template <typename T> T* NewForm(TComponent* owner) {
    T* form = new T(owner);
    try {
        form->LoadLayout();
    } catch (...) {
        form->Free();
        throw;
    }
    form->DoCreate();
    return form;
}
