#pragma once
// A line (or, word-wrapped, lines) of text drawn on its parent: sized to its text unless told
// otherwise, filled in its colour unless transparent.
#include "platform/vcl/controls/Alignment.h"
#include "platform/vcl/controls/GraphicControl.h"

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
public:
    // Width 65, height 17, AutoSize and ShowAccelChar on, ParentColor on: it takes its parent's
    // colour as its background.
    explicit TCustomLabel(TComponent* owner);
    ~TCustomLabel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    // When on, every change of the text or the font sizes the label to its text. The edge that
    // the alignment names stays where it is: the left edge of a left-aligned label, the right
    // edge of a right-aligned one, the centre of a centred one.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    // "&" hides itself and underlines the next character; "&&" draws one "&".
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool show);
    bool Transparent() const { return !ControlStyle().Contains(csOpaque); }
    void SetTransparent(bool transparent);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wordWrap);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout layout);
    // The control that the label's access key gives the focus to; a control that goes clears it.
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* control);
    bool DialogChar(char32_t key) override;

    void Loaded() override;

protected:
    // Fills the face in Color unless transparent, then draws the text with DoDrawText.
    void Paint() override;
    // Draws (or, with DT_CALCRECT, measures into rect) the caption in the label's font on the
    // canvas's context: grey text when disabled, "&" as itself unless ShowAccelChar. Not
    // virtual: the automatic sizing always measures with this one, also in a derived class
    // that draws its text with a routine of its own.
    void DoDrawText(TRect& rect, WORD flags);
    // Sizes the label to its text when AutoSize is on (not while it is being read).
    void AdjustBounds();

    void TextChanged() override;
    void FontChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TWinControl* FFocusControl = nullptr;
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    bool FShowAccelChar = true;
    bool FWordWrap = false;
    TTextLayout FLayout = tlTop;
};

// The label with its properties published for form files.
class TLabel : public TCustomLabel {
public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
};
