/*
 * Draws a value within a range as a bar, a percentage or both. The setters return early when
 * nothing changes, and otherwise store the value and invalidate, so the drawing itself happens
 * later in Paint. Paint lays down border, face and bar in that order, taking the bar's size from
 * FillLength, and then hands the bar's rectangle to DrawPercent, which needs it to colour the
 * text.
 */
#include "platform/vcl/controls/Gauge.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/TypeInfo.h"

#include <algorithm>
#include <string>

TGauge::TGauge(TComponent* owner) : TGraphicControl(owner) {
    TControlStyle style = ControlStyle();
    style.Include(csOpaque); // the face covers the whole gauge
    style.Include(csFramed);
    SetControlStyle(style);
    // The base constructor has already made the canvas, which the SetBounds of TGraphicControl
    // uses.
    SetBounds(0, 0, 100, 100);
}

TGauge::~TGauge() = default;

void TGauge::SetKind(TGaugeKind kind) {
    if (kind == FKind)
        return;
    FKind = kind;
    Invalidate();
}

void TGauge::SetMinValue(std::int32_t value) {
    if (value == FMinValue)
        return;
    // While loading, the limits may cross for a moment: with the initial maximum of 100, a minimum
    // of 200 read before a maximum of 300 would otherwise raise.
    if (value > FMaxValue && !ComponentState().Contains(csLoading))
        throw EInvalidOperation("Wert muss zwischen %d und %d liegen", {INT32_MIN, FMaxValue});
    FMinValue = value;
    // Progress is pulled up to the new minimum, as SetMaxValue pulls it down to a new maximum: at
    // 20, a minimum of 30 makes it 30.
    FProgress = std::max(FProgress, value);
    Invalidate();
}

void TGauge::SetMaxValue(std::int32_t value) {
    if (value == FMaxValue)
        return;
    if (value < FMinValue && !ComponentState().Contains(csLoading))
        throw EInvalidOperation("Wert muss zwischen %d und %d liegen", {FMinValue, INT32_MAX});
    FMaxValue = value;
    FProgress = std::min(FProgress, value);
    Invalidate();
}

void TGauge::SetProgress(std::int32_t value) {
    if (value == FProgress || value < FMinValue || value > FMaxValue)
        return;
    FProgress = value;
    Invalidate();
}

int TGauge::PercentDone() const {
    // Computed in 64 bits, as the distance between two 32-bit limits can exceed 32 signed bits. An
    // empty range gives 0 instead of a division by zero. The division cuts off the fraction: 2 in
    // a range of 0 to 3 is 200 / 3, so 66.
    std::int64_t range = std::int64_t(FMaxValue) - FMinValue;
    if (range <= 0)
        return 0;
    return int((std::int64_t(FProgress) - FMinValue) * 100 / range);
}

void TGauge::SetForeColor(TColor color) {
    if (color == FForeColor)
        return;
    FForeColor = color;
    Invalidate();
}

void TGauge::SetBackColor(TColor color) {
    if (color == FBackColor)
        return;
    FBackColor = color;
    Invalidate();
}

void TGauge::SetShowText(bool show) {
    if (show == FShowText)
        return;
    FShowText = show;
    Invalidate();
}

void TGauge::SetBorderStyle(TBorderStyle style) {
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    Invalidate();
}

int TGauge::FillLength(int length) const {
    std::int64_t range = std::int64_t(FMaxValue) - FMinValue;
    if (range <= 0 || length <= 0)
        return 0;
    // With a length of 98 and a range of 0 to 100, progress 50 gives 99 * 50 / 100 = 49. Progress
    // 99 already gives 98, the full bar, and progress 100 gives 99, which the clamp brings back to
    // 98.
    std::int64_t fill = (std::int64_t(length) + 1) * (std::int64_t(FProgress) - FMinValue) / range;
    return int(std::clamp<std::int64_t>(fill, 0, length));
}

