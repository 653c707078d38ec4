/*
 * Binds a font, a brush and a pen to a device context and draws through it. Text, fills, frames
 * and pixels fetch the context with Handle, which creates one if needed and has RequireState
 * select the objects whose valid flag is off. When an object changes, its OnChange handler here
 * puts the context's former object back and clears the flag, so the next fetch selects the new GDI
 * object.
 */
#include "platform/vcl/graphics/Canvas.h"

#include "platform/vcl/graphics/Graphic.h"

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FBrush(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>()) {
    FFont->OnChange = TNotifyEvent::Bind(this, &TCanvas::FontChanged);
    FBrush->OnChange = TNotifyEvent::Bind(this, &TCanvas::BrushChanged);
    FPen->OnChange = TNotifyEvent::Bind(this, &TCanvas::PenChanged);
}

TCanvas::~TCanvas() {
    // Has to happen before the members go: the font, brush and pen delete their GDI objects, which
    // must not be selected in a context by then.
    DeselectHandle();
}

HDC TCanvas::Handle() {
    if (!FHandle)
        CreateHandle();
    if (FHandle)
        RequireState();
    return FHandle;
}

void TCanvas::SetHandle(HDC dc) {
    if (dc == FHandle)
        return;
    // Runs while FHandle is still the old context, because the former objects belong back in that
    // one.
    DeselectHandle();
    FHandle = dc;
}

void TCanvas::DeselectHandle() {
    if (FHandle) {
        if (FOldFont)
            SelectObject(FHandle, FOldFont);
        if (FOldBrush)
            SelectObject(FHandle, FOldBrush);
        if (FOldPen)
            SelectObject(FHandle, FOldPen);
    }
    // The flags are cleared too, so that a context attached later gets all three objects selected.
    FOldFont = FOldBrush = FOldPen = nullptr;
    FFontValid = FBrushValid = FPenValid = false;
    FHandle = nullptr;
}

void TCanvas::RequireState() {
    if (!FFontValid) {
        HGDIOBJ old = SelectObject(FHandle, FFont->Handle());
        // SelectObject returns the object it replaces. Only the first one is the context's own, so
        // a value already kept is not overwritten.
        if (!FOldFont)
            FOldFont = old;
        FFontValid = true;
    }
    if (!FBrushValid) {
        HGDIOBJ old = SelectObject(FHandle, FBrush->Handle());
        if (!FOldBrush)
            FOldBrush = old;
        FBrushValid = true;
    }
    if (!FPenValid) {
        HGDIOBJ old = SelectObject(FHandle, FPen->Handle());
        if (!FOldPen)
            FOldPen = old;
        FPenValid = true;
    }
    // Set at every fetch: other code drawing on a shared paint context may have changed them.
    SetTextColor(FHandle, COLORREF(ColorToRGB(FFont->Color())));
    SetBkColor(FHandle, COLORREF(ColorToRGB(FBrush->Color())));
    SetBkMode(FHandle, FBrush->Style() == bsClear ? TRANSPARENT : OPAQUE);
}

// A changed object is deselected at once, so that it can free its old GDI object.
void TCanvas::FontChanged(TObject*) {
    if (FHandle && FOldFont)
        SelectObject(FHandle, FOldFont);
    FOldFont = nullptr;
    FFontValid = false;
}

void TCanvas::BrushChanged(TObject*) {
    if (FHandle && FOldBrush)
        SelectObject(FHandle, FOldBrush);
    FOldBrush = nullptr;
    FBrushValid = false;
}

void TCanvas::PenChanged(TObject*) {
    if (FHandle && FOldPen)
        SelectObject(FHandle, FOldPen);
    FOldPen = nullptr;
    FPenValid = false;
}

void TCanvas::FillRect(const TRect& r) {
    if (HDC dc = Handle())
        if (FBrush->Style() != bsClear)
            ::FillRect(dc, &r, FBrush->Handle());
}

void TCanvas::FrameRect(const TRect& r) {
    if (HDC dc = Handle())
        ::FrameRect(dc, &r, FBrush->Handle());
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (HDC dc = Handle())
        ::TextOut(dc, x, y, text.data(), int(text.size()));
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (graphic && !graphic->Empty())
        graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (graphic && !graphic->Empty())
        graphic->Draw(this, r);
}

TColor TCanvas::Pixels(int x, int y) {
    HDC dc = Handle();
    // GetPixel itself also gives CLR_INVALID for a point outside the clipping region, so that
    // result does not prove that there was no context.
    return dc ? TColor(GetPixel(dc, x, y)) : TColor(CLR_INVALID);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    if (HDC dc = Handle())
        SetPixel(dc, x, y, COLORREF(ColorToRGB(color)));
}
