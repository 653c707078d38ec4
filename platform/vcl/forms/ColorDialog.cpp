/*
 * Runs a modal colour chooser: Execute builds a form in code, shows it, and copies the chosen
 * colour and the custom swatches back on OK. The form keeps the colour twice, as RGB in FCurrent
 * and as hue, saturation and lightness in FHsl, and whichever input changed decides which of the
 * two is derived from the other. Swatch grids, picker panes and number fields report through
 * callbacks; the form updates both values and pushes them back with setters that do not notify, so
 * an update cannot loop. The mixing pane's controls exist from the start but stay hidden and
 * unfilled until it is opened. Forms being shown are also listed, so that OpenDialog can describe
 * the innermost visible one.
 */
#include "platform/vcl/forms/ColorDialog.h"
#include "platform/vcl/controls/Screen.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/CustomControl.h"
#include "platform/vcl/controls/Hints.h"
#include "platform/vcl/controls/Label.h"
#include "platform/vcl/forms/BitBtn.h"
#include "platform/vcl/forms/Form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Swaps the outer bytes, because a TColor holds red in its lowest byte: 0xFF8000 (orange) becomes
// 0x0080FF, with the green byte staying in the middle.
constexpr TColor FromRRGGBB(std::uint32_t rrggbb) {
    return TColor(((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16));
}

// Columns are hue families (red, orange, yellow, green, cyan, blue, magenta) and greys; rows run
// from pale to dark, with a row of soft tints at the end.
constexpr std::array<TColor, TColorDialog::BasicColorCount> Palette = {
    FromRRGGBB(0xFF8080), FromRRGGBB(0xFFC080), FromRRGGBB(0xFFFF80), FromRRGGBB(0x80FF80),
    FromRRGGBB(0x80FFFF), FromRRGGBB(0x8080FF), FromRRGGBB(0xFF80FF), FromRRGGBB(0xFFFFFF),
    FromRRGGBB(0xFF0000), FromRRGGBB(0xFF8000), FromRRGGBB(0xFFFF00), FromRRGGBB(0x00FF00),
    FromRRGGBB(0x00FFFF), FromRRGGBB(0x0000FF), FromRRGGBB(0xFF00FF), FromRRGGBB(0xC0C0C0),
    FromRRGGBB(0xC00000), FromRRGGBB(0xC06000), FromRRGGBB(0xC0C000), FromRRGGBB(0x00C000),
    FromRRGGBB(0x00C0C0), FromRRGGBB(0x0000C0), FromRRGGBB(0xC000C0), FromRRGGBB(0x808080),
    FromRRGGBB(0x800000), FromRRGGBB(0x804000), FromRRGGBB(0x808000), FromRRGGBB(0x008000),
    FromRRGGBB(0x008080), FromRRGGBB(0x000080), FromRRGGBB(0x800080), FromRRGGBB(0x404040),
    FromRRGGBB(0x400000), FromRRGGBB(0x402000), FromRRGGBB(0x404000), FromRRGGBB(0x004000),
    FromRRGGBB(0x004040), FromRRGGBB(0x000040), FromRRGGBB(0x400040), FromRRGGBB(0x000000),
    FromRRGGBB(0xFFC0C0), FromRRGGBB(0xFFE0C0), FromRRGGBB(0xFFFFC0), FromRRGGBB(0xC0FFC0),
    FromRRGGBB(0xC0FFFF), FromRRGGBB(0xC0C0FF), FromRRGGBB(0xFFC0FF), FromRRGGBB(0xE0E0E0),
};

// Layout of the dialog's client area.
constexpr int Columns = 8;
// The positions below depend on each other. Eight columns of 26 make a grid 208 wide and a closed
// client area of 224, and six rows of 22 put the end of the basic grid at 24 + 132 = 156, just
// above the label at 162.
constexpr int CellWidth = 26;
constexpr int CellHeight = 22;
constexpr int SwatchInset = 3;
constexpr int Edge = 8;
constexpr int BasicLabelTop = 6;
constexpr int BasicTop = 24;
constexpr int CustomLabelTop = 162;
constexpr int CustomTop = 180;
constexpr int DefineTop = 232;
constexpr int ButtonsTop = 265;
constexpr int ButtonHeight = 25;
constexpr int GridWidth = Columns * CellWidth;
constexpr int ClosedWidth = Edge + GridWidth + Edge;
constexpr int DialogHeight = ButtonsTop + ButtonHeight + Edge;
// The mixing pane starts exactly where the closed client area ends, so widening the form uncovers
// it without moving a control. The lightness bar then starts at 224 + 180 + 6 = 410, and the open
// width is 410 + 24 + 8 = 442.
constexpr int PaneLeft = ClosedWidth;
constexpr int SpectrumWidth = 180;
constexpr int SpectrumHeight = 150;
constexpr int LightnessLeft = PaneLeft + SpectrumWidth + 6;
constexpr int LightnessWidth = 24;
// Narrower than the control: the remaining 10 of its 24 pixels hold the gap and the wedge.
constexpr int LightnessBarWidth = 14;
constexpr int OpenWidth = LightnessLeft + LightnessWidth + Edge;
// Below the spectrum: the preview, then two columns of labelled number fields (hue, saturation,
// lightness; red, green, blue).
constexpr int FieldsTop = 180;
constexpr int FieldHeight = 20;
constexpr int FieldPitch = 22;
constexpr int FieldWidth = 30;
constexpr int PreviewWidth = 44;
// As tall as three field rows from the top of the first to the bottom of the last: 2 * 22 + 20 =
// 64.
constexpr int PreviewHeight = 2 * FieldPitch + FieldHeight;
constexpr int FirstColumnLeft = PaneLeft + PreviewWidth + 6;
constexpr int FirstLabelWidth = 50;
constexpr int SecondColumnLeft = FirstColumnLeft + FirstLabelWidth + FieldWidth + 8;
constexpr int SecondLabelWidth = 36;
constexpr int LabelDrop = 3; // a label's text sits level with its field's digits

// A count, not the highest hue: 240 would be red again, the same as 0. LevelMax, though of equal
// size, is itself a valid level.
constexpr int HueMax = 240;   // hue runs 0 .. 239 and wraps
constexpr int LevelMax = 240; // saturation and lightness run 0 .. 240

// Resolves system colours such as clBtnFace to real RGB values, which the GDI calls here need.
COLORREF Ref(TColor color) {
    return COLORREF(ColorToRGB(color));
}

// The brush lives for this one call and must be deleted, since painting runs often and each brush
// left behind would use up a GDI handle.
void Fill(HDC dc, const TRect& r, TColor color) {
    HBRUSH brush = CreateSolidBrush(Ref(color));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void Frame(HDC dc, const TRect& r, TColor color) {
    HBRUSH brush = CreateSolidBrush(Ref(color));
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

// Takes the client origin as the control's corner but the control's full size, so the result is
// right for controls without a border of their own.
TRect ScreenRectOf(TControl* control) {
    TPoint p = control->ClientToScreen(Point(0, 0));
    return Bounds(p.x, p.y, control->Width(), control->Height());
}

// A grid of colour swatches, eight to a row; one may be selected. Mouse and arrow keys select.
class TSwatchGrid : public TCustomControl {
public:
    TSwatchGrid(TComponent* owner, std::vector<TColor> colors)
        : TCustomControl(owner), FColors(std::move(colors)) {
        FColor = clBtnFace;
        FBrush->SetColor(FColor);
        FTabStop = true;
        FControlStyle.Include(csOpaque);
        FControlStyle.Exclude(csClickEvents);
        // Rounds up so that a partly filled last row still gets its height: 48 colours give (48 +
        // 7) / 8 = 6 rows, 49 would give 7.
        int rows = (int(FColors.size()) + Columns - 1) / Columns;
        SetBounds(0, 0, GridWidth, rows * CellHeight);
    }

    std::function<void(int)> OnSelect;

    int Selected() const { return FSelected; }
    // Index -1 clears the selection and anything else out of range is ignored. Clearing does not
    // call OnSelect even with notify set. FSelected is set before the callback, so a handler
    // already sees the new selection.
    void Select(int index, bool notify) {
        if (index < -1 || index >= int(FColors.size()))
            return;
        FSelected = index;
        Invalidate();
        if (notify && index >= 0 && OnSelect)
            OnSelect(index);
    }
    // An index outside the grid, -1 included, throws std::out_of_range, so check Selected() before
    // passing it here.
    TColor ColorAt(int index) const { return FColors.at(std::size_t(index)); }
    void SetColorAt(int index, TColor color) {
        FColors.at(std::size_t(index)) = color;
        Invalidate();
    }
    // Fills rows from the left: index 10 is column 2 of row 1, so its cell starts at (52, 22).
    static TRect CellRect(int index) {
        return Bounds((index % Columns) * CellWidth, (index / Columns) * CellHeight, CellWidth,
                      CellHeight);
    }
    // Leaves a ring of three pixels around the swatch, 20 x 16 in a 26 x 22 cell. The outermost
    // pixel takes the focus frame and the two inside it the selection mark, so neither covers the
    // colour.
    static TRect SwatchRect(int index) {
        TRect r = CellRect(index);
        InflateRect(&r, -SwatchInset, -SwatchInset);
        return r;
    }

protected:
    void Paint() override {
        HDC dc = Canvas()->Handle();
        if (!dc)
            return;
        Fill(dc, ClientRect(), clBtnFace);
        for (int i = 0; i < int(FColors.size()); ++i) {
            TRect swatch = SwatchRect(i);
            Frame(dc, swatch, clBlack);
            TRect inner = swatch;
            InflateRect(&inner, -1, -1);
            Fill(dc, inner, FColors[std::size_t(i)]);
            // Two one-pixel frames, one inside the other, make a mark two pixels thick.
            if (i == FSelected) {
                TRect mark = CellRect(i);
                InflateRect(&mark, -1, -1);
                Frame(dc, mark, clBlack);
                InflateRect(&mark, -1, -1);
                Frame(dc, mark, clBlack);
            }
        }
        // Drawn last, over a freshly filled background: DrawFocusRect inverts pixels, so drawing
        // it a second time over itself would erase it. With nothing selected the first cell
        // carries the frame, as that is where the first arrow key lands.
        if (Focused()) {
            TRect f = FSelected >= 0 ? CellRect(FSelected) : CellRect(0);
            DrawFocusRect(dc, &f);
        }
    }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseDown(button, shift, x, y);
        if (button != mbLeft)
            return;
        // The whole cell counts, not just the swatch inside it. A click to the right of the last
        // swatch in a partly filled row hits no cell and changes nothing.
        for (int i = 0; i < int(FColors.size()); ++i) {
            TRect cell = CellRect(i);
            if (PtInRect(&cell, Point(x, y))) {
                SetFocus();
                Select(i, true);
                return;
            }
        }
    }

    // The arrows stop at the grid's edges instead of wrapping: Right on index 7 stays at 7, and
    // Down on index 45 of 48 stays too, since 53 does not exist. A blocked arrow still runs Select
    // and so reports the same swatch again.
    void KeyDown(WORD& key, TShiftState shift) override {
        TCustomControl::KeyDown(key, shift);
        int count = int(FColors.size());
        int i = FSelected < 0 ? 0 : FSelected;
        int next = i;
        switch (key) {
        case VK_LEFT:
            next = i % Columns > 0 ? i - 1 : i;
            break;
        case VK_RIGHT:
            next = i % Columns < Columns - 1 && i + 1 < count ? i + 1 : i;
            break;
        case VK_UP:
            next = i >= Columns ? i - Columns : i;
            break;
        case VK_DOWN:
            next = i + Columns < count ? i + Columns : i;
            break;
        default:
            return;
        }
        // Marks the key as used; other keys have returned above with their value intact.
        key = 0;
        if (FSelected < 0)
            next = 0; // the first arrow selects the first swatch
        Select(next, true);
    }

    void DoEnter() override {
        // Paint draws the focus frame from Focused(), so gaining or losing the focus needs a
        // repaint.
        Invalidate();
        TCustomControl::DoEnter();
    }
    void DoExit() override {
        Invalidate();
        TCustomControl::DoExit();
    }

private:
    std::vector<TColor> FColors;
    int FSelected = -1;
};

// A pane of the mixing side that the mouse drags across and the arrow keys step through: it takes
// the focus when clicked, follows the held left button (cut to its own area) and shows the focus.
class TPickerPane : public TCustomControl {
public:
    explicit TPickerPane(TComponent* owner) : TCustomControl(owner) {
        FTabStop = true;
        FControlStyle.Include(csOpaque);
        FControlStyle.Exclude(csClickEvents);
    }

    // The level (saturation or lightness, 0 .. 240) of a row, from the top, and back.
    static int LevelAt(int y) {
        return std::clamp(LevelMax - y * LevelMax / (SpectrumHeight - 1), 0, LevelMax);
    }
    // Not an exact inverse of LevelAt, because both divisions cut off: level 120 lies at row 74,
    // but row 74 gives 121. Keep the level itself as the value and use the row just for drawing.
    static int RowOf(int level) { return (LevelMax - level) * (SpectrumHeight - 1) / LevelMax; }

protected:
    // Chooses what lies at the pane point (x, y).
    virtual void PickAt(int x, int y) = 0;

    void DrawFocus(HDC dc) {
        if (Focused()) {
            TRect f = ClientRect();
            DrawFocusRect(dc, &f);
        }
    }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseDown(button, shift, x, y);
        if (button != mbLeft)
            return;
        SetFocus();
        // Starts the drag that MouseMove follows. The press also picks at once, so a click without
        // any movement chooses too.
        FHeld = true;
        PickAt(x, y);
    }
    void MouseMove(TShiftState shift, int x, int y) override {
        TCustomControl::MouseMove(shift, x, y);
        // While held, a position outside the pane is pulled to the nearest edge pixel, so dragging
        // above the top keeps giving level 240.
        if (FHeld)
            PickAt(std::clamp(x, 0, Width() - 1), std::clamp(y, 0, Height() - 1));
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseUp(button, shift, x, y);
        if (button == mbLeft)
            FHeld = false;
    }
    void DoEnter() override {
        Invalidate();
        TCustomControl::DoEnter();
    }
    void DoExit() override {
        // Ends the drag with the focus, so a button release that goes elsewhere cannot leave the
        // pane following the mouse.
        FHeld = false;
        Invalidate();
        TCustomControl::DoExit();
    }

private:
    bool FHeld = false;
};

// Hue across, saturation up, at middle lightness; a cross marks the current pair. Mouse and
// arrow keys choose.
class TSpectrum : public TPickerPane {
public:
    explicit TSpectrum(TComponent* owner) : TPickerPane(owner) {
        SetBounds(0, 0, SpectrumWidth, SpectrumHeight);
    }
    // FPicture is created on the first paint, so a spectrum that was never painted has none to
    // delete.
    ~TSpectrum() override {
        if (FPicture)
            DeleteObject(FPicture);
    }

    std::function<void(int hue, int saturation)> OnChange;

    // Moves the cross without calling OnChange; the form uses this to show values that came from
    // elsewhere.
    void SetValue(int hue, int saturation) {
        FHue = hue;
        FSaturation = saturation;
        Invalidate();
    }
    int Hue() const { return FHue; }
    int Saturation() const { return FSaturation; }
    // 180 pixels cover 240 hues, so x = 90 gives 120, while x = 2 and x = 3 give 2 and 4: hue 3 is
    // reached by arrow key or field. The upper limit is 239, because hue 240 is hue 0.
    static int HueAt(int x) { return std::clamp(x * HueMax / SpectrumWidth, 0, HueMax - 1); }
    static TPoint PointOf(int hue, int saturation) {
        return Point(hue * SpectrumWidth / HueMax, RowOf(saturation));
    }

protected:
    void Paint() override {
        HDC dc = Canvas()->Handle();
        if (!dc)
            return;
        // Built once and kept, which works because the picture uses a fixed lightness of 120 and
        // so does not depend on the current colour.
        if (!FPicture) {
            std::vector<std::uint32_t> bits(std::size_t(SpectrumWidth * SpectrumHeight));
            for (int y = 0; y < SpectrumHeight; ++y)
                for (int x = 0; x < SpectrumWidth; ++x) {
                    TColor c = HslToRgb(THsl{HueAt(x), LevelAt(y), LevelMax / 2});
                    // A 32-bit bitmap pixel holds red in bits 16 to 23 and blue in the lowest
                    // byte, the reverse of a TColor, so the channels are taken apart and put
                    // together again.
                    bits[std::size_t(y * SpectrumWidth + x)] =
                        std::uint32_t(GetRValue(COLORREF(c))) << 16 |
                        std::uint32_t(GetGValue(COLORREF(c))) << 8 |
                        std::uint32_t(GetBValue(COLORREF(c)));
                }
            FPicture = CreateBitmap(SpectrumWidth, SpectrumHeight, 1, 32, bits.data());
        }
        if (HDC memory = CreateCompatibleDC(dc)) {
            HGDIOBJ old = SelectObject(memory, FPicture);
            BitBlt(dc, 0, 0, SpectrumWidth, SpectrumHeight, memory, 0, 0, SRCCOPY);
            // The bitmap must be deselected before the memory DC goes, because it is kept for the
            // next paint.
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        // The cross goes onto the window and not into the kept picture, so moving it needs no
        // rebuild. Its four arms are four pixels long and leave two pixels free on each side of
        // the point, so the chosen colour stays visible.
        TPoint p = PointOf(FHue, FSaturation);
        Fill(dc, Rect(p.x - 6, p.y, p.x - 2, p.y + 1), clBlack);
        Fill(dc, Rect(p.x + 3, p.y, p.x + 7, p.y + 1), clBlack);
        Fill(dc, Rect(p.x, p.y - 6, p.x + 1, p.y - 2), clBlack);
        Fill(dc, Rect(p.x, p.y + 3, p.x + 1, p.y + 7), clBlack);
        DrawFocus(dc);
    }

    void PickAt(int x, int y) override { Choose(HueAt(x), LevelAt(y)); }
    // Hue wraps, so Left on 0 gives 239 and Right on 239 gives 0; saturation stops at 0 and 240.
    // HueMax - 1 is added instead of subtracting 1, because % of a negative number would stay
    // negative.
    void KeyDown(WORD& key, TShiftState shift) override {
        TCustomControl::KeyDown(key, shift);
        int hue = FHue;
        int saturation = FSaturation;
        switch (key) {
        case VK_LEFT:
            hue = (hue + HueMax - 1) % HueMax;
            break;
        case VK_RIGHT:
            hue = (hue + 1) % HueMax;
            break;
        case VK_UP:
            saturation = std::min(saturation + 1, LevelMax);
            break;
        case VK_DOWN:
            saturation = std::max(saturation - 1, 0);
            break;
        default:
            return;
        }
        key = 0;
        Choose(hue, saturation);
    }

private:
    // Shared by mouse and keys. The pane takes the value before it reports it; the form's handler
    // then sets the same pair again through SetValue, which does not report, so the exchange ends
    // there.
    void Choose(int hue, int saturation) {
        SetValue(hue, saturation);
        if (OnChange)
            OnChange(hue, saturation);
    }

    int FHue = 0;
    int FSaturation = 0;
    HBITMAP FPicture = nullptr;
};

// Lightness from white at the top to black at the bottom, for the current hue and saturation;
// a wedge beside the bar marks the current lightness.
class TLightnessBar : public TPickerPane {
public:
    explicit TLightnessBar(TComponent* owner) : TPickerPane(owner) {
        FColor = clBtnFace;
        FBrush->SetColor(FColor);
        SetBounds(0, 0, LightnessWidth, SpectrumHeight);
    }

    std::function<void(int lightness)> OnChange;

    // Takes the whole triple, since the bar's colours depend on hue and saturation and just the
    // wedge on lightness.
    void SetValue(const THsl& hsl) {
        FHsl = hsl;
        Invalidate();
    }
    int Lightness() const { return FHsl.Lightness; }

protected:
    void Paint() override {
        HDC dc = Canvas()->Handle();
        if (!dc)
            return;
        Fill(dc, ClientRect(), clBtnFace);
        // Painted line by line each time, unlike the spectrum's kept picture, because a new hue or
        // saturation changes the whole bar.
        for (int y = 0; y < SpectrumHeight; ++y)
            Fill(dc, Rect(0, y, LightnessBarWidth, y + 1),
                 HslToRgb(THsl{FHsl.Hue, FHsl.Saturation, LevelAt(y)}));
        int row = RowOf(FHsl.Lightness);
        // Five columns, 9, 7, 5, 3 and 1 pixels tall, centred on the row of the current lightness.
        // At the first and last rows the part beyond the control is clipped.
        for (int i = 0; i < 5; ++i)
            Fill(dc,
                 Rect(LightnessBarWidth + 2 + i, row - (4 - i), LightnessBarWidth + 3 + i,
                      row + (4 - i) + 1),
                 clBlack);
        DrawFocus(dc);
    }

    // The x position is ignored, so a press beside the bar, on the wedge, chooses a lightness as
    // well.
    void PickAt(int, int y) override { Choose(LevelAt(y)); }
    void KeyDown(WORD& key, TShiftState shift) override {
        TCustomControl::KeyDown(key, shift);
        if (key == VK_UP)
            Choose(std::min(FHsl.Lightness + 1, LevelMax));
        else if (key == VK_DOWN)
            Choose(std::max(FHsl.Lightness - 1, 0));
        else
            return;
        key = 0;
    }

private:
    // Changes the lightness alone. The hue and saturation held here stay, so the bar keeps its
    // colours even when the lightness reaches black or white.
    void Choose(int lightness) {
        FHsl.Lightness = lightness;
        Invalidate();
        if (OnChange)
            OnChange(lightness);
    }

    THsl FHsl;
};

// A field for a whole number typed in digits, at most three: the value counts at once, cut to
// 0 .. Max, and the text shows the cut value once the field is left. Tab selects the text, so that
// typing replaces it; a click puts the caret after it.
class TNumberField : public TCustomControl {
public:
    TNumberField(TComponent* owner, int max) : TCustomControl(owner), FMax(max) {
        FColor = clWindow;
        FBrush->SetColor(FColor);
        FTabStop = true;
        FControlStyle.Include(csOpaque);
        FControlStyle.Exclude(csClickEvents);
        SetBounds(0, 0, FieldWidth, FieldHeight);
    }

    std::function<void(int value)> OnChange;

    const std::string& Digits() const { return FDigits; }
    // An empty field counts as 0. KeyPress admits digits alone and at most three of them, so
    // std::stoi can neither fail nor overflow; 999 in a field with a maximum of 255 counts as 255.
    int Value() const { return FDigits.empty() ? 0 : std::min(std::stoi(FDigits), FMax); }
    // Replaces the text without calling OnChange, and does not cut the value: the caller passes
    // one within range.
    void SetValue(int value) {
        FDigits = std::to_string(value);
        Invalidate();
    }
    bool WantsChars() const override { return true; }

protected:
    void Paint() override {
        TCanvas* canvas = Canvas();
        HDC dc = canvas->Handle();
        if (!dc)
            return;
        TRect r = ClientRect();
        Fill(dc, r, clWindow);
        Frame(dc, r, clBlack);
        canvas->SetFont(Font());
        // Asked for again after the font change, so that the text is measured and drawn with the
        // new font.
        dc = canvas->Handle();
        TRect text = Rect(0, 0, 0, 0);
        // Measures at the origin first; the rectangle is then moved to three pixels from the left
        // and centred vertically. It serves as the highlight's area too, and its right edge places
        // the caret.
        DrawText(dc, FDigits.c_str(), int(FDigits.size()), &text, DT_CALCRECT | DT_SINGLELINE);
        OffsetRect(&text, 3, (r.bottom - text.bottom) / 2);
        // An empty field is never shown as marked, so it gets the caret instead of an invisible
        // selection.
        bool marked = Focused() && FSelected && !FDigits.empty();
        if (marked)
            Fill(dc, text, clHighlight);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, Ref(marked ? clHighlightText : clWindowText));
        DrawText(dc, FDigits.c_str(), int(FDigits.size()), &text, DT_SINGLELINE | DT_NOCLIP);
        // The caret's height comes from the field and not from the text, so it shows in an empty
        // field too.
        if (Focused() && !marked)
            Fill(dc, Rect(text.right, 3, text.right + 1, r.bottom - 3), clWindowText);
    }

    void KeyPress(char& key) override {
        TCustomControl::KeyPress(key);
        // The first digit after Tab replaces the marked text: with "128" marked, typing 4 and 5
        // gives "4", then "45". A fourth digit is swallowed without changing the text, though the
        // value is reported again.
        if (key >= '0' && key <= '9') {
            if (FSelected)
                FDigits.clear();
            FSelected = false;
            if (FDigits.size() < MaxDigits)
                FDigits += key;
            key = 0;
            Changed();
        } else if (key == '\b') {
            if (FSelected)
                FDigits.clear();
            else if (!FDigits.empty())
                FDigits.pop_back();
            FSelected = false;
            key = 0;
            Changed();
        }
    }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        TCustomControl::MouseDown(button, shift, x, y);
        if (button != mbLeft)
            return;
        SetFocus();
        // Must follow SetFocus, because gaining the focus runs DoEnter, which marks the text.
        FSelected = false;
        Invalidate();
    }

    void DoEnter() override {
        FSelected = true;
        Invalidate();
        TCustomControl::DoEnter();
    }
    void DoExit() override {
        // Brings the text in line with the value that has counted so far: "999" becomes the
        // maximum, "007" becomes "7" and an empty field "0". The value itself does not change, so
        // nothing is reported.
        FDigits = std::to_string(Value());
        FSelected = false;
        Invalidate();
        TCustomControl::DoExit();
    }

private:
    static constexpr std::size_t MaxDigits = 3;

    // Reports the cut value while the text stays as typed, so the two may differ until the field
    // is left.
    void Changed() {
        Invalidate();
        if (OnChange)
            OnChange(Value());
    }

    int FMax;
    std::string FDigits = "0";
    bool FSelected = false;
};

