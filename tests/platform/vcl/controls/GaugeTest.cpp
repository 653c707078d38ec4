#include "tests/support/ControlsFixture.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/controls/Gauge.h"
#include "platform/vcl/controls/Panel.h"

#include <vector>

namespace {

// The main window's gauge: 71 x 19 without border or text, in a 73 x 21 panel at (20, 10).
class GaugeTest : public ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(20, 10, 73, 21);
        Gauge = new TGauge(Form);
        Gauge->SetParent(Panel);
        Gauge->SetBounds(1, 1, 71, 19);
        Gauge->SetBorderStyle(bsNone);
        Gauge->SetShowText(false);
        Gauge->SetForeColor(clGreen);
        Gauge->SetBackColor(clYellow);
        ShowForm();
    }

    // Columns of the gauge's middle row in the fore colour, counted from the left; -1 when a
    // column of the fore colour follows one of another colour.
    int FilledColumns() const {
        int y = GaugeTop + 9, filled = 0;
        for (int x = 0; x < 71; ++x) {
            TColor c = PixelAt(GaugeLeft + x, y);
            if (c == Rgb(clGreen)) {
                if (filled != x)
                    return -1;
                ++filled;
            } else if (c != Rgb(clYellow)) {
                return -2;
            }
        }
        return filled;
    }

    static constexpr int GaugeLeft = 21;
    static constexpr int GaugeTop = 11;
    TPanel* Panel = nullptr;
    TGauge* Gauge = nullptr;
};

TEST_F(GaugeTest, FillsTheColumnsOfItsShareOfWidthPlusOne) {
    struct Case {
        int Min, Max, Progress;
        int ExpectedProgress;
        int Columns;
    };
    const Case cases[] = {
        {0, 100, 0, 0, 0},
        {0, 100, 29, 29, 20},
        {0, 100, 30, 30, 21},
        {0, 100, 99, 99, 71},
        {0, 100, 100, 100, 71}, // 72 columns, clipped to the gauge
        {0, 100, 50, 50, 36},
        {0, 100, 101, 50, 36}, // out of range: ignored
        {0, 100, -1, 50, 36},
        {50, 150, 100, 100, 36},
        {-100, 0, -50, -50, 36},
        {INT32_MIN, INT32_MAX, 0, 0, 36}, // the widest range: its products need 64 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Min << ".." << c.Max << " at " << c.Progress);
        Gauge->SetMinValue(c.Min);
        Gauge->SetMaxValue(c.Max);
        Gauge->SetProgress(c.Progress);
        win::PumpPending();
        EXPECT_EQ(Gauge->Progress(), c.ExpectedProgress);
        EXPECT_EQ(FilledColumns(), c.Columns);
        // Every row of the gauge is filled alike, and nothing spills into the panel's bevel.
        EXPECT_EQ(PixelAt(GaugeLeft, GaugeTop), Rgb(c.Columns ? clGreen : clYellow));
        EXPECT_EQ(PixelAt(GaugeLeft, GaugeTop + 18), Rgb(c.Columns ? clGreen : clYellow));
        EXPECT_EQ(PixelAt(GaugeLeft + 71, GaugeTop + 9), Rgb(clBtnShadow));
        Gauge->SetMinValue(0);
        Gauge->SetMaxValue(100);
        Gauge->SetProgress(50);
    }
}

TEST_F(GaugeTest, AChangeRepaintsOnlyTheGaugeAndNoChangeNothing) {
    struct Case {
        const char* What;
        std::function<void(TGauge*)> Change;
        bool Repaints;
    };
    const std::vector<Case> cases = {
        {"same fore colour", [](TGauge* g) { g->SetForeColor(clGreen); }, false},
        {"new fore colour", [](TGauge* g) { g->SetForeColor(clRed); }, true},
        {"same back colour", [](TGauge* g) { g->SetBackColor(clYellow); }, false},
        {"same progress", [](TGauge* g) { g->SetProgress(g->Progress()); }, false},
        {"new progress", [](TGauge* g) { g->SetProgress(g->Progress() + 7); }, true},
        {"progress out of range", [](TGauge* g) { g->SetProgress(101); }, false},
    };
    const RECT gaugeOnPanel{1, 1, 72, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        win::PumpPending();
        c.Change(Gauge);
        RECT panelUpdate{0, 0, 0, 0};
        bool panelInvalid = GetUpdateRect(Panel->Handle(), &panelUpdate, FALSE);
        EXPECT_EQ(panelInvalid, c.Repaints);
        if (c.Repaints) {
            EXPECT_EQ(panelUpdate, gaugeOnPanel);
        }
        EXPECT_EQ(FormUpdateRect(), (RECT{0, 0, 0, 0}));
    }
    win::PumpPending();
    EXPECT_EQ(PixelAt(GaugeLeft, GaugeTop + 9), Rgb(clRed));
}

