#pragma once
// A control with a window of its own: it holds other controls, takes the keyboard focus and
// paints through the platform's paint messages: the erase fills it with its Color, PaintWindow
// draws its face, then its graphic children paint in z-order, each clipped to its bounds.
#include "platform/vcl/controls/Control.h"
#include "platform/vcl/graphics/Brush.h"

#include <memory>
#include <vector>

struct TCreateParams {
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // The window, made (with the windows of the parents) on first use. Raises EOutOfResources
    // when the platform cannot make it.
    HWND Handle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }

    int ControlCount() const { return int(FControls.size()); }
    // Child controls in z-order, the lowest first.
    TControl* Controls(int index) const { return FControls.at(std::size_t(index)); }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // The visible (and, unless allowDisabled, enabled) graphic child control at a client point,
    // the topmost one; nullptr when there is none. Windowed children take their own input and are
    // left out.
    TControl* ControlAtPos(TPoint p, bool allowDisabled) const;

    TRect ClientRect() const override;
    TPoint ClientToScreen(TPoint p) const override;
    void SetBounds(int left, int top, int width, int height) override;
    bool Showing() const override;
    void Invalidate() override;
    void Update() override;
    void Repaint() override;

    // Invalidates a part of the client area (graphic controls call this on their parent).
    void InvalidateRect(const TRect& r, bool erase);

    // The erase brush, in the control's Color.
    TBrush* Brush() const { return FBrush.get(); }

    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop) { FTabStop = tabStop; }
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int tabOrder) { FTabOrder = tabOrder; }
    bool CanFocus() const;
    bool Focused() const;
    virtual void SetFocus();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // Dispatch of the window's messages; derived classes handle theirs and call the base.
    virtual void WndProc(TMessage& message);
    // Handed by a form to its controls for Enter, Escape and Tab that nothing else took; true
    // when the key was used.
    virtual bool DialogKey(WORD key, TShiftState shift);
    // True for a form whose key preview is on: it sees its controls' keys first.
    virtual bool PreviewKeys() const { return false; }
    // True for a control that takes typed characters itself (a text field): while it has the
    // focus, an access key needs Alt.
    virtual bool WantsChars() const { return false; }
    // Told by a control of this top-level window that it has taken the focus; a form keeps it as
    // its active control.
    virtual void FocusChanged(TWinControl* /*control*/) {}
    // Offers the access key to the visible, enabled child controls in turn.
    bool DialogChar(char32_t key) override;

    // The controls that Tab walks through, in order: windowed tab stops that can take the
    // focus, by TabOrder (those without one after the others, in the order they came to their
    // parent), each followed by those it holds.
    std::vector<TWinControl*> TabList() const;
    // Moves the focus to the next (or previous) control of the tab list after current, round
    // the end; false when the list is empty.
    bool SelectNext(TWinControl* current, bool forward);

    void ParentColorChanged() override;
    void ParentFontChanged() override;
    void ParentShowHintChanged() override;

    // For form files: the child controls in z-order that root owns.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

    // The control whose window this is, or nullptr.
    static TWinControl* FromHandle(HWND hwnd);

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // Paints the control's own face; the base paints nothing (the erase filled it).
    virtual void PaintWindow(HDC dc);
    // Paints the graphic child controls that lie in the paint context's clip.
    void PaintControls(HDC dc);
    void DefaultHandler(TMessage& message);

    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void DoEnter();
    virtual void DoExit();

    void ColorChanged() override;
    void FontChanged() override;
    void TextChanged() override;
    void EnabledChanged() override;
    void VisibleChanged() override;
    void ShowHintChanged() override;

    void UpdateShowing();
    void DestroyHandle();

    HWND FHandle = nullptr;
    std::vector<TControl*> FControls;
    std::unique_ptr<TBrush> FBrush;
    bool FTabStop = false;
    int FTabOrder = -1;

private:
    friend LRESULT ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend class TControl;
    void WMPaint(TMessage& message);
    void WMEraseBkgnd(TMessage& message);
    void WMWindowPosChanged(TMessage& message);
    void MouseMessage(TMessage& message);
    // A key (WM_KEYDOWN and the like) or a typed character (WM_CHAR, WM_SYSCHAR); true when it
    // was used, so that the window's default handling is left out.
    bool KeyMessage(TMessage& message);
    bool CharMessage(TMessage& message);
    TWinControl* TopLevel();
    // Where a WM_CONTEXTMENU's menu opens: at its screen point, or, asked from the keyboard
    // (lParam -1), at the top-left corner of the top-level window.
    TPoint ContextMenuPoint(LPARAM lParam);

    TControl* FMouseControl = nullptr; // the control a held button was pressed on
    bool FClickPending = false;        // the left button went down once, not as a double click
    std::vector<TControl*> FPaintList; // PaintControls' copy of the controls, kept for its memory
    bool FPaintingControls = false;
};

// Calls the application's exception handler for an exception that left a handler (it is the
// one in flight); set by the application object.
extern void (*HandleDispatchException)(TObject* sender);

// Registers the window class of the controls with the running window system; CreateWnd does it
// when needed, the application at its start so that it is not charged to the first form.
void RegisterControlClass();
