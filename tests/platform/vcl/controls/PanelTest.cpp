/*
 * Drives panels on the fixture's form and reads the result back from the screen pixel by pixel.
 * Most tests set properties, show the form or pump the pending messages so that the paint happens,
 * and then compare single pixels with PixelAt, whose coordinates are the panel's position plus an
 * offset inside it. Setters alone are not enough: until a pump has run, the screen still shows the
 * old look. Some tests also draw a red mark straight onto the panel's window, and whether it
 * survives tells which pixels a later paint or erase touched.
 */
#include "tests/support/ControlsFixture.h"

#include "platform/vcl/controls/Panel.h"

#include <algorithm>
#include <vector>

namespace {

// A panel whose Paint can be switched off, to see what the window system alone does to it.
class TQuietPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
    // While this is false a paint leaves the pixels as it finds them, so what is on the screen
    // afterwards comes from the window system alone.
    bool PaintFace = true;
    int Paints = 0;

protected:
    // The count goes up even when drawing is off, so a test can tell a paint that drew nothing
    // from one that never came.
    void Paint() override {
        ++Paints;
        if (PaintFace)
            TCustomPanel::Paint();
    }
};

class PanelTest : public ControlsFixture {
protected:
    // Panels lie at (10, 10) on the form.
    static constexpr int X = 10;
    static constexpr int Y = 10;
};

TEST_F(PanelTest, BevelsAreDrawnInsideTheClientArea) {
    struct Probe {
        int X, Y;
        TColor Color;
    };
    struct Case {
        const char* What;
        TBevelCut Outer, Inner;
        int BevelWidth, BorderWidth;
        // The panel's last column is 39 and its last row 29. The bottom and right edges own the
        // corners they share with the left and top ones, which is why a raised bevel has its
        // highlight end at (38, 0) and (0, 28), with shadow at (39, 0) and (0, 29).
        std::vector<Probe> Probes; // on a 40 x 30 panel
    };
    const TColor hi = clBtnHighlight, sh = clBtnShadow, face = clBtnFace;
    // In the case with a border, the outer bevel takes column 0, the border columns 1 and 2, the
    // inner bevel column 3, and the face starts at 4. Counted from the far corner, the inner bevel
    // lies at 39 - 3 = 36 and 29 - 3 = 26.
    const std::vector<Case> cases = {
        {"raised",
         bvRaised,
         bvNone,
         1,
         0,
         {{0, 0, hi},
          {38, 0, hi},
          {0, 28, hi},
          {39, 0, sh},
          {0, 29, sh},
          {39, 29, sh},
          {1, 1, face},
          {38, 28, face}}},
        {"lowered",
         bvLowered,
         bvNone,
         1,
         0,
         {{0, 0, sh},
          {38, 0, sh},
          {0, 28, sh},
          {39, 0, hi},
          {0, 29, hi},
          {39, 29, hi},
          {1, 1, face}}},
        {"lowered outside raised",
         bvLowered,
         bvRaised,
         1,
         0,
         {{0, 0, sh},
          {39, 29, hi},
          {1, 1, hi},
          {37, 1, hi},
          {38, 28, sh},
          {38, 1, sh},
          {2, 2, face}}},
        {"two pixels wide",
         bvRaised,
         bvNone,
         2,
         0,
         {{0, 0, hi}, {1, 1, hi}, {1, 27, hi}, {38, 28, sh}, {39, 29, sh}, {2, 2, face}}},
        {"border between the bevels",
         bvRaised,
         bvLowered,
         1,
         2,
         {{0, 0, hi}, {1, 1, face}, {2, 2, face}, {3, 3, sh}, {36, 26, hi}, {4, 4, face}}},
        {"no bevel", bvNone, bvNone, 1, 0, {{0, 0, face}, {39, 29, face}}},
    };
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(X, Y, 40, 30);
    ShowForm();
    // One panel goes through all the cases, so each of them sets all four properties and inherits
    // nothing from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        panel->SetBevelOuter(c.Outer);
        panel->SetBevelInner(c.Inner);
        panel->SetBevelWidth(c.BevelWidth);
        panel->SetBorderWidth(c.BorderWidth);
        win::PumpPending();
        for (const Probe& p : c.Probes)
            EXPECT_EQ(PixelAt(X + p.X, Y + p.Y), Rgb(p.Color)) << "at " << p.X << ", " << p.Y;
    }
    // The client area is the full 40 x 30 because no border style is set; bsSingle would take one
    // pixel off each side.
    EXPECT_EQ(panel->ClientRect(), (RECT{0, 0, 40, 30}));
}

