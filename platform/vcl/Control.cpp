/*
 * Holds what controls with and without a window share: place, parent, colour, font, caption, hints
 * and mouse events. Most setters leave early if nothing changes, store the value and then call a
 * change method, which by default repaints. A control here draws nothing itself: Invalidate passes
 * its rectangle to the parent. Colour, font and hint display can follow the parent; a value set on
 * the control itself ends that.
 */
#include "platform/vcl/Control.h"

#include "platform/vcl/Exceptions.h"
#include "platform/vcl/WinControl.h"

// May be empty, so callers test it first, as TForm::WndProc does before it passes a menu and a
// screen position.
std::function<void(TComponent*, TPoint)> TControl::PopupMenuOpener;

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {
    // A change made directly on the font object is also seen, and FontChangedHandler then stops
    // the font from following the parent.
    FFont->OnChange = TNotifyEvent::Bind(this, &TControl::FontChangedHandler);
}

TControl::~TControl() {
    if (FParent)
        FParent->RemoveControl(this);
}

// Does not write FParent itself but leaves the link to RemoveControl and InsertControl. A null
// parent just takes the control out of its present one.
void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent)
        return;
    if (parent == this)
        throw EInvalidOperation("Ein Steuerelement kann nicht sein eigenes Vorgängerelement sein");
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    bool resized = width != FWidth || height != FHeight;
    // The old place is marked for repainting before the fields change; the Invalidate below marks
    // the new one.
    if (FParent && FVisible)
        FParent->InvalidateRect(BoundsRect(), true);
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
    // A plain move does not fire OnResize.
    if (resized)
        Resize();
}

void TControl::SetClientWidth(int width) {
    // Adds the border, the difference between outer and client width: with 320 outside and 312
    // inside, a client width of 400 gives 408.
    SetWidth(width + FWidth - ClientWidth());
}
void TControl::SetClientHeight(int height) {
    SetHeight(height + FHeight - ClientHeight());
}

TPoint TControl::ClientToScreen(TPoint p) const {
    // Climbs through the parents, each adding its position. A control at (10, 20) in a parent
    // whose client area starts at screen (100, 50) maps (5, 5) to (115, 75). Without a parent the
    // point comes back unchanged.
    TPoint origin = Point(0, 0);
    if (FParent)
        origin = FParent->ClientToScreen(Point(FLeft, FTop));
    return Point(p.x + origin.x, p.y + origin.y);
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint origin = ClientToScreen(Point(0, 0));
    return Point(p.x - origin.x, p.y - origin.y);
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible)
        return;
    // Must come before FVisible is cleared, since Invalidate does nothing for a hidden control.
    if (!visible)
        Invalidate(); // the parent repaints what the control covered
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

void TControl::SetColor(TColor color) {
    if (color == FColor) {
        // Setting the colour it already has still counts as a choice, so the control stops
        // following the parent.
        FParentColor = false;
        return;
    }
    FColor = color;
    FParentColor = false;
    ColorChanged();
}

void TControl::SetParentColor(bool parentColor) {
    if (parentColor == FParentColor)
        return;
    FParentColor = parentColor;
    // Takes the parent's colour at once; without a parent just the flag is kept.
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
    FShowHint = showHint;
    FParentShowHint = false;
}

void TControl::SetParentShowHint(bool parentShowHint) {
    if (parentShowHint == FParentShowHint)
        return;
    FParentShowHint = parentShowHint;
    if (parentShowHint)
        ParentShowHintChanged();
}

void TControl::SetAlign(TAlign align) {
    FAlign = align;
}

void TControl::SetPopupMenu(TComponent* menu) {
    FPopupMenu = menu;
    // Asks to be told when the menu is destroyed, so that Notification can clear the pointer.
    if (menu)
        menu->FreeNotification(this);
}

void TControl::Invalidate() {
    // An opaque control covers its whole rectangle, so the parent need not erase the background
    // there.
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
    // The local copy keeps the parent at hand for InsertControl even if RemoveControl clears
    // FParent.
    if (TWinControl* parent = FParent) {
        parent->RemoveControl(this);
        parent->InsertControl(this);
        Invalidate();
    }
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

void TControl::DblClick() {
    if (OnDblClick.Assigned())
        OnDblClick(this);
}

// The nearest menu wins: the control's own first, then that of each parent going up.
TComponent* TControl::FindPopupMenu() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (c->FPopupMenu)
            return c->FPopupMenu;
    return nullptr;
}

void TControl::SetParentComponent(TComponent* parent) {
    // A parent that is not a windowed control is ignored.
    if (auto* win = dynamic_cast<TWinControl*>(parent))
        SetParent(win);
}

TComponent* TControl::GetParentComponent() const {
    return FParent;
}

void TControl::ParentColorChanged() {
    // The comparison spares a repaint when the colour is already the same.
    if (FParentColor && FParent && FParent->Color() != FColor) {
        FColor = FParent->Color();
        ColorChanged();
    }
}

void TControl::ParentFontChanged() {
    if (FParentFont && FParent) {
        FFont->Assign(FParent->Font());
        FParentFont = true; // Assign reported a change; the font still follows the parent
    }
}

void TControl::ParentShowHintChanged() {
    if (FParentShowHint && FParent)
        FShowHint = FParent->ShowHint();
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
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

// Empty because SetVisible itself repaints before hiding and after showing.
void TControl::VisibleChanged() {}

void TControl::Resize() {
    if (OnResize.Assigned())
        OnResize(this);
}

void TControl::FontChangedHandler(TObject*) {
    FParentFont = false;
    FontChanged();
}

// For "Open|Opens a file" this gives "Open"; without a bar the whole text serves as both hints.
std::string GetShortHint(const std::string& hint) {
    auto bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

// Cuts at the first bar, so "a|b|c" gives "b|c".
std::string GetLongHint(const std::string& hint) {
    auto bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}
