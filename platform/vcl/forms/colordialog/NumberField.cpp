/*
 * Keeps the typed digits as text and derives the number from them on demand, so an empty or
 * oversized entry can stand while the owner already hears the capped value. Key presses edit the
 * text and report through Changed; entering the field selects the text, and leaving it rewrites
 * the text from Value. SetValue replaces the text without calling OnChange, so an owner can set
 * the field from its own handler without a loop.
 */
#include "platform/vcl/forms/colordialog/NumberField.h"

#include "platform/vcl/forms/colordialog/Layout.h"
#include "platform/vcl/forms/colordialog/Painting.h"

#include <algorithm>

namespace colordialog {

TNumberField::TNumberField(TComponent* owner, int max) : TCustomControl(owner), FMax(max) {
    FColor = clWindow;
    FBrush->SetColor(FColor);
    FTabStop = true;
    FControlStyle.Include(csOpaque);
    FControlStyle.Exclude(csClickEvents);
    SetBounds(0, 0, FieldWidth, FieldHeight);
}

// Empty text counts as 0. The cap applies to the result, not to the text: with FMax 240, typing
// 999 still shows 999 but yields 240.
int TNumberField::Value() const {
    return FDigits.empty() ? 0 : std::min(std::stoi(FDigits), FMax);
}

void TNumberField::SetValue(int value) {
    FDigits = std::to_string(value);
    Invalidate();
}

void TNumberField::Paint() {
    TCanvas* canvas = Canvas();
    HDC dc = canvas->Handle();
    if (!dc)
        return;
    TRect r = ClientRect();
    Fill(dc, r, clWindow);
    Frame(dc, r, clBlack);
    canvas->SetFont(Font());
    dc = canvas->Handle();
    TRect text = Rect(0, 0, 0, 0);
    // Only measures: the size found here places both the highlight and the caret line.
    DrawText(dc, FDigits.c_str(), int(FDigits.size()), &text, DT_CALCRECT | DT_SINGLELINE);
    OffsetRect(&text, 3, (r.bottom - text.bottom) / 2);
    bool marked = Focused() && FSelected && !FDigits.empty();
    if (marked)
        Fill(dc, text, clHighlight);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, Ref(marked ? clHighlightText : clWindowText));
    DrawText(dc, FDigits.c_str(), int(FDigits.size()), &text, DT_SINGLELINE | DT_NOCLIP);
    if (Focused() && !marked)
        Fill(dc, Rect(text.right, 3, text.right + 1, r.bottom - 3), clWindowText);
}

void TNumberField::KeyPress(char& key) {
    TCustomControl::KeyPress(key);
    if (key >= '0' && key <= '9') {
        if (FSelected)
            FDigits.clear();
        FSelected = false;
        // A digit beyond MaxDigits is dropped, yet the key is still consumed and OnChange still
        // runs.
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

void TNumberField::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    SetFocus();
    FSelected = false;
    Invalidate();
}

void TNumberField::DoEnter() {
    FSelected = true;
    Invalidate();
    TCustomControl::DoEnter();
}

void TNumberField::DoExit() {
    // Tidies what was typed: "007" becomes "7", and empty text becomes "0".
    FDigits = std::to_string(Value());
    FSelected = false;
    Invalidate();
    TCustomControl::DoExit();
}

void TNumberField::Changed() {
    Invalidate();
    if (OnChange)
        OnChange(Value());
}

} // namespace colordialog