TEST_F(PanelTest, DefaultsAreThoseOfTheGrey3DLook) {
    // Without an owner or a parent the panel shows just what its constructor set, and it is
    // destroyed at the end of the test.
    TPanel panel(nullptr);
    EXPECT_EQ(panel.Width(), 185);
    EXPECT_EQ(panel.Height(), 41);
    EXPECT_EQ(panel.BevelOuter(), bvRaised);
    EXPECT_EQ(panel.BevelInner(), bvNone);
    EXPECT_EQ(panel.BevelWidth(), 1);
    EXPECT_EQ(panel.BorderStyle(), bsNone);
    EXPECT_EQ(panel.Alignment(), taCenter);
    EXPECT_EQ(panel.Color(), clBtnFace);
    EXPECT_FALSE(panel.ParentColor());
    EXPECT_TRUE(panel.ControlStyle().Contains(csOpaque));
}

TEST_F(PanelTest, CaptionIsCentredBothWaysInThePanelsFont) {
    struct Case {
        TAlignment Alignment;
        int FirstColumn; // of "AB" (two 7-pixel cells, 6-pixel boxes) on a 40 x 30 panel
    };
    // Inside the one-pixel bevel 38 columns are left, and the text takes 2 * 7 = 14. Centred it
    // starts at 1 + (38 - 14) / 2 = 13, on the right at 39 - 14 = 25, on the left at 1.
    const Case cases[] = {{taCenter, 13}, {taLeftJustify, 1}, {taRightJustify, 25}};
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(X, Y, 40, 30);
    panel->SetCaption("AB");
    panel->Font()->SetColor(clRed);
    ShowForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Alignment);
        panel->SetAlignment(c.Alignment);
        win::PumpPending();
        if (c.FirstColumn > 1) { // left of it lies the bevel
            EXPECT_EQ(PixelAt(X + c.FirstColumn - 1, Y + 14), Rgb(clBtnFace));
        }
        EXPECT_EQ(PixelAt(X + c.FirstColumn, Y + 14), Rgb(clRed));
        // The 15-pixel line is centred in the 28 rows inside the bevel: its box starts at row 7.
        EXPECT_EQ(PixelAt(X + c.FirstColumn, Y + 6), Rgb(clBtnFace));
        // (28 - 15) / 2 rounds down to 6, and the bevel's row on top of that gives 7.
        EXPECT_EQ(PixelAt(X + c.FirstColumn, Y + 7), Rgb(clRed));
    }
}

TEST_F(PanelTest, EachIdlePaintHandsThePanelsFontToItsCanvas) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(X, Y, 40, 30);
    panel->Font()->SetName("MS Sans Serif");
    panel->Font()->SetHeight(-11);
    panel->Font()->SetStyle(TFontStyles{fsBold});
    // Not painted yet: the canvas still has its own default font.
    EXPECT_EQ(panel->Canvas()->Font()->Height(), TFont().Height());
    // Showing the form includes the first paint, so the canvas has the panel's font by the time
    // this returns.
    ShowForm();
    EXPECT_EQ(panel->Canvas()->Font()->Name(), "MS Sans Serif");
    EXPECT_EQ(panel->Canvas()->Font()->Height(), -11);
    EXPECT_TRUE(panel->Canvas()->Font()->Style().Contains(fsBold));
    // A later change reaches the canvas at the next paint, not before.
    panel->Font()->SetHeight(-24);
    EXPECT_EQ(panel->Canvas()->Font()->Height(), -11);
    win::PumpPending();
    EXPECT_EQ(panel->Canvas()->Font()->Height(), -24);
}

