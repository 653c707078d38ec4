/*
 * Draws a push button with a picture beside its caption and turns mouse, space bar, Enter, Escape
 * and access keys into clicks. Setters store a value and invalidate; Paint then asks Placement,
 * which measures the caption and has CalcButtonLayout place both parts. FDown is the pressed look,
 * while FMouseHeld and FSpaceHeld remember which input began the press, so that a release without
 * its press does nothing. The input paths end in Click, which hands the modal result to the form
 * before the handler runs. The registration at the end describes the properties to the form files,
 * where Kind has to be read first.
 */
#include "platform/vcl/forms/BitBtn.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/win/user/AccessKeys.h"

#include <algorithm>

namespace {

// The frame at its thickest (the default button's) and the bevel: the content lies inside.
constexpr int ContentInset = 4;

// What a kind presets. SetKind applies it and the registration's storing tests compare with it, so
// a change to KindInfo also changes what form files leave out.
struct TKindInfo {
    const char* Caption;
    bool Default;
    bool Cancel;
    TModalResult Result;
};

// The Close kind has no modal result, since Click closes the form for it directly. A custom button
// gets the empty set, which SetKind does not apply.
TKindInfo KindInfo(TBitBtnKind kind) {
    switch (kind) {
    case bkOK:
        return {"OK", true, false, mrOk};
    case bkCancel:
        return {"Abbrechen", false, true, mrCancel};
    case bkClose:
        return {"&Schließen", false, false, mrNone};
    case bkCustom:
        break;
    }
    return {"", false, false, mrNone};
}

// Climbs to the topmost parent; the result is nullptr when that is not a form, as for a button
// without a parent, so callers have to test it.
TForm* ParentFormOf(TControl* control) {
    TControl* top = control;
    while (top->Parent())
        top = top->Parent();
    return dynamic_cast<TForm*>(top);
}

void Fill(HDC dc, const TRect& r, TColor color) {
    HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(color)));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// One axis of the layout: the start of the picture and of the caption along it.
void PlaceAlong(int available, int glyph, int text, int margin, int spacing, int& glyphAt,
                int& textAt) {
    // The missing part has length 0, so with the spacing cleared as well, both starts fall on the
    // margin and the part that is there is centred by itself.
    if (glyph == 0 || text == 0) {
        // One of the two alone: centred, unless a margin places it.
        spacing = 0;
        if (margin == -1)
            margin = (available - glyph - text) / 2;
    } else if (margin == -1) {
        // Both free: the room left is split into three equal gaps. With 67 available, a picture of
        // 16 and a caption of 21, the gap is 30 / 3 = 10, the picture starts at 10 and the caption
        // at 36.
        if (spacing == -1) {
            int gap = (available - glyph - text) / 3;
            margin = gap;
            spacing = gap;
        } else {
            // A fixed spacing makes one block of the two, which is centred: with the same sizes
            // and a spacing of 4, the margin is (67 - 41) / 2 = 13 and the caption starts at 33.
            margin = (available - (glyph + spacing + text)) / 2;
        }
    } else if (spacing == -1) {
        // Margin fixed, spacing free: the caption is centred in the room behind the picture. A
        // margin of 5 with those sizes gives a spacing of 25 / 2 = 12.
        spacing = (available - margin - glyph - text) / 2;
    }
    glyphAt = margin;
    textAt = margin + glyph + spacing;
}

} // namespace

// Solves the layout along one axis, across for left and right, down for top and bottom, and
// centres both parts on the other. Parts larger than the client get negative offsets and stick out
// on both sides; nothing is clipped here.
TButtonPlacement CalcButtonLayout(const TRect& client, TPoint glyphSize, TPoint textSize,
                                  TButtonLayout layout, int margin, int spacing) {
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    bool across = layout == blGlyphLeft || layout == blGlyphRight;
    int along = across ? width : height;
    int glyphLength = across ? glyphSize.x : glyphSize.y;
    int textLength = across ? textSize.x : textSize.y;
    int glyphAt = 0;
    int textAt = 0;
    PlaceAlong(along, glyphLength, textLength, margin, spacing, glyphAt, textAt);
    // From the far edge, the picture leads from there.
    if (layout == blGlyphRight || layout == blGlyphBottom) {
        // Mirrors both starts. With 67 along, a picture of 16 at 13 moves to 38 and a caption of
        // 21 at 33 moves to 13, so the gap of 4 between them stays.
        glyphAt = along - glyphAt - glyphLength;
        textAt = along - textAt - textLength;
    }
    TButtonPlacement p;
    if (across) {
        int glyphTop = (height - glyphSize.y) / 2;
        int textTop = (height - textSize.y) / 2;
        p.Glyph = Bounds(client.left + glyphAt, client.top + glyphTop, glyphSize.x, glyphSize.y);
        p.Caption = Bounds(client.left + textAt, client.top + textTop, textSize.x, textSize.y);
    } else {
        int glyphLeft = (width - glyphSize.x) / 2;
        int textLeft = (width - textSize.x) / 2;
        p.Glyph = Bounds(client.left + glyphLeft, client.top + glyphAt, glyphSize.x, glyphSize.y);
        p.Caption = Bounds(client.left + textLeft, client.top + textAt, textSize.x, textSize.y);
    }
    // DrawGlyph returns at once for an empty rectangle, so a button without a picture draws none.
    if (glyphSize.x == 0 || glyphSize.y == 0)
        p.Glyph = Rect(0, 0, 0, 0);
    return p;
}