void TGauge::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    TBrush* brush = canvas->Brush();
    brush->SetStyle(bsSolid);
    if (FBorderStyle == bsSingle) {
        brush->SetColor(clWindowFrame);
        canvas->FrameRect(r);
        // The face and bar stay inside the one-pixel border: a gauge 100 wide leaves 98 for the
        // bar.
        InflateRect(&r, -1, -1);
    }
    brush->SetColor(FBackColor);
    canvas->FillRect(r);
    brush->SetColor(FForeColor);
    // Stays empty for gkText, so no bar is drawn and the text is painted in one colour.
    TRect filled = Rect(r.left, r.top, r.left, r.top);
    if (FKind == gkHorizontalBar)
        filled = Rect(r.left, r.top, r.left + FillLength(r.right - r.left), r.bottom);
    else if (FKind == gkVerticalBar)
        filled = Rect(r.left, r.bottom - FillLength(r.bottom - r.top), r.right, r.bottom);
    if (!IsRectEmpty(&filled))
        canvas->FillRect(filled);
    if (FShowText)
        DrawPercent(r, filled);
}

// Draws the same text twice in the same rectangle, with clips that complement each other, so that
// a digit crossing the bar's edge changes colour exactly there.
void TGauge::DrawPercent(TRect r, const TRect& filled) {
    // The text is in the font's colour over the face and in the face's colour over the bar, so
    // that it reads on both.
    std::string text = std::to_string(PercentDone()) + "%";
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetFont(Font());
    HDC dc = canvas->Handle();
    if (!dc)
        return;
    const UINT flags = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX;
    TRect textRect = r;
    // The saved state brings back the full clip; without it the second pass would have nothing
    // left to draw in, as the bar has just been excluded.
    int saved = SaveDC(dc);
    ExcludeClipRect(dc, filled.left, filled.top, filled.right, filled.bottom);
    DrawText(dc, text.c_str(), int(text.size()), &textRect, flags);
    RestoreDC(dc, saved);
    // Without a bar the first pass has drawn the whole text.
    if (IsRectEmpty(&filled))
        return;
    textRect = r;
    saved = SaveDC(dc);
    IntersectClipRect(dc, filled.left, filled.top, filled.right, filled.bottom);
    SetTextColor(dc, COLORREF(ColorToRGB(FBackColor)));
    DrawText(dc, text.c_str(), int(text.size()), &textRect, flags);
    RestoreDC(dc, saved);
}

namespace {

// The Default values equal the initial values of the fields in Gauge.h; change both together. The
// names for Kind stand in the order of the TGaugeKind enumerators.
[[maybe_unused]] const bool GaugeRegistered =
    TClassInfo::Register<TGauge, TGraphicControl>("TGauge")
        .Publish("Align")
        .Color("BackColor", &TGauge::BackColor, &TGauge::SetBackColor)
        .Default(clWhite)
        .Enumeration("BorderStyle", {"bsNone", "bsSingle"}, &TGauge::BorderStyle,
                     &TGauge::SetBorderStyle)
        .Default(bsSingle)
        .Publish("Color")
        .StoredWhen([](TGauge& c) { return !c.ParentColor(); })
        .Publish("Enabled")
        .Publish("Font")
        .StoredWhen([](TGauge& c) { return !c.ParentFont(); })
        .Color("ForeColor", &TGauge::ForeColor, &TGauge::SetForeColor)
        .Default(clBlack)
        .Enumeration("Kind", {"gkText", "gkHorizontalBar", "gkVerticalBar"}, &TGauge::Kind,
                     &TGauge::SetKind)
        .Default(gkHorizontalBar)
        .Integer("MinValue", &TGauge::MinValue, &TGauge::SetMinValue)
        .Default(0)
        .Integer("MaxValue", &TGauge::MaxValue, &TGauge::SetMaxValue)
        .Default(100)
        .Publish("ParentColor")
        .Publish("ParentFont")
        .Publish("ParentShowHint")
        .Publish("PopupMenu")
        .Integer("Progress", &TGauge::Progress, &TGauge::SetProgress)
        .Default(0)
        .Publish("ShowHint")
        .Boolean("ShowText", &TGauge::ShowText, &TGauge::SetShowText)
        .Default(true)
        .Publish("Visible")
        .Publish("OnClick")
        .Publish("OnDblClick")
        .Publish("OnMouseDown")
        .Publish("OnMouseMove")
        .Publish("OnMouseUp");

} // namespace