// Paint is switched off after the first showing, so if the mark disappears, only the erasing of
// the background can have removed it. The opaque case relies on csOpaque being in a panel's
// default style.
TEST_F(PanelTest, InvalidatingAnOpaquePanelErasesNothing) {
    struct Case {
        const char* What;
        bool Opaque;
        TColor Expected; // where a red mark was drawn before the invalidation
    };
    const Case cases[] = {{"opaque panel", true, clRed}, {"not opaque", false, clBtnFace}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto* panel = new TQuietPanel(Form);
        panel->SetParent(Form);
        panel->SetBounds(X, Y, 40, 30);
        if (!c.Opaque) {
            // The style is changed in a local copy, so it has to be set back on the panel to
            // count.
            TControlStyle style = panel->ControlStyle();
            style.Exclude(csOpaque);
            panel->SetControlStyle(style);
        }
        ShowForm();
        // Switched off only now, so that the first paint still draws a proper face around the
        // mark.
        panel->PaintFace = false;
        HDC dc = GetDC(panel->Handle());
        RECT mark{5, 5, 15, 15};
        HBRUSH red = CreateSolidBrush(COLORREF(clRed));
        FillRect(dc, &mark, red);
        DeleteObject(red);
        ReleaseDC(panel->Handle(), dc);
        win::PumpPending();
        // If the mark were not on the screen by now, the comparison after the invalidation would
        // prove nothing.
        ASSERT_EQ(PixelAt(X + 10, Y + 10), Rgb(clRed));
        int paints = panel->Paints;
        panel->Invalidate();
        win::PumpPending();
        // The paint must have come in both cases; otherwise a red pixel could just mean that the
        // invalidation had no effect.
        EXPECT_EQ(panel->Paints, paints + 1);
        EXPECT_EQ(PixelAt(X + 10, Y + 10), Rgb(c.Expected));
        // Both cases use the same place on the form, so the first panel has to go before the
        // second is made.
        panel->Free();
    }
}

// A new caption repaints the face inside the bevels and the border, and only it: a mark on the
// bevel stays, the presented rectangle is the face's, and the face looks as after a full paint.
TEST_F(PanelTest, ANewCaptionRepaintsOnlyTheFace) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(X, Y, 40, 30);
    panel->SetBevelOuter(bvLowered);
    panel->SetBevelInner(bvRaised);
    panel->SetBorderWidth(1);
    panel->SetCaption("AB");
    ShowForm();
    HDC dc = GetDC(panel->Handle());
    // The right and bottom edges are exclusive: the mark covers columns and rows 0 to 2, one pixel
    // for each of the three rings.
    RECT mark{0, 0, 3, 3}; // on the outer bevel, the border and the inner bevel
    HBRUSH red = CreateSolidBrush(COLORREF(clRed));
    FillRect(dc, &mark, red);
    DeleteObject(red);
    ReleaseDC(panel->Handle(), dc);
    win::PumpPending();
    // The mark itself has been presented by the pump above. Resetting here leaves the new
    // caption's paint as the only one counted.
    Screen->ResetPresentCounters();

    panel->SetCaption("CD");
    win::PumpPending();
    // The far edges are 40 - 3 = 37 and 30 - 3 = 27, exclusive like those of the mark.
    const raster::Rect face{X + 3, Y + 3, X + 37, Y + 27}; // inside 1 + 1 + 1 pixels
    EXPECT_EQ(Screen->PresentCount(), 1);
    EXPECT_EQ(Screen->LastPresented(), face);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PixelAt(X + i, Y + i), Rgb(clRed)) << i;
    // Keeps the face as the partial paint left it, to compare with the same pixels after a full
    // one.
    std::vector<TColor> shown;
    for (int y = face.Top; y < face.Bottom; ++y)
        for (int x = face.Left; x < face.Right; ++x)
            shown.push_back(PixelAt(x, y));

    // A full invalidation does reach the rings: the mark gives way to the outer bevel's shadow,
    // the border's face colour and the inner bevel's highlight.
    panel->Invalidate();
    win::PumpPending();
    EXPECT_EQ(PixelAt(X, Y), Rgb(clBtnShadow));
    EXPECT_EQ(PixelAt(X + 1, Y + 1), Rgb(clBtnFace));
    EXPECT_EQ(PixelAt(X + 2, Y + 2), Rgb(clBtnHighlight));
    std::vector<TColor> full;
    for (int y = face.Top; y < face.Bottom; ++y)
        for (int x = face.Left; x < face.Right; ++x)
            full.push_back(PixelAt(x, y));
    EXPECT_EQ(shown, full);
    // Two empty faces would be equal as well, so at least one pixel must differ from the face
    // colour, as the caption's do.
    EXPECT_NE(std::count(full.begin(), full.end(), Rgb(clBtnFace)), long(full.size()));
}

