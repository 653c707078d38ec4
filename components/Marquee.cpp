#include "components/Marquee.h"

#include "platform/vcl/classes/TypeInfo.h"

#include <cstring>

namespace {

// The DrawText alignment of each justification.
constexpr UINT JustifyFlags[] = {DT_CENTER, DT_LEFT, DT_RIGHT};

// The platform's geometry is 16-bit; larger figures cannot be laid out.
std::int16_t Small(int value) {
    if (value < -32768 || value > 32767)
        throw EInvalidGraphic("Bitmap ist zu groß");
    return std::int16_t(value);
}

RECT ToRect(const TSmallRect& r) {
    return Rect(r.Left, r.Top, r.Right, r.Bottom);
}

const bool Registered = [] {
    TClassInfo::Register<TMarquee, TCustomPanel>("TMarquee")
        .Boolean("ScrollDown", &TMarquee::ScrollDown, &TMarquee::SetScrollDown)
        .NoDefault()
        .Enumeration("Justify", {"tjCenter", "tjLeft", "tjRight"}, &TMarquee::Justify,
                     &TMarquee::SetJustify)
        .Default(tjCenter)
        .StringList("Items", &TMarquee::Items)
        .Event("OnDone", &TMarquee::OnDone, &TMarquee::OnDone)
        .Publish("Align")
        .Publish("Alignment")
        .Publish("BevelInner")
        .Publish("BevelOuter")
        .Publish("BevelWidth")
        .Publish("BorderWidth")
        .Publish("BorderStyle")
        .Publish("Color")
        .Default(clBtnFace)
        .StoredWhen([](TMarquee& m) { return !m.ParentColor(); })
        .Publish("Ctl3D")
        .Publish("Font")
        .Publish("Locked")
        .Publish("ParentColor")
        .Publish("ParentCtl3D")
        .Publish("ParentFont")
        .Publish("Visible")
        .Publish("OnClick")
        .Publish("OnDblClick")
        .Publish("OnMouseDown")
        .Publish("OnMouseMove")
        .Publish("OnMouseUp")
        .Publish("OnResize");
    return true;
}();

} // namespace

TMarquee::TMarquee(TComponent* owner) : TCustomPanel(owner) {
    FItems = new TStringList();
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(150);
    FTimer->SetOnTimer(TNotifyEvent::Bind(this, &TMarquee::TimerTick));
    SetWidth(100);
    SetHeight(75);
    FActive = false;
    FScrollDown = false;
    FJustify = tjCenter;
    SetBevelWidth(3);
}

TMarquee::~TMarquee() {
    // A run in progress ends, and says so, before the timer and the lines go.
    Deactivate();
    FreeAndNil(FTimer);
    FreeAndNil(FItems);
}

void TMarquee::SetItems(TStringList* items) {
    if (items != FItems)
        FItems->Assign(items);
}

void TMarquee::Activate() {
    if (FItems->Count() < 1 || FActive)
        return;
    FActive = true;
    try {
        FTextBitmap = new TBitmap();
        RenderBitmap();
        FTimer->SetEnabled(true);
    } catch (...) {
        // A run that cannot start ends at once: its user hears of the end as of any other (and
        // hides the panel), and the next Activate can start afresh.
        Deactivate();
        throw;
    }
}

void TMarquee::RenderBitmap() {
    // Measured on the panel's own canvas, which holds the font of its last idle paint.
    TEXTMETRIC tm;
    GetTextMetrics(Canvas()->Handle(), &tm);
    FLineHeight = Small(tm.tmHeight + tm.tmInternalLeading);

    int count = FItems->Count();
    FBitmapRect = {0, 0, Small(Width()), Small(count * FLineHeight + 2 * Height())};
    int bevel = BevelWidth();
    FInnerRect = {Small(bevel), Small(bevel), Small(Width() - 2 * bevel),
                  Small(Height() - 2 * bevel)};
    TSmallRect line;
    line.Left = FInnerRect.Left;
    line.Right = FInnerRect.Right;
    line.Bottom = FBitmapRect.Bottom;
    FScrollPos = FScrollDown ? Small(FBitmapRect.Bottom - Height()) : 0;

    FTextBitmap->SetWidth(Width());
    FTextBitmap->SetHeight(FBitmapRect.Bottom);

    TCanvas* canvas = FTextBitmap->Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ToRect(FBitmapRect));
    canvas->Brush()->SetStyle(bsClear);

    int y = Height();
    int i = 0;
    do {
        line.Top = Small(y);
        DrawLine(line, i);
        y += FLineHeight;
        ++i;
    } while (i < count);
}

void TMarquee::DrawLine(const TSmallRect& r, int index) {
    // A line is drawn up to a zero character it may hold.
    const std::string& text = FItems->Strings(index);
    int length = int(std::strlen(text.c_str()));
    RECT rect = ToRect(r);
    int drawn = DrawText(FTextBitmap->Canvas()->Handle(), text.c_str(), length, &rect,
                         JustifyFlags[FJustify] | DT_SINGLELINE);
    if (drawn <= 0)
        throw EMarqueeError("Failed to render text");
}

void TMarquee::TimerTick(TObject*) {
    ScrollStep();
    RECT inner = ToRect(FInnerRect);
    ::InvalidateRect(Handle(), &inner, FALSE);
}

void TMarquee::ScrollStep() {
    if (!FScrollDown) {
        int end = FItems->Count() * FLineHeight + ClientRect().bottom - 2;
        if (end < FScrollPos)
            Deactivate();
        else
            FScrollPos = std::int16_t(FScrollPos + 2);
    } else {
        if (FScrollPos < 2)
            Deactivate();
        else
            FScrollPos = std::int16_t(FScrollPos - 2);
    }
}

void TMarquee::Paint() {
    if (!FActive) {
        TCustomPanel::Paint();
        return;
    }
    // A bitmap that could not be made or sized is never drawn from.
    if (!FTextBitmap || FTextBitmap->Empty())
        return;
    BitBlt(Canvas()->Handle(), 0, 0, FInnerRect.Right, FInnerRect.Bottom,
           FTextBitmap->Canvas()->Handle(), 0, FScrollPos, SRCCOPY);
}

void TMarquee::Deactivate() {
    if (!FActive)
        return;
    FTimer->SetEnabled(false);
    if (OnDone.Assigned())
        OnDone(this);
    FActive = false;
    FreeAndNil(FTextBitmap);
    Invalidate();
}
