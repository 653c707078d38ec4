#pragma once
// A push button with a caption and an optional picture beside it, in the platform's button look:
// a black frame (two pixels on the default button), a raised bevel of two pixels that sinks
// while the button is held, and a dotted focus frame around the caption.
//
// Clicking it (press and release inside), Space while it has the focus, Enter when it is the
// form's default button (or has the focus) and Escape when it is the cancel button run Click:
// OnClick first, then, when ModalResult is set, the parent form's modal result, which ends a
// modal loop after the handler has run.
#include "platform/vcl/controls/CustomControl.h"
#include "platform/vcl/forms/Form.h"
#include "platform/vcl/graphics/Bitmap.h"

#include <memory>

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkClose };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Where the picture and the caption go inside a button's client rectangle.
struct TButtonPlacement {
    TRect Glyph;   // empty when there is no picture
    TRect Caption; // the text's own extent
};

// Lays out a picture of glyphSize and a caption of textSize in client. Margin -1 centres the
// picture and the caption together, otherwise it is the distance from the edge the layout
// names to the picture; Spacing -1 centres the caption in the space beside the picture,
// otherwise it is the distance between them. With both -1 the three gaps are equal. Across the
// layout's direction both are centred. A missing picture or caption (size 0) leaves the other
// centred unless a margin is given.
TButtonPlacement CalcButtonLayout(const TRect& client, TPoint glyphSize, TPoint textSize,
                                  TButtonLayout layout, int margin, int spacing);

class TBitBtn : public TCustomControl {
public:
    // 75 x 25, kind bkCustom, no picture, margin -1 and spacing 4, as the platform has them.
    explicit TBitBtn(TComponent* owner);
    ~TBitBtn() override;

    // Setting a kind other than bkCustom sets its caption, Default or Cancel, ModalResult and
    // picture (OK: "OK", a green tick, Default, mrOk; Cancel: "Abbrechen", a red cross, Cancel,
    // mrCancel; Close: "&Schließen", no ModalResult: it closes the form).
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind kind);
    // A picture of the program's own; its bottom-left pixel's colour is transparent. It takes
    // the place of the kind's picture.
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* glyph);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    bool Default() const { return FDefault; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool cancel) { FCancel = cancel; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }

    // Held down: the sunken look, with the content one pixel further right and down.
    bool Down() const { return FDown; }

    // The placement of picture and caption as the button draws them now (client coordinates,
    // before the pressed shift).
    TButtonPlacement Placement();

    void Click() override;
    bool DialogKey(WORD key, TShiftState shift) override;
    // The access key of the caption presses the button.
    bool DialogChar(char32_t key) override;

    // The size of the kinds' built-in pictures.
    static constexpr int KindGlyphSize = 16;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyUp(WORD& key, TShiftState shift) override;
    void DoEnter() override;
    void DoExit() override;
    void CreateParams(TCreateParams& params) override;

private:
    TPoint GlyphSize() const;
    void DrawGlyph(TCanvas* canvas, const TRect& r);
    void SetDown(bool down);
    void GlyphChanged(TObject* sender);

    TBitBtnKind FKind = bkCustom;
    std::unique_ptr<TBitmap> FGlyph;
    TButtonLayout FLayout = blGlyphLeft;
    int FMargin = -1;
    int FSpacing = 4;
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
    bool FDown = false;
    bool FMouseHeld = false; // the left button went down on the button and is still held
    bool FSpaceHeld = false;
};