TBitBtn::TBitBtn(TComponent* owner) : TCustomControl(owner), FGlyph(std::make_unique<TBitmap>()) {
    FColor = clBtnFace;
    // Assigning the field does not reach the erase brush, so the brush is given the colour here.
    FBrush->SetColor(FColor);
    FTabStop = true;
    // Clicks are decided here: a release counts only after a press on the button.
    FControlStyle.Exclude(csClickEvents);
    FControlStyle.Exclude(csDoubleClicks);
    // Paint fills the whole client area itself.
    FControlStyle.Include(csOpaque);
    SetBounds(0, 0, 75, 25);
    FGlyph->OnChange = TNotifyEvent::Bind(this, &TBitBtn::GlyphChanged);
}

TBitBtn::~TBitBtn() = default;

// A preset kind overwrites caption, Default, Cancel and modal result, so changes to these must
// come after it. Going back to bkCustom leaves them as they are, and setting the same kind again
// does not restore its presets.
void TBitBtn::SetKind(TBitBtnKind kind) {
    if (kind == FKind)
        return;
    FKind = kind;
    if (kind != bkCustom) {
        TKindInfo info = KindInfo(kind);
        SetCaption(info.Caption);
        SetDefault(info.Default);
        FCancel = info.Cancel;
        FModalResult = info.Result;
    }
    Invalidate();
}

// The button keeps its own bitmap object, and with it the OnChange binding; nullptr shrinks that
// bitmap to no size instead of dropping it.
void TBitBtn::SetGlyph(TBitmap* glyph) {
    if (glyph)
        FGlyph->Assign(glyph);
    else
        FGlyph->SetSize(0, 0);
    Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout layout) {
    if (layout == FLayout)
        return;
    FLayout = layout;
    Invalidate();
}

// -1 stands for a margin worked out by PlaceAlong. Lower values are ignored and the old margin
// stays; SetSpacing follows the same rule.
void TBitBtn::SetMargin(int margin) {
    if (margin == FMargin || margin < -1)
        return;
    FMargin = margin;
    Invalidate();
}

void TBitBtn::SetSpacing(int spacing) {
    if (spacing == FSpacing || spacing < -1)
        return;
    FSpacing = spacing;
    Invalidate();
}

void TBitBtn::SetDefault(bool isDefault) {
    if (isDefault == FDefault)
        return;
    FDefault = isDefault;
    Invalidate();
}

void TBitBtn::GlyphChanged(TObject*) {
    Invalidate();
}

// A bitmap of the button's own goes before the kind's picture. Without one, bkClose and bkCustom
// have size zero and are laid out as caption alone.
TPoint TBitBtn::GlyphSize() const {
    if (!FGlyph->Empty())
        return Point(FGlyph->Width(), FGlyph->Height());
    if (FKind == bkOK || FKind == bkCancel)
        return Point(KindGlyphSize, KindGlyphSize);
    return Point(0, 0);
}

TButtonPlacement TBitBtn::Placement() {
    TRect content = ClientRect();
    InflateRect(&content, -ContentInset, -ContentInset);
    // Stays zero without a caption or a device context, and the picture is then placed as if
    // alone.
    TPoint textSize = Point(0, 0);
    if (!Caption().empty()) {
        TCanvas* canvas = Canvas();
        canvas->SetFont(Font());
        if (HDC dc = canvas->Handle()) {
            TRect r = Rect(0, 0, 0, 0);
            // DT_CALCRECT measures without drawing: r grows from nothing to the size of the text.
            // The font has to be set on the canvas before, or the size would be that of another
            // font.
            DrawText(dc, Caption().c_str(), int(Caption().size()), &r, DT_CALCRECT | DT_SINGLELINE);
            textSize = Point(r.right - r.left, r.bottom - r.top);
        }
    }
    return CalcButtonLayout(content, GlyphSize(), textSize, FLayout, FMargin, FSpacing);
}

