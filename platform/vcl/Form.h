#pragma once
// A top-level window of the program, laid out by its form file.
#include "platform/vcl/WinControl.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
using TBorderStyle = TFormBorderStyle; // bsNone or bsSingle, for controls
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
    // window (hidden); the application calls it before OnCreate.
    void LoadLayout();

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style) { FBorderStyle = style; }
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons icons) { FBorderIcons = icons; }
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool on) { FKeyPreview = on; }
    bool PreviewKeys() const override { return FKeyPreview; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }

    void SetClientWidth(int width) override;
    void SetClientHeight(int height) override;
    TRect ClientRect() const override;
    bool Showing() const override;

    void Show();
    void Close();
    // Shows the form modally: the program's other windows take no input (their timers go on)
    // until the modal result is set or the form is closed.
    TModalResult ShowModal();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;

    void WndProc(TMessage& message) override;
    // Calls OnCreate; an exception that leaves it is shown and creation completes.
    void DoCreate();

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void BeforeDestruction() override;
    void VisibleChanged() override;

private:
    TFormBorderStyle FBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    bool FKeyPreview = false;
    TWinControl* FActiveControl = nullptr;
    TModalResult FModalResult = mrNone;
    int FClientWidth = -1;
    int FClientHeight = -1;
    bool FModal = false;
};
