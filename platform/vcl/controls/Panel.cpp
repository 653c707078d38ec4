/*
 * Paints a bevelled panel and repaints as little of it as it can. Setters store a changed value
 * and invalidate the panel; a changed border style rebuilds the window instead, since CreateParams
 * reads it only at creation. Paint works inwards on one rectangle, which each frame shrinks, and
 * fills what is left as the face before it draws the caption. FaceRect computes the same inner
 * rectangle without drawing, and TextChanged and PaintsFaceAlone rely on the two agreeing. The
 * static initialiser at the end registers the properties that the type information offers.
 */
#include "platform/vcl/controls/Panel.h"

#include "platform/vcl/classes/TypeInfo.h"

namespace {

// Rectangles follow the GDI rule that right and bottom lie outside, so a strip with right equal to
// left has no pixels and is skipped.
void FillPixels(TCanvas* canvas, int left, int top, int right, int bottom) {
    if (right > left && bottom > top)
        canvas->FillRect(Rect(left, top, right, bottom));
}

// Shared edges count as inside: a clip equal to the face passes, which is the usual case after a
// caption change.
bool Within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

// With r (0,0,185,41) and width 1, the top line covers x 0 to 183, the left line y 0 to 39, the
// right line is x 184, the bottom line y 40, and r comes back as (1,1,184,40). Callers go on
// drawing inside the returned r.
void Frame3D(TCanvas* canvas, TRect& r, TColor topColor, TColor bottomColor, int width) {
    TBrush* brush = canvas->Brush();
    // Paint leaves the brush clear after its fill, so the solid style has to be set again before
    // the lines are drawn.
    brush->SetStyle(bsSolid);
    // A width of 0 draws nothing and leaves r alone; a width too large for r stops as soon as r
    // has no pixels left.
    for (int i = 0; i < width && r.right > r.left && r.bottom > r.top; ++i) {
        brush->SetColor(topColor);
        FillPixels(canvas, r.left, r.top, r.right - 1, r.top + 1);
        FillPixels(canvas, r.left, r.top, r.left + 1, r.bottom - 1);
        brush->SetColor(bottomColor);
        FillPixels(canvas, r.right - 1, r.top, r.right, r.bottom);
        FillPixels(canvas, r.left, r.bottom - 1, r.right, r.bottom);
        InflateRect(&r, -1, -1);
    }
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    // MouseMessage reads these flags: csCaptureMouse makes a press take the capture, while
    // csClickEvents and csDoubleClicks let Click and DblClick through.
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                                  csOpaque, csDoubleClicks});
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

TCustomPanel::~TCustomPanel() = default;

void TCustomPanel::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut bevel) {
    if (bevel == FBevelInner)
        return;
    FBevelInner = bevel;
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut bevel) {
    if (bevel == FBevelOuter)
        return;
    FBevelOuter = bevel;
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int width) {
    if (width == FBevelWidth)
        return;
    FBevelWidth = width;
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int width) {
    if (width == FBorderWidth)
        return;
    FBorderWidth = width;
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style) {
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    // The style is stored first because CreateParams reads FBorderStyle while the new window is
    // being made.
    RecreateForStyle();
}

void TCustomPanel::SetCtl3D(bool ctl3D) {
    // Cleared before the comparison, so that assigning the value already held still makes it the
    // panel's own; StoredWhen then has Ctl3D stored.
    FParentCtl3D = false;
    if (ctl3D == FCtl3D)
        return;
    FCtl3D = ctl3D;
    Invalidate();
}

void TCustomPanel::SetParentCtl3D(bool parentCtl3D) {
    FParentCtl3D = parentCtl3D;
}

void TCustomPanel::CreateParams(TCreateParams& params) {
    // The base assigns Style as a whole, so WS_BORDER must be added after the call or it would be
    // lost.
    TCustomControl::CreateParams(params);
    if (FBorderStyle == bsSingle)
        params.Style |= WS_BORDER;
}

void TCustomPanel::RecreateForStyle() {
    // The border is the window's own frame, so a new style needs a new window.
    if (!HandleAllocated())
        return;
    DestroyHandle();
    HandleNeeded();
}

// Must take off just what Paint's frames take off. Border 3 with both bevels of width 2 gives a
// frame of 3 + 2 + 2 = 7, so a client area of 185 by 41 leaves (7,7,178,34).
TRect TCustomPanel::FaceRect() const {
    TRect r = ClientRect();
    int frame = FBorderWidth + (FBevelOuter != bvNone ? FBevelWidth : 0) +
                (FBevelInner != bvNone ? FBevelWidth : 0);
    InflateRect(&r, -frame, -frame);
    // A frame thicker than the client area turns the rectangle inside out: 10 by 10 with frame 7
    // gives (7,7,3,3), which becomes the empty (7,7,7,7).
    if (r.right < r.left || r.bottom < r.top)
        return Rect(r.left, r.top, r.left, r.top);
    return r;
}

