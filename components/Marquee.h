#pragma once
// A panel that scrolls a list of text lines once, vertically, through its face, and then reports
// the end of the run through OnDone. The whole text is rendered once into an off-screen bitmap;
// a timer moves the view through it by 2 pixels every 150 ms.
#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/StringList.h"
#include "platform/vcl/controls/Panel.h"
#include "platform/vcl/controls/Timer.h"
#include "platform/vcl/graphics/Bitmap.h"

#include <cstdint>

enum TJustification : std::uint8_t { tjCenter, tjLeft, tjRight };

VANTREL_DECLARE_EXCEPTION(EMarqueeError, Exception);

// Left, Top, Right, Bottom in 16 bits, Right and Bottom exclusive.
struct TSmallRect {
    std::int16_t Left = 0;
    std::int16_t Top = 0;
    std::int16_t Right = 0;
    std::int16_t Bottom = 0;
};

class TMarquee : public TCustomPanel {
public:
    explicit TMarquee(TComponent* owner);
    ~TMarquee() override;

    // Starts a run when there is at least one line and no run is in progress. When the run
    // cannot start (a line that cannot be drawn, a picture too tall, no timer) it ends again,
    // firing OnDone, and the error passes on.
    void Activate();
    // Ends a run in progress and fires OnDone; does nothing on an idle panel.
    virtual void Deactivate();

    bool Active() const { return FActive; }
    bool ScrollDown() const { return FScrollDown; }
    void SetScrollDown(bool down) { FScrollDown = down; }
    TJustification Justify() const { return FJustify; }
    void SetJustify(TJustification justify) { FJustify = justify; }
    TStringList* Items() const { return FItems; }
    // Copies the lines of another list; the panel keeps its own list.
    void SetItems(TStringList* items);
    TNotifyEvent OnDone;

    // The run's geometry, fixed at activation.
    TSmallRect InnerRect() const { return FInnerRect; }
    TSmallRect BitmapRect() const { return FBitmapRect; }
    int LineHeight() const { return FLineHeight; }
    int ScrollPos() const { return FScrollPos; }
    // The rendered text while a run is in progress, else nullptr.
    TBitmap* TextBitmap() const { return FTextBitmap; }

protected:
    void Paint() override;
    // Measures the line height, sets the rectangles and the start position, sizes the bitmap and
    // renders all lines into it.
    virtual void RenderBitmap();

private:
    void DrawLine(const TSmallRect& r, int index);
    void TimerTick(TObject* sender);
    void ScrollStep();

    TBitmap* FTextBitmap = nullptr;
    TSmallRect FInnerRect;
    TStringList* FItems = nullptr;
    TJustification FJustify = tjCenter;
    bool FScrollDown = false;
    std::int16_t FLineHeight = 0;
    std::int16_t FScrollPos = 0;
    TSmallRect FBitmapRect;
    TTimer* FTimer = nullptr;
    bool FActive = false;
};
