/*
 * Keeps the state that windowed and other controls share, and turns changes to it into repaints
 * and events. Most setters return early on an equal value, then store the new one and call a hook,
 * which by default invalidates the control. Painting goes through the parent: without one,
 * Invalidate and Update do nothing here. Colour, font and hint display follow the parent while
 * their flags are set; the methods that react to a parent's change copy its value down, and a
 * differing value of the control's own clears the flag.
 */
#include "platform/vcl/controls/Control.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/Hints.h"
#include "platform/vcl/controls/Menus.h"
#include "platform/vcl/controls/WinControl.h"

#include <algorithm>

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {
    // Editing the font in place bypasses any setter of the control, so this event is how such a
    // change ends the parent's font and causes a repaint.
    FFont->OnChange = TNotifyEvent::Bind(this, &TControl::FontChangedHandler);
}

TControl::~TControl() {
    if (FParent)
        FParent->RemoveControl(this);
}

// A null parent only detaches the control. The ancestor check comes before the removal, so when it
// throws, the control is still in its old place.
void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent)
        return;
    // Nor may it lie inside itself, which would make the tree a ring.
    for (TControl* p = parent; p; p = p->FParent)
        if (p == this)
            throw EInvalidOperation(
                "Ein Steuerelement kann nicht sein eigenes Vorgängerelement sein");
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

// Both the old and the new rectangle are invalidated: a control 20 wide moved from left 10 to 50
// repaints 10 to 30, then 50 to 70. A pure move does not call Resize.
void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    bool resized = width != FWidth || height != FHeight;
    // This must run before the fields change, while they still describe the area being left. The
    // background is erased there because the control no longer covers it.
    if (FParent && FVisible)
        FParent->InvalidateRect(BoundsRect(), true);
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
    if (resized)
        Resize();
}

// The difference between outer and client width is the frame, which is added to the request: with
// width 200 and client width 192, asking for 300 sets 308.
void TControl::SetClientWidth(int width) {
    SetWidth(width + FWidth - ClientWidth());
}
void TControl::SetClientHeight(int height) {
    SetHeight(height + FHeight - ClientHeight());
}

// The parent converts this control's corner, and the point is added to the result. At (10, 20) in
// a parent whose client origin is at screen (100, 100), the point (3, 4) becomes (113, 124).
TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint origin = Point(0, 0);
    if (FParent)
        origin = FParent->ClientToScreen(Point(FLeft, FTop));
    return Point(p.x + origin.x, p.y + origin.y);
}

// Subtracting the screen position of the control's own origin reverses ClientToScreen, so both
// stay consistent.
TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint origin = ClientToScreen(Point(0, 0));
    return Point(p.x - origin.x, p.y - origin.y);
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible)
        return;
    if (!visible) {
        Invalidate(); // the parent repaints what the control covered
        // The pointer is no longer over it, though it has not moved.
        HintsSeeInput(this, TMessage{WM_SHOWWINDOW, FALSE, 0, 0});
    }
    // Invalidate ignores a hidden control, so hiding calls it before this assignment and showing
    // calls it after.
    FVisible = visible;
    VisibleChanged();
    if (visible)
        Invalidate();
}

bool TControl::Showing() const {
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    EnabledChanged();
}

// An equal colour returns before the flag is touched, so a control following its parent goes on
// following it.
void TControl::SetColor(TColor color) {
    if (color == FColor)
        return;
    FColor = color;
    FParentColor = false;
    ColorChanged();
}

void TControl::SetParentColor(bool parentColor) {
    if (parentColor == FParentColor)
        return;
    FParentColor = parentColor;
    // Turning the flag on takes the parent's colour at once; turning it off keeps the present
    // colour.
    if (parentColor && FParent)
        ParentColorChanged();
}

void TControl::SetParentFont(bool parentFont) {
    if (parentFont == FParentFont)
        return;
    FParentFont = parentFont;
    if (parentFont && FParent)
        ParentFontChanged();
}