// The parent is also the owner and frees the button, so callers must not delete the pointer they
// get.
TBitBtn* MakeButton(TWinControl* parent, const std::string& caption, int left, int top, int width) {
    auto* button = new TBitBtn(parent);
    button->SetParent(parent);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, ButtonHeight);
    return button;
}

// A label whose access key gives the focus to the control it names.
TLabel* MakeLabel(TWinControl* parent, const std::string& caption, int left, int top,
                  TWinControl* focusControl) {
    auto* label = new TLabel(parent);
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    label->SetFocusControl(focusControl);
    return label;
}

// The number fields of the mixing pane, in their tab order.
enum TField { fdHue, fdSaturation, fdLightness, fdRed, fdGreen, fdBlue, FieldCount };

// Name becomes the control's component name, which View reports as the focused one; Max is the
// highest value the field lets count.
struct TFieldInfo {
    const char* Name;
    const char* Caption;
    int Max;
};
// Indexed by TField, so both must keep the same order. The order also sets the place on the form:
// the first three go into the left column, the rest into the right, each at row i % 3.
constexpr std::array<TFieldInfo, FieldCount> Fields = {{
    {"HueField", "Farb&ton:", HueMax - 1},
    {"SaturationField", "&Sätt.:", LevelMax},
    {"LightnessField", "H&ell:", LevelMax},
    {"RedField", "&Rot:", 255},
    {"GreenField", "Grü&n:", 255},
    {"BlueField", "Bl&au:", 255},
}};