TEST_F(GaugeTest, BorderAndTextAreDrawnWhenAsked) {
    Gauge->SetBorderStyle(bsSingle);
    Gauge->SetShowText(true);
    Gauge->SetProgress(0);
    Gauge->Font()->SetColor(clBlue);
    win::PumpPending();
    EXPECT_EQ(PixelAt(GaugeLeft, GaugeTop), Rgb(clWindowFrame));
    EXPECT_EQ(PixelAt(GaugeLeft + 70, GaugeTop + 18), Rgb(clWindowFrame));
    EXPECT_EQ(PixelAt(GaugeLeft + 1, GaugeTop + 1), Rgb(clYellow));
    // "0%" is two boxes of 7 x 15 centred in the 69 x 17 face: from column 1 + 27 on.
    EXPECT_EQ(PixelAt(GaugeLeft + 1 + 27, GaugeTop + 10), Rgb(clBlue));
    EXPECT_EQ(PixelAt(GaugeLeft + 1 + 26, GaugeTop + 10), Rgb(clYellow));
    // Over the bar the text is in the face's colour: "50%" starts at column 1 + 24, and the bar
    // covers 70 x 50 / 100 = 35 columns of the face.
    Gauge->SetProgress(50);
    win::PumpPending();
    EXPECT_EQ(PixelAt(GaugeLeft + 24, GaugeTop + 10), Rgb(clGreen));
    EXPECT_EQ(PixelAt(GaugeLeft + 25, GaugeTop + 10), Rgb(clYellow));
    EXPECT_EQ(PixelAt(GaugeLeft + 35, GaugeTop + 10), Rgb(clYellow)); // the bar's last column
    EXPECT_EQ(PixelAt(GaugeLeft + 36, GaugeTop + 10), Rgb(clBlue));
    EXPECT_EQ(PixelAt(GaugeLeft + 36, GaugeTop + 1), Rgb(clYellow)); // above the text
}

// A full bar fills the face inside a single border and never the border itself: the share of
// the face plus one column would reach the frame's last column or row.
TEST_F(GaugeTest, AFullBarLeavesTheSingleBorderWhole) {
    const TGaugeKind kinds[] = {gkHorizontalBar, gkVerticalBar};
    for (TGaugeKind kind : kinds) {
        SCOPED_TRACE(kind == gkHorizontalBar ? "horizontal" : "vertical");
        Gauge->SetKind(kind);
        Gauge->SetBorderStyle(bsSingle);
        Gauge->SetProgress(100);
        win::PumpPending();
        for (int x = 0; x < 71; ++x) {
            EXPECT_EQ(PixelAt(GaugeLeft + x, GaugeTop), Rgb(clWindowFrame)) << "top " << x;
            EXPECT_EQ(PixelAt(GaugeLeft + x, GaugeTop + 18), Rgb(clWindowFrame)) << "bottom " << x;
        }
        for (int y = 0; y < 19; ++y) {
            EXPECT_EQ(PixelAt(GaugeLeft, GaugeTop + y), Rgb(clWindowFrame)) << "left " << y;
            EXPECT_EQ(PixelAt(GaugeLeft + 70, GaugeTop + y), Rgb(clWindowFrame)) << "right " << y;
        }
        // The face inside is filled to its edges.
        EXPECT_EQ(PixelAt(GaugeLeft + 1, GaugeTop + 1), Rgb(clGreen));
        EXPECT_EQ(PixelAt(GaugeLeft + 69, GaugeTop + 17), Rgb(clGreen));
    }
}

TEST_F(GaugeTest, ARangeTurnedInsideOutIsRefusedOutsideReading) {
    Gauge->SetProgress(80);
    EXPECT_THROW(Gauge->SetMinValue(101), EInvalidOperation);
    EXPECT_THROW(Gauge->SetMaxValue(-1), EInvalidOperation);
    EXPECT_EQ(Gauge->MinValue(), 0);
    EXPECT_EQ(Gauge->MaxValue(), 100);
    // Narrowing the range brings the progress into it.
    Gauge->SetMaxValue(60);
    EXPECT_EQ(Gauge->Progress(), 60);
    Gauge->SetMinValue(60);
    EXPECT_EQ(Gauge->PercentDone(), 0);
    win::PumpPending();
    EXPECT_EQ(FilledColumns(), 0); // an empty range fills nothing and divides by nothing
}

} // namespace