void TControl::SetCaption(const std::string& text) {
    if (text == FText)
        return;
    FText = text;
    TextChanged();
}

void TControl::SetShowHint(bool showHint) {
    // Cleared before the comparison, so setting even the value already in force stops the control
    // from following its parent.
    FParentShowHint = false;
    if (showHint == FShowHint)
        return;
    FShowHint = showHint;
    ShowHintChanged();
}

void TControl::SetParentShowHint(bool parentShowHint) {
    if (parentShowHint == FParentShowHint)
        return;
    FParentShowHint = parentShowHint;
    if (parentShowHint && FParent)
        ParentShowHintChanged();
}

void TControl::SetAlign(TAlign align) {
    FAlign = align;
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (menu == FPopupMenu)
        return;
    // The registration with the old menu is withdrawn and one made with the new, so that
    // Notification can clear the pointer when the menu goes away.
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = menu;
    if (menu)
        menu->FreeNotification(this);
}

void TControl::Invalidate() {
    // An opaque control fills its whole rectangle itself, so the background is not erased first,
    // which avoids flicker.
    if (FParent && FVisible)
        FParent->InvalidateRect(BoundsRect(), !FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
    if (FParent)
        FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (!FParent)
        return;
    // Moved in the list only: taking it out of the parent would cost a windowed control its
    // window.
    auto& controls = FParent->FControls;
    // The end of the list is the front: A, this, B becomes A, B, this.
    controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
    controls.push_back(this);
    // A windowed control with a handle also has a place in the system's own stacking order. The
    // flags make the zero position and size ignored and leave activation alone.
    if (auto* win = dynamic_cast<TWinControl*>(this); win && win->HandleAllocated())
        SetWindowPos(win->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown.Assigned())
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove.Assigned())
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp.Assigned())
        OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (OnClick.Assigned())
        OnClick(this);
}

// The base control claims no character.
bool TControl::DialogChar(char32_t) {
    return false;
}

void TControl::DblClick() {
    if (OnDblClick.Assigned())
        OnDblClick(this);
}

// The nearest menu wins, starting with the control's own and going up through its parents.
TPopupMenu* TControl::FindPopupMenu() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (c->FPopupMenu)
            return c->FPopupMenu;
    return nullptr;
}

// True means a menu was found, not that it was shown: one with AutoPopup off still ends the
// search, and no ancestor's menu is tried.
bool TControl::DoContextPopup(TPoint screen) {
    TPopupMenu* menu = FindPopupMenu();
    if (!menu)
        return false;
    if (menu->AutoPopup())
        menu->Popup(screen.x, screen.y);
    return true;
}

void TControl::SetParentComponent(TComponent* parent) {
    // A parent that is not a windowed control, null included, leaves the present parent in place.
    if (auto* win = dynamic_cast<TWinControl*>(parent))
        SetParent(win);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::ParentColorChanged() {
    if (FParentColor && FParent && FParent->Color() != FColor) {
        // Written directly, because SetColor would clear FParentColor and end the following.
        FColor = FParent->Color();
        ColorChanged();
    }
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent)
        return;
    // While this is set, FontChangedHandler takes a change as the parent's and keeps FParentFont.
    FTakingParentFont = true;
    try {
        FFont->Assign(FParent->Font());
    } catch (...) {
        // Left set after a failure, the flag would make later changes of the control's own font
        // pass for the parent's.
        FTakingParentFont = false;
        throw;
    }
    FTakingParentFont = false;
}

void TControl::ParentShowHintChanged() {
    if (FParentShowHint && FParent && FParent->ShowHint() != FShowHint) {
        FShowHint = FParent->ShowHint();
        ShowHintChanged();
    }
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Without this the control would keep a pointer to a destroyed menu, which FindPopupMenu would
    // hand out.
    if (operation == opRemove && component == FPopupMenu)
        FPopupMenu = nullptr;
}

