#pragma once
// A font description: face name, height, style and colour, and the GDI font made from it.
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/classes/Persistent.h"
#include "platform/vcl/classes/Sets.h"
#include "platform/vcl/graphics/Colors.h"
#include "platform/win/Windows.h"

#include <string>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

class TFont : public TPersistent {
public:
    // The platform's default: "System", height -13 (10 points), no style, clWindowText.
    TFont();
    ~TFont() override;

    void Assign(TPersistent* source) override;

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    // Negative: the character (em) height in pixels; positive: the cell height.
    int Height() const { return FHeight; }
    void SetHeight(int height);
    // Points at 96 pixels an inch.
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);

    // The GDI font for the current description, made on first use. A change of the description
    // makes a new one at the next call; canvases are told through OnChange first, so that the old
    // one is no longer selected when it goes.
    HFONT Handle();

    // Tells canvases and controls that the description changed.
    TNotifyEvent OnChange;

    static constexpr int PixelsPerInch = 96;

protected:
    // Tells the listeners, then lets the GDI font go; ColorChanged only tells them.
    void Changed();
    void ColorChanged();

private:
    void ReleaseHandle();

    std::string FName = "System";
    int FHeight = -13;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontPitch FPitch = fpDefault;
    HFONT FHandle = nullptr;
};
