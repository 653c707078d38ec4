#include "platform/vcl/controls/Label.h"

#include "platform/raster/Font.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/WinControl.h"
#include "platform/win/user/AccessKeys.h"

namespace {

// A caption is drawn from a buffer of 255 characters, the platform's string limit; the cut
// never splits a character.
constexpr std::size_t MaxCaptionCharacters = 255;

std::string DrawnCaption(const std::string& caption) {
    return std::string(raster::Utf8Prefix(caption, MaxCaptionCharacters));
}

} // namespace

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    TControlStyle style = ControlStyle();
    style.Include(csOpaque);
    SetControlStyle(style);
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

TCustomLabel::~TCustomLabel() = default;

void TCustomLabel::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool autoSize) {
    if (autoSize == FAutoSize)
        return;
    FAutoSize = autoSize;
    AdjustBounds();
}

void TCustomLabel::SetShowAccelChar(bool show) {
    if (show == FShowAccelChar)
        return;
    FShowAccelChar = show;
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* control) {
    if (control == FFocusControl)
        return;
    if (FFocusControl)
        FFocusControl->RemoveFreeNotification(this);
    FFocusControl = control;
    if (control)
        control->FreeNotification(this);
}

bool TCustomLabel::DialogChar(char32_t key) {
    if (!FShowAccelChar || !FFocusControl || !FFocusControl->CanFocus() ||
        win::AccessKeyOf(Caption()) != key)
        return false;
    FFocusControl->SetFocus();
    return true;
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == FFocusControl)
        FFocusControl = nullptr;
}

void TCustomLabel::SetTransparent(bool transparent) {
    if (transparent == Transparent())
        return;
    TControlStyle style = ControlStyle();
    if (transparent)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    SetControlStyle(style);
    Invalidate(); // erases now, when it becomes transparent: what lies behind must show
}

void TCustomLabel::SetWordWrap(bool wordWrap) {
    if (wordWrap == FWordWrap)
        return;
    FWordWrap = wordWrap;
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout layout) {
    if (layout == FLayout)
        return;
    FLayout = layout;
    Invalidate();
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::TextChanged() {
    TGraphicControl::TextChanged();
    AdjustBounds();
}

void TCustomLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TCustomLabel::DoDrawText(TRect& rect, WORD flags) {
    std::string drawn = DrawnCaption(Caption());
    // An empty label keeps the height of a line.
    bool blank = (flags & DT_CALCRECT) && (drawn.empty() || (FShowAccelChar && drawn == "&"));
    const std::string& text = blank ? std::string(" ") : drawn;
    if (!FShowAccelChar)
        flags |= DT_NOPREFIX;
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    DrawText(canvas->Handle(), text.c_str(), int(text.size()), &rect, flags);
}

void TCustomLabel::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    if (!Transparent()) {
        canvas->Brush()->SetColor(Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect(r);
    }
    canvas->Brush()->SetStyle(bsClear);
    WORD flags = WORD(DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0) | AlignmentFlag(FAlignment));
    if (FLayout != tlTop) {
        TRect extent = r;
        DoDrawText(extent, WORD(flags | DT_CALCRECT));
        int spare = r.bottom - extent.bottom;
        r.top += FLayout == tlBottom ? spare : spare / 2;
    }
    DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
    if (!FAutoSize || ComponentState().Contains(csLoading))
        return;
    // Measured on the label's own canvas: a context of the parent's window, or of memory before
    // there is one; a paint context while the label paints.
    TRect r = ClientRect();
    DoDrawText(r, WORD(DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0)));
    int left = Left();
    if (FAlignment == taRightJustify)
        left += Width() - r.right;
    else if (FAlignment == taCenter)
        left += (Width() - r.right) / 2;
    SetBounds(left, Top(), r.right, r.bottom);
}

namespace {

[[maybe_unused]] const bool LabelRegistered =
    TClassInfo::Register<TCustomLabel, TGraphicControl>("TCustomLabel") &&
    TClassInfo::Register<TLabel, TCustomLabel>("TLabel")
        .Publish("Align")
        .Enumeration("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                     &TLabel::Alignment, &TLabel::SetAlignment)
        .Default(taLeftJustify)
        .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize)
        .Default(true)
        .Publish("Caption")
        .Publish("Color")
        .StoredWhen([](TLabel& c) { return !c.ParentColor(); })
        .Publish("Enabled")
        .Publish("Font")
        .StoredWhen([](TLabel& c) { return !c.ParentFont(); })
        .Enumeration("Layout", {"tlTop", "tlCenter", "tlBottom"}, &TLabel::Layout,
                     &TLabel::SetLayout)
        .Default(tlTop)
        .Publish("ParentColor")
        .Default(true)
        .Publish("ParentFont")
        .Publish("ParentShowHint")
        .Publish("PopupMenu")
        .Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar)
        .Default(true)
        .Publish("ShowHint")
        .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent)
        .Default(false)
        .Publish("Visible")
        .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap)
        .Default(false)
        .Publish("OnClick")
        .Publish("OnDblClick")
        .Publish("OnMouseDown")
        .Publish("OnMouseMove")
        .Publish("OnMouseUp");

} // namespace
