/*
 * Draws a label's caption over a shadow, which is the same text drawn again at shifted positions.
 * The shadow's settings live in an object the label creates and frees. A setter that really
 * changes a value raises the change event, which the label has bound to StyleChanged, and so leads
 * to a repaint. Paint prepares the background, and DoDrawText then draws the shadow first and the
 * caption last, on top.
 */
#include "components/Dslabel.h"

#include "platform/raster/Utf8.h"
#include "platform/vcl/classes/TypeInfo.h"

namespace {

struct Step {
    int X;
    int Y;
};
// The displacement of one shadow step in each direction; y grows downwards.
constexpr Step Steps[] = {{0, 0}, {0, -1}, {1, -1}, {1, 0},  {1, 1},
                          {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// Runs during static initialisation. The direction names stand in the same order as the entries of
// Steps.
const bool Registered = [] {
    TClassInfo::Register<TShadow, TPersistent>("TShadow")
        .Enumeration("Direction",
                     {"tdNone", "tdUp", "tdUpRight", "tdRight", "tdDownRight", "tdDown",
                      "tdDownLeft", "tdLeft", "tdUpLeft"},
                     &TShadow::Direction, &TShadow::SetDirection)
        .Default(tdDown)
        .Integer("Offset", &TShadow::Offset, &TShadow::SetOffset)
        .NoDefault()
        .Enumeration("Style", {"tsSolid", "tsPlain"}, &TShadow::Style, &TShadow::SetStyle)
        .NoDefault()
        .Color("EnabledColor", &TShadow::EnabledColor, &TShadow::SetEnabledColor)
        .NoDefault()
        .Color("DisabledColor", &TShadow::DisabledColor, &TShadow::SetDisabledColor)
        .NoDefault()
        .Event(
            "OnChange", [](TShadow& s) { return s.OnChange(); },
            [](TShadow& s, TNotifyEvent e) { s.SetOnChange(e); });
    TClassInfo::Register<TDSLabel, TLabel>("TDSLabel").Object("Shadow", &TDSLabel::Shadow);
    return true;
}();

// The caption as the platform's 256-character buffer holds it: at most 255 characters.
std::string Buffered(const std::string& caption) {
    return std::string(raster::Utf8Prefix(caption, 255));
}

} // namespace

void TShadow::SetDirection(TShadowDir direction) {
    if (direction == FDirection)
        return;
    FDirection = direction;
    Changed();
}

void TShadow::SetOffset(std::int16_t offset) {
    if (offset == FOffset)
        return;
    FOffset = offset;
    Changed();
}

void TShadow::SetStyle(TShadowStyle style) {
    if (style == FStyle)
        return;
    FStyle = style;
    Changed();
}

void TShadow::SetEnabledColor(TColor color) {
    if (color == FEnabledColor)
        return;
    FEnabledColor = color;
    Changed();
}

void TShadow::SetDisabledColor(TColor color) {
    if (color == FDisabledColor)
        return;
    FDisabledColor = color;
    Changed();
}

void TShadow::Changed() {
    if (FOnChange.Assigned())
        FOnChange(this);
}

// Goes through the setters, so each value that differs raises the change event. The handler is not
// copied, and this shadow goes on reporting to its own label.
void TShadow::CopyFrom(TShadow* other) {
    SetDirection(other->Direction());
    SetOffset(other->Offset());
    SetStyle(other->Style());
    SetEnabledColor(other->EnabledColor());
    SetDisabledColor(other->DisabledColor());
}

TDSLabel::TDSLabel(TComponent* owner) : TLabel(owner) {
    FShadow = new TShadow();
    FShadow->SetOnChange(TNotifyEvent::Bind(this, &TDSLabel::StyleChanged));
    FShadow->SetDirection(tdDown);
    // Written straight to the fields, past the setters, so these defaults raise no change event.
    FShadow->FOffset = 3;
    FShadow->FStyle = tsSolid;
    FShadow->FEnabledColor = clBtnShadow;
    FShadow->FDisabledColor = clBtnShadow;
}

TDSLabel::~TDSLabel() {
    FreeAndNil(FShadow);
}

void TDSLabel::StyleChanged(TObject*) {
    Invalidate();
}

void TDSLabel::SetShadow(TShadow* shadow) {
    // Nothing to take from no object: the label keeps its shadow.
    if (!shadow)
        return;
    // Only the values are taken; the label keeps its own shadow object and does not hold on to the
    // one passed in.
    FShadow->CopyFrom(shadow);
    Invalidate();
}

void TDSLabel::Paint() {
    TRect r = Rect(0, 0, Width(), Height());
    if (!Transparent()) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->FillRect(r);
    }
    // With a solid brush the caption's text background would be filled and cover the shadow drawn
    // before it.
    Canvas()->Brush()->SetStyle(bsClear);
    DoDrawText(r, WORD(DT_EXPANDTABS | DT_WORDBREAK | AlignmentFlag(Alignment())));
}

void TDSLabel::DoDrawText(TRect& rect, WORD flags) {
    std::string buffered = Buffered(Caption());
    // Applies only when measuring. A lone "&" counts as empty while accelerators are shown, since
    // it is then a prefix with no letter to draw.
    bool blank =
        (flags & DT_CALCRECT) && (buffered.empty() || (ShowAccelChar() && buffered == "&"));
    // Measuring nothing would give no height, so an empty caption measures as one blank.
    const std::string& text = blank ? std::string(" ") : buffered;
    // Without this flag DrawText takes "&" as the mark of an underlined letter instead of drawing
    // it.
    if (!ShowAccelChar())
        flags |= DT_NOPREFIX;
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    // The shadow works on a copy, so the caption keeps its place, and a measurement returned in
    // rect is that of the caption alone.
    TRect shadowRect = rect;
    canvas->Font()->SetColor(Enabled() ? FShadow->EnabledColor() : FShadow->DisabledColor());
    if (FShadow->Offset() >= 1) {
        // A direction beyond the table is treated as tdNone, which keeps the index within Steps.
        Step step = Steps[FShadow->Direction() <= tdUpLeft ? FShadow->Direction() : tdNone];
        // Works from the farthest copy inwards. With offset 3 and tdDown, tsSolid draws at 3, 2
        // and 1 pixels below the caption, while tsPlain stops after the one at 3.
        for (int i = FShadow->Offset(); i >= 1; --i) {
            OffsetRect(&shadowRect, step.X * i, step.Y * i);
            DrawText(canvas->Handle(), text.c_str(), int(text.size()), &shadowRect, flags);
            if (FShadow->Style() == tsPlain)
                break;
            // Each shift is counted from the caption's own place, not from the previous copy.
            shadowRect = rect;
        }
    }
    canvas->Font()->SetColor(Font()->Color());
    if (!Enabled())
        canvas->Font()->SetColor(clGrayText);
    DrawText(canvas->Handle(), text.c_str(), int(text.size()), &rect, flags);
}