// The dialog's window: the swatch grids, the buttons and the mixing pane, built in code.
class TColorForm : public TForm {
public:
    TColorForm(TColor color, const std::array<TColor, TColorDialog::CustomColorCount>& custom,
               HWND ownerWindow)
        : TForm(nullptr), FOwnerWindow(ownerWindow) {
        SetBorderStyle(bsDialog);
        SetBorderIcons(TBorderIcons{biSystemMenu});
        SetPosition(poScreenCenter);
        SetCaption("Farbe");
        Font()->SetName("MS Sans Serif");
        Font()->SetHeight(-11);
        Font()->SetColor(clBlack);
        SetClientWidth(ClosedWidth);
        SetClientHeight(DialogHeight);

        FBasic = new TSwatchGrid(this, std::vector<TColor>(Palette.begin(), Palette.end()));
        FBasic->SetParent(this);
        FBasic->SetLeft(Edge);
        FBasic->SetTop(BasicTop);
        // The callbacks read FBasic and FCustom when they run, not when they are made, so it does
        // not matter that FCustom is still null here.
        FBasic->OnSelect = [this](int i) { ChooseSwatch(FBasic, FCustom, i); };
        FCustom = new TSwatchGrid(this, std::vector<TColor>(custom.begin(), custom.end()));
        FCustom->SetParent(this);
        FCustom->SetLeft(Edge);
        FCustom->SetTop(CustomTop);
        FCustom->OnSelect = [this](int i) { ChooseSwatch(FCustom, FBasic, i); };
        MakeLabel(this, "&Grundfarben:", Edge, BasicLabelTop, FBasic);
        MakeLabel(this, "&Benutzerdefinierte Farben:", Edge, CustomLabelTop, FCustom);

        FDefine = MakeButton(this, "Farben &definieren >>", Edge, DefineTop, GridWidth);
        FDefine->OnClick = TNotifyEvent::Lambda([this](TObject*) { OpenMixingPane(); });
        FOk = MakeButton(this, "OK", Edge, ButtonsTop, 64);
        FOk->SetDefault(true);
        FOk->SetModalResult(mrOk);
        FCancel = MakeButton(this, "Abbrechen", Edge + 72, ButtonsTop, 90);
        FCancel->SetCancel(true);
        FCancel->SetModalResult(mrCancel);

        FSpectrum = new TSpectrum(this);
        FSpectrum->SetParent(this);
        FSpectrum->SetLeft(PaneLeft);
        FSpectrum->SetTop(BasicTop);
        // Hidden and not just out of view: the controls lie beyond the closed form's right edge,
        // and being invisible also keeps the Tab key from reaching them.
        FSpectrum->SetVisible(false);
        FSpectrum->OnChange = [this](int hue, int saturation) {
            FHsl.Hue = hue;
            FHsl.Saturation = saturation;
            Mixed();
        };
        FLightness = new TLightnessBar(this);
        FLightness->SetParent(this);
        FLightness->SetLeft(LightnessLeft);
        FLightness->SetTop(BasicTop);
        FLightness->SetVisible(false);
        FLightness->OnChange = [this](int lightness) {
            FHsl.Lightness = lightness;
            Mixed();
        };
        for (int i = 0; i < FieldCount; ++i) {
            const TFieldInfo& info = Fields[std::size_t(i)];
            bool first = i < fdRed;
            int column = first ? FirstColumnLeft : SecondColumnLeft;
            int labelWidth = first ? FirstLabelWidth : SecondLabelWidth;
            int top = FieldsTop + (i % 3) * FieldPitch;
            auto* field = new TNumberField(this, info.Max);
            field->SetName(info.Name);
            field->SetParent(this);
            field->SetLeft(column + labelWidth);
            field->SetTop(top);
            field->SetVisible(false);
            field->OnChange = [this, i](int value) { FieldChanged(TField(i), value); };
            // Stored by TField index, which ShowMixer and View rely on. The field has to exist
            // before its label, which takes it as the control to focus.
            FFields[std::size_t(i)] = field;
            TLabel* label = MakeLabel(this, info.Caption, column, top + LabelDrop, field);
            label->SetVisible(false);
            FPaneLabels.push_back(label);
        }
        FAdd = MakeButton(this, "Farbe &hinzufügen", PaneLeft, ButtonsTop,
                          OpenWidth - PaneLeft - Edge);
        FAdd->SetVisible(false);
        FAdd->OnClick = TNotifyEvent::Lambda([this](TObject*) { AddCustomColor(); });
        FBasic->SetName("BasicColors");
        FCustom->SetName("CustomColors");
        FDefine->SetName("DefineButton");
        FOk->SetName("OkButton");
        FCancel->SetName("CancelButton");
        FSpectrum->SetName("Spectrum");
        FLightness->SetName("LightnessBar");
        FAdd->SetName("AddButton");

        // Opens on the colour it is given, with its swatch selected when it has one.
        FCurrent = ColorToRGB(color);
        // Both forms of the colour are set here directly, so the grids below are selected without
        // notifying. System colours were resolved first, since the palette holds plain RGB values
        // that would not match them.
        FHsl = RgbToHsl(FCurrent);
        // The basic grid wins when both hold the colour. White is basic swatch 7, so opening on
        // white does not select one of the custom swatches that are still white. A colour in
        // neither grid leaves both unselected.
        auto basic = std::find(Palette.begin(), Palette.end(), FCurrent);
        auto own = std::find(custom.begin(), custom.end(), FCurrent);
        if (basic != Palette.end())
            FBasic->Select(int(basic - Palette.begin()), false);
        else if (own != custom.end())
            FCustom->Select(int(own - custom.begin()), false);
        SetActiveControl(FCustom->Selected() >= 0 ? FCustom : FBasic);
    }