void TControl::ColorChanged() {
    Invalidate();
}

void TControl::FontChanged() {
    Invalidate();
}

void TControl::TextChanged() {
    Invalidate();
}

void TControl::EnabledChanged() {
    Invalidate();
}

// Empty because SetVisible does the invalidating itself.
void TControl::VisibleChanged() {}

void TControl::ShowHintChanged() {}

void TControl::Resize() {
    if (OnResize.Assigned())
        OnResize(this);
}

void TControl::FontChangedHandler(TObject*) {
    // A font of its own no longer follows the parent's.
    if (!FTakingParentFont)
        FParentFont = false;
    // Runs for inherited and own changes alike, since both alter what is drawn.
    FontChanged();
}

// Takes the part before the first bar: "Save|Saves the file" gives "Save". A hint without a bar is
// returned whole, and one that starts with a bar gives an empty string.
std::string GetShortHint(const std::string& hint) {
    auto bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

namespace {

// Every control publishes its place and its hint; the rest is declared here for the derived
// classes to publish, each with its stored rule.
[[maybe_unused]] const bool Registered =
    TClassInfo::Register<TControl, TComponent>("TControl")
        .Integer("Left", &TControl::Left, &TControl::SetLeft)
        .Integer("Top", &TControl::Top, &TControl::SetTop)
        .Integer("Width", &TControl::Width, &TControl::SetWidth)
        .Integer("Height", &TControl::Height, &TControl::SetHeight)
        .Integer("Cursor", &TControl::Cursor, &TControl::SetCursor)
        .Default(0)
        .Names({{"crDefault", 0},
                {"crNone", -1},
                {"crArrow", -2},
                {"crCross", -3},
                {"crIBeam", -4},
                {"crSizeNWSE", -6},
                {"crSizeNS", -7},
                {"crSizeNESW", -8},
                {"crSizeWE", -9},
                {"crUpArrow", -10},
                {"crHourGlass", -11}})
        .String("Hint", &TControl::Hint, &TControl::SetHint)
        .Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext)
        .Default(0)
        .Enumeration("Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"},
                     &TControl::Align, &TControl::SetAlign)
        .Default(alNone)
        .NotPublished()
        .String("Caption", &TControl::Caption, &TControl::SetCaption)
        .NotPublished()
        .Color("Color", &TControl::Color, &TControl::SetColor)
        .Default(clWindow)
        .StoredWhen([](TControl& c) { return !c.ParentColor(); })
        .NotPublished()
        .Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled)
        .Default(true)
        .NotPublished()
        .Object("Font", &TControl::Font)
        .StoredWhen([](TControl& c) { return !c.ParentFont(); })
        .NotPublished()
        .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
        .Default(false)
        .NotPublished()
        .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
        .Default(true)
        .NotPublished()
        .Boolean("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint)
        .Default(true)
        .NotPublished()
        .Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
        .NotPublished()
        .Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
        .Default(false)
        .StoredWhen([](TControl& c) { return !c.ParentShowHint(); })
        .NotPublished()
        .Boolean("Visible", &TControl::Visible, &TControl::SetVisible)
        .Default(true)
        .NotPublished()
        .Event("OnClick", &TControl::OnClick, &TControl::OnClick)
        .NotPublished()
        .Event("OnDblClick", &TControl::OnDblClick, &TControl::OnDblClick)
        .NotPublished()
        .Event("OnMouseDown", &TControl::OnMouseDown, &TControl::OnMouseDown)
        .NotPublished()
        .Event("OnMouseMove", &TControl::OnMouseMove, &TControl::OnMouseMove)
        .NotPublished()
        .Event("OnMouseUp", &TControl::OnMouseUp, &TControl::OnMouseUp)
        .NotPublished()
        .Event("OnResize", &TControl::OnResize, &TControl::OnResize)
        .NotPublished();

} // namespace