void TBitBtn::DrawGlyph(TCanvas* canvas, const TRect& r) {
    HDC dc = canvas->Handle();
    if (!dc || IsRectEmpty(&r))
        return;
    if (!FGlyph->Empty()) {
        // The bottom-left pixel's colour shows the button through.
        HDC src = FGlyph->Canvas()->Handle();
        if (!src)
            return;
        COLORREF transparent = GetPixel(src, 0, FGlyph->Height() - 1);
        for (int y = 0; y < FGlyph->Height(); ++y)
            for (int x = 0; x < FGlyph->Width(); ++x) {
                COLORREF c = GetPixel(src, x, y);
                // GetPixel gives CLR_INVALID for a point it cannot read. On a disabled button the
                // remaining pixels take the shadow colour, which leaves a flat silhouette of the
                // picture.
                if (c != transparent && c != CLR_INVALID)
                    SetPixel(dc, r.left + x, r.top + y,
                             Enabled() ? c : COLORREF(ColorToRGB(clBtnShadow)));
            }
        return;
    }
    // The kinds' pictures, three pixels thick: a tick for OK, a cross for Cancel.
    COLORREF ink = COLORREF(ColorToRGB(Enabled() ? (FKind == bkOK ? clGreen : clRed) : clGrayText));
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ old = SelectObject(dc, pen);
    // Draws the stroke three times, one pixel lower each time. LineTo leaves out its end point, so
    // the second stroke of the tick starts where the first one stops.
    auto line = [&](int x0, int y0, int x1, int y1) {
        for (int d = 0; d < 3; ++d) {
            MoveToEx(dc, r.left + x0, r.top + y0 + d, nullptr);
            LineTo(dc, r.left + x1, r.top + y1 + d);
        }
    };
    if (FKind == bkOK) {
        line(2, 7, 6, 11);
        line(6, 11, 14, 3);
    } else {
        // The end points look uneven because they are not drawn: both strokes cover columns 3 to
        // 12 and, before thickening, rows 2 to 11.
        line(3, 2, 13, 12);
        line(12, 2, 2, 12);
    }
    // The pen has to be out of the context before it is deleted, as GDI does not delete a selected
    // pen.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Paints from the outside in: ground, frame, bevel, picture and caption, focus rectangle. The
// rectangle r shrinks with each frame, so the bevel moves inward when the second frame is there.
// The content keeps its place either way, as Placement measures from the client area with the
// fixed ContentInset.
void TBitBtn::Paint() {
    TCanvas* canvas = Canvas();
    HDC dc = canvas->Handle();
    if (!dc)
        return;
    TRect r = ClientRect();
    Fill(dc, r, Color());

    // The frame: black, and once more inside on the button that Enter would press.
    HBRUSH black = CreateSolidBrush(COLORREF(ColorToRGB(clWindowFrame)));
    FrameRect(dc, &r, black);
    InflateRect(&r, -1, -1);
    if (FDefault || Focused()) {
        FrameRect(dc, &r, black);
        InflateRect(&r, -1, -1);
    }
    DeleteObject(black);

    // Pressed, the button has a single shadow line at the top and left in place of the raised
    // bevel.
    if (FDown) {
        Fill(dc, Rect(r.left, r.top, r.right, r.top + 1), clBtnShadow);
        Fill(dc, Rect(r.left, r.top, r.left + 1, r.bottom), clBtnShadow);
    } else {
        // Two rings, the outer first. The light edges stop one pixel shorter on the inner ring and
        // the shadow edges start one pixel later, so light and shadow meet on a diagonal at the
        // top right and bottom left.
        for (int i = 0; i < 2; ++i) {
            Fill(dc, Rect(r.left, r.top + i, r.right - 1 - i, r.top + i + 1), clBtnHighlight);
            Fill(dc, Rect(r.left + i, r.top, r.left + i + 1, r.bottom - 1 - i), clBtnHighlight);
            Fill(dc, Rect(r.left + i, r.bottom - 1 - i, r.right, r.bottom - i), clBtnShadow);
            Fill(dc, Rect(r.right - 1 - i, r.top + i, r.right - i, r.bottom), clBtnShadow);
        }
    }

    TButtonPlacement p = Placement();
    // Picture and caption move together one pixel right and down while the button is pressed.
    int shift = FDown ? 1 : 0;
    OffsetRect(&p.Glyph, shift, shift);
    OffsetRect(&p.Caption, shift, shift);
    DrawGlyph(canvas, p.Glyph);
    if (!Caption().empty()) {
        // Font first, then the handle, as in Placement, so that the caption is drawn in the font
        // it was measured with.
        canvas->SetFont(Font());
        dc = canvas->Handle();
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, COLORREF(ColorToRGB(Enabled() ? Font()->Color() : clGrayText)));
        TRect t = p.Caption;
        DrawText(dc, Caption().c_str(), int(Caption().size()), &t, DT_SINGLELINE | DT_NOCLIP);
    }
    if (Focused()) {
        TRect f = p.Caption;
        InflateRect(&f, 2, 1);
        TRect inner = ClientRect();
        // One pixel outside the content, so 3 from the edge: on a 75 by 25 button the focus
        // rectangle is kept within 3 to 72 and 3 to 22, however long the caption is.
        InflateRect(&inner, -ContentInset + 1, -ContentInset + 1);
        IntersectRect(&f, &f, &inner);
        // DrawFocusRect inverts what lies below it, so a second call on the same spot would erase
        // it; the ground filled above gives it a fresh start in each paint.
        DrawFocusRect(dc, &f);
    }
}