    TColor Current() const { return FCurrent; }
    std::array<TColor, TColorDialog::CustomColorCount> CustomColors() const {
        std::array<TColor, TColorDialog::CustomColorCount> out{};
        for (int i = 0; i < TColorDialog::CustomColorCount; ++i)
            out[std::size_t(i)] = FCustom->ColorAt(i);
        return out;
    }

    // A snapshot in screen coordinates. The rectangles of the mixing pane are filled in once it is
    // open; until then they keep their defaults.
    TColorDialog::TOpenDialog View() {
        TColorDialog::TOpenDialog v;
        v.Window = Handle();
        TPoint basic = FBasic->ClientToScreen(Point(0, 0));
        TPoint custom = FCustom->ClientToScreen(Point(0, 0));
        for (int i = 0; i < TColorDialog::BasicColorCount; ++i) {
            v.BasicSwatches[std::size_t(i)] = TSwatchGrid::SwatchRect(i);
            OffsetRect(&v.BasicSwatches[std::size_t(i)], basic.x, basic.y);
        }
        for (int i = 0; i < TColorDialog::CustomColorCount; ++i) {
            v.CustomSwatches[std::size_t(i)] = TSwatchGrid::SwatchRect(i);
            OffsetRect(&v.CustomSwatches[std::size_t(i)], custom.x, custom.y);
        }
        v.OkButton = ScreenRectOf(FOk);
        v.CancelButton = ScreenRectOf(FCancel);
        v.DefineButton = ScreenRectOf(FDefine);
        v.MixingPaneOpen = FPaneOpen;
        if (FPaneOpen) {
            v.AddButton = ScreenRectOf(FAdd);
            v.Spectrum = ScreenRectOf(FSpectrum);
            v.Lightness = ScreenRectOf(FLightness);
            // Cut to the coloured bar, leaving out the wedge's side of the control.
            v.Lightness.right = v.Lightness.left + LightnessBarWidth;
        }
        v.Current = FCurrent;
        v.SelectedBasic = FBasic->Selected();
        v.SelectedCustom = FCustom->Selected();
        for (int i = 0; i < FieldCount; ++i)
            v.Fields[std::size_t(i)] = FFields[std::size_t(i)]->Digits();
        // Read from the panes and not from FHsl. ShowMixer fills them once the mixing pane is
        // open, so before that they hold their starting values whatever colour is selected.
        v.Mixed = THsl{FSpectrum->Hue(), FSpectrum->Saturation(), FLightness->Lightness()};
        // Names the focused control when this form owns it; with the focus in another window the
        // name stays unset.
        if (auto* focus = TWinControl::FromHandle(GetFocus()); focus && focus->Owner() == this)
            v.Focused = focus->Name();
        return v;
    }

protected:
    // Owned by the window that opened it, so that it stays above that window also when that
    // window is topmost.
    void CreateParams(TCreateParams& params) override {
        TForm::CreateParams(params);
        // The handle was taken before the form was built, so it is checked again when the window
        // is created; if it is gone or null, the base class's parent stays.
        if (FOwnerWindow && IsWindow(FOwnerWindow))
            params.WndParent = FOwnerWindow;
    }