void TCustomPanel::TextChanged() {
    if (!HandleAllocated()) {
        TCustomControl::TextChanged();
        return;
    }
    // The base method is not called on this path, so the window's text is set here. Nothing is
    // erased first, as Paint fills the face anyway.
    SetWindowText(Handle(), Caption().c_str());
    InvalidateRect(FaceRect(), false);
}

// Asks the canvas's current clip, so it is meaningful only during a paint. A failed or empty clip
// query answers false, which leads to the full drawing.
bool TCustomPanel::PaintsFaceAlone(const TRect& face) const {
    RECT clip{};
    const int clipped = GetClipBox(Canvas()->Handle(), &clip);
    return clipped != REGION_ERROR && clipped != NULLREGION && Within(clip, face);
}

void TCustomPanel::Paint() {
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    const TRect face = FaceRect();
    if (PaintsFaceAlone(face)) {
        // Starts the fill where the skipped frames would have left r.
        r = face;
    } else {
        if (FBevelOuter != bvNone)
            Frame3D(canvas, r, FBevelOuter == bvRaised ? clBtnHighlight : clBtnShadow,
                    FBevelOuter == bvRaised ? clBtnShadow : clBtnHighlight, FBevelWidth);
        // One colour on all four sides makes a plain ring of the border; the call also moves r
        // inwards, so it must stand between the two bevels.
        Frame3D(canvas, r, Color(), Color(), FBorderWidth);
        if (FBevelInner != bvNone)
            Frame3D(canvas, r, FBevelInner == bvRaised ? clBtnHighlight : clBtnShadow,
                    FBevelInner == bvRaised ? clBtnShadow : clBtnHighlight, FBevelWidth);
    }
    // Set again here because Frame3D leaves the brush in the last bottom colour.
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(r);
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetFont(Font());
    const std::string& text = Caption();
    // DT_VCENTER takes effect only together with DT_SINGLELINE, so the caption stays on one line.
    if (!text.empty())
        DrawText(canvas->Handle(), text.c_str(), int(text.size()), &r,
                 DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER | AlignmentFlag(FAlignment));
}

namespace {

// The panel's own properties are declared here for derived classes to publish; TPanel
// publishes them with those of the control bases.
[[maybe_unused]] const bool PanelRegistered =
    TClassInfo::Register<TCustomPanel, TCustomControl>("TCustomPanel")
        .Enumeration("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                     &TCustomPanel::Alignment, &TCustomPanel::SetAlignment)
        .Default(taCenter)
        .NotPublished()
        .Enumeration("BevelInner", {"bvNone", "bvLowered", "bvRaised"}, &TCustomPanel::BevelInner,
                     &TCustomPanel::SetBevelInner)
        .Default(bvNone)
        .NotPublished()
        .Enumeration("BevelOuter", {"bvNone", "bvLowered", "bvRaised"}, &TCustomPanel::BevelOuter,
                     &TCustomPanel::SetBevelOuter)
        .Default(bvRaised)
        .NotPublished()
        .Integer("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth)
        .Default(1)
        .NotPublished()
        .Integer("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth)
        .Default(0)
        .NotPublished()
        .Enumeration("BorderStyle", {"bsNone", "bsSingle"}, &TCustomPanel::BorderStyle,
                     &TCustomPanel::SetBorderStyle)
        .Default(bsNone)
        .NotPublished()
        .Boolean("Ctl3D", &TCustomPanel::Ctl3D, &TCustomPanel::SetCtl3D)
        .Default(true)
        .StoredWhen([](TCustomPanel& p) { return !p.ParentCtl3D(); })
        .NotPublished()
        .Boolean("Locked", &TCustomPanel::Locked, &TCustomPanel::SetLocked)
        .Default(false)
        .NotPublished()
        .Boolean("ParentCtl3D", &TCustomPanel::ParentCtl3D, &TCustomPanel::SetParentCtl3D)
        .Default(true)
        .NotPublished() &&
    TClassInfo::Register<TPanel, TCustomPanel>("TPanel")
        .Publish("Align")
        .Publish("Alignment")
        .Publish("BevelInner")
        .Publish("BevelOuter")
        .Publish("BevelWidth")
        .Publish("BorderWidth")
        .Publish("BorderStyle")
        .Publish("Caption")
        .Publish("Color")
        .Default(clBtnFace)
        .StoredWhen([](TPanel& p) { return !p.ParentColor(); })
        .Publish("Ctl3D")
        .Publish("Enabled")
        .Publish("Font")
        .StoredWhen([](TPanel& c) { return !c.ParentFont(); })
        .Publish("Locked")
        .Publish("ParentColor")
        .Publish("ParentCtl3D")
        .Publish("ParentFont")
        .Publish("ParentShowHint")
        .Publish("PopupMenu")
        .Publish("ShowHint")
        .Publish("Visible")
        .Publish("OnClick")
        .Publish("OnDblClick")
        .Publish("OnMouseDown")
        .Publish("OnMouseMove")
        .Publish("OnMouseUp")
        .Publish("OnResize");

} // namespace