void TBitBtn::SetDown(bool down) {
    if (down == FDown)
        return;
    FDown = down;
    Invalidate();
}

// Takes the focus if it can, then begins a press that lasts until MouseUp, wherever the pointer
// goes meanwhile.
void TBitBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && Enabled()) {
        if (HandleAllocated() && CanFocus() && !Focused())
            SetFocus();
        FMouseHeld = true;
        SetDown(true);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TBitBtn::MouseMove(TShiftState shift, int x, int y) {
    // While the mouse button is held, the pressed look follows the pointer out of the button and
    // back in. PtInRect leaves out the right and bottom edges: at a width of 75, x = 74 is inside
    // and 75 is not.
    if (FMouseHeld) {
        TRect inside = ClientRect();
        SetDown(PtInRect(&inside, Point(x, y)) != FALSE);
    }
    TCustomControl::MouseMove(shift, x, y);
}

// A click needs the press to have begun here and the release to lie inside. The handler runs last,
// when the held state is cleared and the base has seen the release, as it may well close the form.
void TBitBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    bool click = false;
    if (button == mbLeft && FMouseHeld) {
        FMouseHeld = false;
        TRect inside = ClientRect();
        click = PtInRect(&inside, Point(x, y)) != FALSE;
        SetDown(false);
    }
    TCustomControl::MouseUp(button, shift, x, y);
    if (click)
        Click();
}

// The base goes first, so that an OnKeyDown handler can set the key to 0 and keep the button from
// going down. Repeats of a held space bar change nothing, and a press by mouse shuts the space bar
// out.
void TBitBtn::KeyDown(WORD& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    if (key == VK_SPACE && !FMouseHeld) {
        FSpaceHeld = true;
        SetDown(true);
    }
}

void TBitBtn::KeyUp(WORD& key, TShiftState shift) {
    TCustomControl::KeyUp(key, shift);
    // A space bar that went down in another control, or before the focus was lost, does not click.
    // The state is cleared before Click, so the handler finds the button up.
    if (key == VK_SPACE && FSpaceHeld) {
        FSpaceHeld = false;
        SetDown(false);
        Click();
    }
}

void TBitBtn::DoEnter() {
    // The inner frame and the focus rectangle depend on Focused, so a change of focus needs a new
    // paint, here and in DoExit.
    Invalidate();
    TCustomControl::DoEnter();
}

void TBitBtn::DoExit() {
    // A press that loses the focus is no press.
    FSpaceHeld = false;
    // A press by mouse outlives the loss of focus; MouseMove and MouseUp still decide about it.
    if (!FMouseHeld)
        SetDown(false);
    Invalidate();
    TCustomControl::DoExit();
}

void TBitBtn::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.Style |= WS_TABSTOP;
}

// Form and kind are read before the handler runs, so a handler that changes Kind does not change
// whether this click closes the form. A Close button passes no modal result on, even when one has
// been set.
void TBitBtn::Click() {
    TForm* form = ParentFormOf(this);
    TBitBtnKind kind = FKind;
    // The form's modal result is set before the handler runs, so a handler that closes the
    // window replaces it; the modal loop ends only after the handler has returned, as it looks at
    // the result between messages.
    if (form && kind != bkClose && FModalResult != mrNone)
        form->SetModalResult(FModalResult);
    TCustomControl::Click();
    if (form && kind == bkClose)
        form->Close();
}