    // The preview is painted on the form itself and is no control, so a colour change has to
    // invalidate its rectangle, as ShowMixer does.
    void PaintWindow(HDC dc) override {
        if (!FPaneOpen)
            return;
        TRect preview = Bounds(PaneLeft, FieldsTop, PreviewWidth, PreviewHeight);
        Frame(dc, preview, clBlack);
        InflateRect(&preview, -1, -1);
        Fill(dc, preview, FCurrent);
    }

private:
    // The grid has already marked its own swatch; clearing the other keeps at most one selection
    // across both. The clearing does not notify, otherwise the two grids would call each other.
    void ChooseSwatch(TSwatchGrid* grid, TSwatchGrid* other, int index) {
        other->Select(-1, false);
        FCurrent = grid->ColorAt(index);
        FHsl = RgbToHsl(FCurrent);
        ShowMixer();
    }

    // For changes made in hue, saturation and lightness: RGB is derived and FHsl is left alone.
    // Deriving FHsl back would lose values, since at lightness 240 the colour is white, which has
    // no hue or saturation to return to. A mixed colour belongs to no swatch, so both selections
    // go.
    void Mixed(int typedField = -1) {
        FCurrent = HslToRgb(FHsl);
        FBasic->Select(-1, false);
        FCustom->Select(-1, false);
        ShowMixer(typedField);
    }

