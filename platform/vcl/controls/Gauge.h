#pragma once
// A bar gauge: a face in BackColor, filled from one end in ForeColor by the share of Progress
// in [MinValue, MaxValue], with the share as "NN%" on top.
#include "platform/vcl/controls/BorderStyle.h"
#include "platform/vcl/controls/GraphicControl.h"

#include <cstdint>

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar };

class TGauge : public TGraphicControl {
public:
    // 100 x 100, a horizontal bar from 0 to 100 at 0, black on white, with a border and text.
    explicit TGauge(TComponent* owner);
    ~TGauge() override;

    TGaugeKind Kind() const { return FKind; }
    void SetKind(TGaugeKind kind);
    // The range. A minimum above the maximum (or a maximum below the minimum) raises
    // EInvalidOperation, except while the gauge is being read; Progress is kept in the range.
    std::int32_t MinValue() const { return FMinValue; }
    void SetMinValue(std::int32_t value);
    std::int32_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(std::int32_t value);
    // A value outside [MinValue, MaxValue] is ignored.
    std::int32_t Progress() const { return FProgress; }
    void SetProgress(std::int32_t value);
    // Whole percent of the range that Progress has reached.
    int PercentDone() const;
    TColor ForeColor() const { return FForeColor; }
    void SetForeColor(TColor color);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor color);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool show);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);

protected:
    void Paint() override;

private:
    // The filled part of a bar of length `length`: (length + 1) x the share of the range, at
    // most the whole bar.
    int FillLength(int length) const;
    void DrawPercent(TRect r, const TRect& filled);

    TGaugeKind FKind = gkHorizontalBar;
    std::int32_t FMinValue = 0;
    std::int32_t FMaxValue = 100;
    std::int32_t FProgress = 0;
    TColor FForeColor = clBlack;
    TColor FBackColor = clWhite;
    bool FShowText = true;
    TBorderStyle FBorderStyle = bsSingle;
};