bool TBitBtn::DialogKey(WORD key, TShiftState shift) {
    if (Visible() && Enabled()) {
        if (key == VK_RETURN) {
            // The focused button takes Enter; else the default one, unless another button has
            // the focus.
            bool take = Focused();
            // Needed because the keys are offered in z-order: a default button lying before the
            // focused one would otherwise take its Enter.
            if (!take && FDefault) {
                take = true;
                TForm* form = ParentFormOf(this);
                HWND focus = GetFocus();
                // Climbs from the focused window to see whether it lies in this form. If it does,
                // the default button yields to another TBitBtn but not to other controls, such as
                // a text field. A focus outside the form does not hold it back.
                if (form && form->HandleAllocated() && focus && focus != FHandle)
                    for (HWND w = focus; w; w = GetParent(w))
                        if (w == form->Handle()) {
                            take = !dynamic_cast<TBitBtn*>(TWinControl::FromHandle(focus));
                            break;
                        }
            }
            if (take) {
                Click();
                return true;
            }
        } else if (key == VK_ESCAPE && FCancel) {
            Click();
            return true;
        }
    }
    return TCustomControl::DialogKey(key, shift);
}

// CharMessage has already lowered the key. The button clicks without taking the focus.
bool TBitBtn::DialogChar(char32_t key) {
    if (!Visible() || !Enabled() || win::AccessKeyOf(Caption()) != key)
        return false;
    Click();
    return true;
}

namespace {

// For a preset kind, a value equal to the preset need not be stored, since reading Kind sets it
// again: a Cancel button's caption "Abbrechen" gives false, any other caption true. A custom
// button has no presets to fall back on, so the answer is true.
bool StoredAgainstKind(const TBitBtn& b, bool differs) {
    return b.Kind() == bkCustom || differs;
}

// The variable exists for its initialiser, which registers the class as the program starts.
[[maybe_unused]] const bool BitBtnRegistered =
    TClassInfo::Register<TBitBtn, TCustomControl>("TBitBtn")
        // First, so that a caption or setting read after it overrides what the kind set.
        .Enumeration("Kind", {"bkCustom", "bkOK", "bkCancel", "bkClose"}, &TBitBtn::Kind,
                     &TBitBtn::SetKind)
        .Default(bkCustom)
        .Boolean("Cancel", &TBitBtn::Cancel, &TBitBtn::SetCancel)
        .Default(false)
        .StoredWhen([](TBitBtn& b) {
            return StoredAgainstKind(b, b.Cancel() != KindInfo(b.Kind()).Cancel);
        })
        .Publish("Caption")
        .StoredWhen([](TBitBtn& b) {
            return StoredAgainstKind(b, b.Caption() != KindInfo(b.Kind()).Caption);
        })
        .Boolean("Default", &TBitBtn::Default, &TBitBtn::SetDefault)
        .Default(false)
        .StoredWhen([](TBitBtn& b) {
            // An OK button with Default switched off differs from its kind's true, so the test
            // asks for it to be stored; without that, reading Kind would switch it on again.
            return StoredAgainstKind(b, b.Default() != KindInfo(b.Kind()).Default);
        })
        .Publish("Enabled")
        .Publish("Font")
        .Enumeration("Layout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"},
                     &TBitBtn::Layout, &TBitBtn::SetLayout)
        .Default(blGlyphLeft)
        .Integer("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin)
        .Default(-1)
        .Integer("ModalResult", &TBitBtn::ModalResult, &TBitBtn::SetModalResult)
        .Default(mrNone)
        .StoredWhen([](TBitBtn& b) {
            return StoredAgainstKind(b, b.ModalResult() != KindInfo(b.Kind()).Result);
        })
        .Names({{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}})
        .Publish("ParentFont")
        .Publish("ParentShowHint")
        .Publish("PopupMenu")
        .Publish("ShowHint")
        .Integer("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing)
        .Default(4)
        .Publish("TabOrder")
        .Publish("TabStop")
        .Default(true)
        .Publish("Visible")
        .Publish("OnClick")
        .Publish("OnEnter")
        .Publish("OnExit")
        .Publish("OnKeyDown")
        .Publish("OnKeyPress")
        .Publish("OnKeyUp")
        .Publish("OnMouseDown")
        .Publish("OnMouseMove")
        .Publish("OnMouseUp");

} // namespace
