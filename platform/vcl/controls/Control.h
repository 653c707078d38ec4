#pragma once
// The base of everything that appears in a window: position, size, visibility, colour, font,
// hint, pop-up menu, and the mouse events. A control's parent is the windowed control it lies on.
#include "platform/vcl/classes/Component.h"
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/classes/Types.h"
#include "platform/vcl/graphics/Colors.h"
#include "platform/vcl/graphics/Font.h"

#include <functional>
#include <memory>
#include <string>

class TPopupMenu;
class TWinControl;

// A window message as the controls see it.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TControlStyleValue {
    csAcceptsControls,
    csCaptureMouse,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque, // paints its whole face: invalidating it does not erase the background
    csDoubleClicks,
};
using TControlStyle = TSet<TControlStyleValue>;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
    void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
    void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
    void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }

    // (0, 0, client width, client height); a graphic control's client area is all of it.
    virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
    int ClientWidth() const { return ClientRect().right; }
    int ClientHeight() const { return ClientRect().bottom; }
    virtual void SetClientWidth(int width);
    virtual void SetClientHeight(int height);
    // Client coordinates of this control to the screen and back.
    virtual TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents up to a shown window.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool parentColor);
    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* font) { FFont->Assign(font); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parentFont);

    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& text);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint) { FHint = hint; }
    // Whether hints show for this control; set, it no longer follows the parent's.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool showHint);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool parentShowHint);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);
    // The pop-up menu; a menu that goes clears it.
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);
    int Cursor() const { return FCursor; }
    void SetCursor(int cursor) { FCursor = cursor; }
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int context) { FHelpContext = context; }

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle style) { FControlStyle = style; }

    // Asks for a repaint of the whole control at the next paint.
    virtual void Invalidate();
    // Paints now what is invalid.
    virtual void Update();
    virtual void Repaint();
    void BringToFront();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnResize;

    // Mouse input in client coordinates, as the parent routes it.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // Handed by a form to its controls for an access key (lower-cased, as win::AccessKeyOf gives
    // it); true when the control took it. The base takes none.
    virtual bool DialogChar(char32_t key);

    // Messages the parent hands on: WM_PAINT with the paint context in WParam, for controls
    // without a window of their own.
    virtual void Dispatch(TMessage& message) { message.Result = 0; }

    // The pop-up menu that a context-menu request on this control opens: its own, else its
    // nearest parent's.
    TPopupMenu* FindPopupMenu() const;
    // Where every context-menu request ends, from the right button (at the pointer) and from the
    // keyboard (Shift+F10, the Menu key: at the top-left corner of the window the keys are in);
    // screen is that point. Opens FindPopupMenu's menu there when it pops up by itself; false
    // when there is none, so that the request goes on.
    bool DoContextPopup(TPoint screen);

    // The form-file hooks: the enclosing object is the parent.
    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }

    // Notices from the parent: its colour, font or hint setting changed (or the control came to
    // a new parent); a control that follows the parent's takes it.
    virtual void ParentColorChanged();
    virtual void ParentFontChanged();
    virtual void ParentShowHintChanged();

protected:
    friend class TWinControl;
    void Notification(TComponent* component, TOperation operation) override;
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void TextChanged();
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void ShowHintChanged();
    virtual void Resize();
    // The font's OnChange.
    void FontChangedHandler(TObject* sender);

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clWindow;
    bool FParentColor = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    std::string FText;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TAlign FAlign = alNone;
    TPopupMenu* FPopupMenu = nullptr;
    int FCursor = 0;
    int FHelpContext = 0;
    TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};

private:
    bool FTakingParentFont = false; // the font changes because the parent's did
};

// The short part of a hint (before "|"; the whole hint without one).
std::string GetShortHint(const std::string& hint);