// A new caption asks for the face alone, but when a sibling that covered a bevel goes before the
// paint, that paint also draws the bevel it uncovered.
TEST_F(PanelTest, ANewCaptionDoesNotKeepAnUncoveredBevelFromBeingPainted) {
    struct Case {
        const char* Name;
        void (*Uncover)(TPanel*);
    } cases[] = {
        {"hidden", [](TPanel* p) { p->Hide(); }},
        {"moved away", [](TPanel* p) { p->SetBounds(X + 60, Y, 10, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* panel = new TPanel(Form);
        panel->SetParent(Form);
        panel->SetBounds(X, Y, 40, 30);
        panel->SetBevelOuter(bvLowered);
        panel->SetCaption("AB");
        auto* cover = new TPanel(Form); // over the panel's left bevel, from y 5 to 15
        cover->SetParent(Form);
        // Half of the cover lies on the form and half on the panel's columns 0 to 4, so taking it
        // away uncovers form, bevel and face at once.
        cover->SetBounds(X - 5, Y + 5, 10, 10);
        cover->SetBevelOuter(bvNone);
        cover->SetColor(clRed);
        ShowForm();
        ASSERT_EQ(PixelAt(X, Y + 10), Rgb(clRed));

        panel->SetCaption("CD");
        // No pump may come between the caption and this call: the two requests have to meet in one
        // paint.
        c.Uncover(cover);
        win::PumpPending();
        EXPECT_EQ(PixelAt(X, Y + 10), Rgb(clBtnShadow)) << "the lowered bevel's left column";
        EXPECT_EQ(PixelAt(X + 1, Y + 10), Rgb(clBtnFace)) << "the face";
        EXPECT_EQ(PixelAt(X - 1, Y + 10), Rgb(Form->Color())) << "the form beside it";
        cover->Free();
        panel->Free();
    }
}

TEST_F(PanelTest, ASingleBorderIsTheWindowsFrame) {
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(X, Y, 40, 30);
    ShowForm();
    panel->SetBorderStyle(bsSingle);
    win::PumpPending();
    // The frame takes one pixel on each side, so 40 x 30 becomes 38 x 28. The bevel moves in with
    // the client area: its first pixel is at (1, 1) and its last at (38, 28).
    EXPECT_EQ(panel->ClientRect(), (RECT{0, 0, 38, 28}));
    EXPECT_EQ(PixelAt(X, Y), Rgb(clWindowFrame));
    EXPECT_EQ(PixelAt(X + 1, Y + 1), Rgb(clBtnHighlight));
    EXPECT_EQ(PixelAt(X + 38, Y + 28), Rgb(clBtnShadow));
}

} // namespace