    // A value typed into a field: the colour follows, the other fields show it. Red, green and
    // blue give the colour; hue, saturation and lightness are kept as typed.
    void FieldChanged(TField field, int value) {
        // This branch does not go through Mixed, which would recompute the RGB just typed from
        // rounded levels: red 1 with green and blue 0 has lightness 0.47, rounded to 0, and would
        // come back as black.
        if (field >= fdRed) {
            COLORREF c = Ref(FCurrent);
            int rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            // The TField order red, green, blue gives the index here. The value already lies
            // within 0 .. 255, cut by the field.
            rgb[field - fdRed] = value;
            FCurrent = TColor(RGB(rgb[0], rgb[1], rgb[2]));
            FHsl = RgbToHsl(FCurrent);
            FBasic->Select(-1, false);
            FCustom->Select(-1, false);
            ShowMixer(field);
            return;
        }
        (field == fdHue          ? FHsl.Hue
         : field == fdSaturation ? FHsl.Saturation
                                 : FHsl.Lightness) = value;
        Mixed(field);
    }

    // The mixing pane shows the current colour; a field being typed into keeps its text.
    void ShowMixer(int typedField = -1) {
        if (!FPaneOpen)
            return;
        FSpectrum->SetValue(FHsl.Hue, FHsl.Saturation);
        FLightness->SetValue(FHsl);
        COLORREF c = Ref(FCurrent);
        const int values[FieldCount] = {FHsl.Hue,     FHsl.Saturation, FHsl.Lightness,
                                        GetRValue(c), GetGValue(c),    GetBValue(c)};
        for (int i = 0; i < FieldCount; ++i)
            if (i != typedField)
                FFields[std::size_t(i)]->SetValue(values[i]);
        InvalidateRect(Bounds(PaneLeft, FieldsTop, PreviewWidth, PreviewHeight), true);
    }

