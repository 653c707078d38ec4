#pragma once
// A drawing surface: a device context with the canvas's font, brush and pen selected into it.
#include "platform/vcl/classes/Types.h"
#include "platform/vcl/graphics/Brush.h"
#include "platform/vcl/graphics/Font.h"
#include "platform/vcl/graphics/Pen.h"

#include <memory>
#include <string>

class TGraphic;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    TFont* Font() const { return FFont.get(); }
    void SetFont(TFont* font) { FFont->Assign(font); }
    TBrush* Brush() const { return FBrush.get(); }
    TPen* Pen() const { return FPen.get(); }

    // The device context, made by CreateHandle when there is none, with the current font, brush
    // and pen selected: the text colour is the font's colour and the background colour the
    // brush's (system colours as RGB), and the background mode transparent for bsClear and opaque
    // for bsSolid. Colours and mode are set at every fetch, so that what other code did to a
    // shared context does not last. NULL when no context can be had.
    HDC Handle();
    // Attaches a context made elsewhere (a paint context), or detaches with NULL; the canvas's
    // objects are deselected from the old one first.
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return FHandle != nullptr; }

    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void TextOut(int x, int y, const std::string& text);
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);

protected:
    // Makes a context for Handle; the base has none to make.
    virtual void CreateHandle() {}
    // Deselects the canvas's objects and forgets the context (the caller releases it).
    void DeselectHandle();

private:
    void RequireState();
    void FontChanged(TObject* sender);
    void BrushChanged(TObject* sender);
    void PenChanged(TObject* sender);

    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    HDC FHandle = nullptr;
    HGDIOBJ FOldFont = nullptr;
    HGDIOBJ FOldBrush = nullptr;
    HGDIOBJ FOldPen = nullptr;
    bool FFontValid = false;
    bool FBrushValid = false;
    bool FPenValid = false;
};