    void OpenMixingPane() {
        if (FPaneOpen)
            return;
        // Set before the rest, because ShowMixer and PaintWindow do nothing while it is false.
        // Nothing sets it back, so the pane stays open as long as the form lives.
        FPaneOpen = true;
        SetClientWidth(OpenWidth);
        // Grown to the right; moved left as far as it must to stay on the screen.
        const TRect screen = Screen->DesktopRect();
        // A window 450 wide at 700 on a desktop ending at 1024 moves left to 574. One wider than
        // the desktop is put at the left edge, so its right side is what gets cut off.
        if (Left() + Width() > screen.right)
            SetLeft(std::max(screen.left, screen.right - Width()));
        FSpectrum->Show();
        FLightness->Show();
        for (TNumberField* field : FFields)
            field->Show();
        for (TLabel* label : FPaneLabels)
            label->Show();
        FAdd->Show();
        FDefine->SetEnabled(false);
        ShowMixer();
        Invalidate();
        // Comes after Show, since a hidden control cannot take the focus. It also moves the focus
        // off the define button, which has just been disabled.
        FSpectrum->SetFocus();
    }

    // Into the selected user's swatch, else the next one in turn.
    void AddCustomColor() {
        int slot = FCustom->Selected() >= 0 ? FCustom->Selected() : FNextCustom;
        FCustom->SetColorAt(slot, FCurrent);
        FCustom->Select(slot, false);
        FBasic->Select(-1, false);
        FNextCustom = (slot + 1) % TColorDialog::CustomColorCount;
    }

    // The controls below are owned by the form as components, so these pointers are not deleted
    // here.
    HWND FOwnerWindow;
    TSwatchGrid* FBasic = nullptr;
    TSwatchGrid* FCustom = nullptr;
    TBitBtn* FDefine = nullptr;
    TBitBtn* FOk = nullptr;
    TBitBtn* FCancel = nullptr;
    TBitBtn* FAdd = nullptr;
    TSpectrum* FSpectrum = nullptr;
    TLightnessBar* FLightness = nullptr;
    std::array<TNumberField*, FieldCount> FFields{};
    std::vector<TLabel*> FPaneLabels;
    // Always plain RGB, whether it comes from a swatch, the mixer or the opening colour.
    TColor FCurrent = clBlack;
    THsl FHsl;
    bool FPaneOpen = false;
    int FNextCustom = 0;
};

// The dialogs being shown, the innermost last.
std::vector<TColorForm*>& OpenForms() {
    static std::vector<TColorForm*> forms;
    return forms;
}

} // namespace

TColorDialog::TColorDialog(TComponent* owner) : TComponent(owner) {
    FCustomColors.fill(clWhite);
}

TColorDialog::~TColorDialog() = default;

// Throws EListError for an index outside the custom colours, before the array is touched.
TColor TColorDialog::CustomColor(int index) const {
    if (index < 0 || index >= CustomColorCount)
        throw EListError("List index out of bounds (%d)", {index});
    return FCustomColors[std::size_t(index)];
}

const std::array<TColor, TColorDialog::BasicColorCount>& TColorDialog::BasicColors() {
    return Palette;
}

bool TColorDialog::Execute() {
    CancelHint();
    // The active window is read before the new form can become active itself; it becomes the
    // form's owner window.
    auto* form = new TColorForm(FColor, FCustomColors, GetActiveWindow());
    OpenForms().push_back(form);
    TModalResult result = mrNone;
    try {
        result = form->ShowModal();
    } catch (...) {
        // An exception from the modal loop must not leave the form in the list or allocated; the
        // dialog's own colours stay as they were.
        std::erase(OpenForms(), form);
        form->Free();
        throw;
    }
    std::erase(OpenForms(), form);
    bool confirmed = result == mrOk;
    // The values are copied while the form still exists. Any other result drops everything done in
    // the form, custom colours added there included.
    if (confirmed) {
        FColor = form->Current();
        FCustomColors = form->CustomColors();
    }
    form->Free();
    return confirmed;
}

std::optional<TColorDialog::TOpenDialog> TColorDialog::OpenDialog() {
    // Searches from the innermost dialog outwards. HandleAllocated is tested first, because a form
    // is listed before its window exists and asking for Handle would create it. Gives nullopt when
    // no dialog is visible.
    for (auto it = OpenForms().rbegin(); it != OpenForms().rend(); ++it)
        if ((*it)->HandleAllocated() && IsWindowVisible((*it)->Handle()))
            return (*it)->View();
    return std::nullopt;
}

THsl RgbToHsl(TColor rgb) {
    COLORREF c = COLORREF(ColorToRGB(rgb));
    double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
    double max = std::max({r, g, b}), min = std::min({r, g, b});
    double l = (max + min) / 2;
    THsl out;
    out.Lightness = int(std::lround(l * LevelMax));
    // Has to come before the divisions below: d would be 0, and for white so would 2 - max - min.
    if (max == min)
        return out; // a grey: no hue, no saturation
    double d = max - min;
    double s = l <= 0.5 ? d / (max + min) : d / (2 - max - min);
    // The hue in sixths of the circle, starting at red. Adding 6 before fmod turns the negative
    // values on red's magenta side into 5 .. 6. Orange 0xFF8000 has r = 1, g = 0.502 and b = 0,
    // which gives h = 0.502, saturation 240 and lightness 120.
    double h = max == r   ? std::fmod((g - b) / d + 6, 6)
               : max == g ? (b - r) / d + 2
                          : (r - g) / d + 4;
    out.Saturation = int(std::lround(s * LevelMax));
    // One sixth is 40 steps, so 0.502 becomes hue 20. Rounding can reach 240, as for red 255 with
    // blue 1 (h = 5.996, 239.8), and the final % brings that back to 0.
    out.Hue = int(std::lround(h * HueMax / 6)) % HueMax;
    return out;
}

TColor HslToRgb(const THsl& hsl) {
    double l = std::clamp(hsl.Lightness, 0, LevelMax) / double(LevelMax);
    double s = std::clamp(hsl.Saturation, 0, LevelMax) / double(LevelMax);
    // Wraps hues outside 0 .. 239, negative ones too: -1 becomes 239. The result stays below 6.
    // Saturation and lightness are cut to their range instead.
    double h = (((hsl.Hue % HueMax) + HueMax) % HueMax) * 6.0 / HueMax;
    // chroma is the spread between the strongest and the weakest channel, x the middle channel
    // above the weakest, and m the amount that lifts all three to the wanted lightness. Hue 20 at
    // full saturation and lightness 120 gives h = 0.5, chroma 1, x = 0.5 and m = 0.
    double chroma = (1 - std::fabs(2 * l - 1)) * s;
    double x = chroma * (1 - std::fabs(std::fmod(h, 2) - 1));
    double m = l - chroma / 2;
    double r = 0, g = 0, b = 0;
    // Each sixth of the circle has its own strongest and middle channel; the one not assigned
    // stays 0. The default is the last sixth, from magenta back to red.
    switch (int(h)) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    // Rounds to the nearest byte, so 0.5 gives 127.5 and then 128: the example above ends at
    // 0xFF8000 again. The clamp catches small floating-point overshoots at both ends.
    auto level = [m](double v) { return int(std::lround(std::clamp(v + m, 0.0, 1.0) * 255)); };
    return TColor(RGB(level(r), level(g), level(b)));
}

namespace {

// Exists for its initializer, which registers the class and its Color property during static
// initialization; nothing reads the constant, hence maybe_unused.
[[maybe_unused]] const bool ColorDialogRegistered =
    TClassInfo::Register<TColorDialog, TComponent>("TColorDialog")
        .Color("Color", &TColorDialog::Color, &TColorDialog::SetColor)
        .Default(clBlack);

} // namespace
