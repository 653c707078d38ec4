// Controls on a form: paint order and clipping of graphic children, what invalidating a graphic
// control repaints, colour and font taken from the parent, mouse routing, key preview.
#include "tests/support/FormsFixture.h"
#include "tests/support/TestControls.h"

#include <string>

namespace {

// The panel's face as a plain COLORREF, the form in which it is compared with what the panel saw
// before painting; screen pixels go through PixelOf instead.
constexpr COLORREF Silver = RGB(0xC0, 0xC0, 0xC0);

// ColorToRGB comes first so that system colours work as well as fixed ones. The bytes then change
// places: a COLORREF has red in its low byte, the pixel has it in bits 16 to 23, so clRed,
// 0x0000FF, becomes 0xFF0000.
raster::Pixel PixelOf(TColor color) {
    COLORREF c = COLORREF(ColorToRGB(color));
    return raster::Pixel(GetRValue(c)) << 16 | raster::Pixel(GetGValue(c)) << 8 |
           raster::Pixel(GetBValue(c));
}

// A shown form holding a panel at (10, 10) 100 x 80 in silver, with two overlapping shapes:
// A (red) at (20, 20) 40 x 30 and B (blue, above A) at (40, 30) 40 x 30.
class ControlsTest : public FormsFixture {
protected:
    // Builds the form but leaves it hidden, so a test can still change controls or watch the very
    // first paint. The log is shared between tests and has to be emptied here.
    void SetUp() override {
        FormsFixture::SetUp();
        TestLog().clear();
        Form = new TForm(App);
        Form->SetBorderStyle(bsDialog);
        // The size is left at zero because the next two calls set the client area, which gives 200
        // x 150 inside whatever the border takes.
        Form->SetBounds(50, 40, 0, 0);
        Form->SetClientWidth(200);
        Form->SetClientHeight(150);
        Form->SetColor(clWhite);
        Panel = new TTestPanel(Form);
        Panel->SetName("Panel");
        Panel->SetBounds(10, 10, 100, 80);
        Panel->SetColor(clSilver);
        Panel->SetParent(Form);
        A = AddShape("A", 20, 20, clRed);
        B = AddShape("B", 40, 30, clBlue);
    }

    // The position is in the panel's client coordinates. The form owns the shape while the panel
    // is its parent, and the order of calls is the stacking order: a shape added later lies above
    // the earlier ones.
    TTestShape* AddShape(const char* name, int x, int y, TColor color) {
        auto* shape = new TTestShape(Form);
        shape->SetName(name);
        shape->SetBounds(x, y, 40, 30);
        shape->SetColor(color);
        shape->SetParent(Panel);
        return shape;
    }

    // Pumping completes the first paint, and its entries are then dropped, so the log holds only
    // what the test itself causes.
    void ShowForm() {
        Form->Show();
        Pump();
        TestLog().clear();
    }

    // The screen pixel at a client point of the panel.
    raster::Pixel PanelPixel(int x, int y) {
        // The display is read in screen coordinates and shows only what has been painted, so pump
        // pending paints before calling this.
        POINT p = OnScreen(Panel->Handle(), x, y);
        return Screen->PixelAt(p.x, p.y);
    }

    TForm* Form = nullptr;
    TTestPanel* Panel = nullptr;
    TTestShape* A = nullptr;
    TTestShape* B = nullptr;
};

TEST_F(ControlsTest, GraphicChildrenPaintAfterTheirParentInZOrderEachClippedToItsBounds) {
    // ShowForm would clear the log, and the paint order of this first showing is what the next
    // check reads.
    Form->Show();
    Pump();
    EXPECT_EQ(Joined(TestLog()), "Panel A B");
    EXPECT_EQ(Panel->SeenBeforePaint, Silver); // erased with its Color before its Paint
    // Points are in the panel's client area, where A covers x 20 to 59 and y 20 to 49, and B
    // covers x 40 to 79 and y 30 to 59. So (50, 40) lies in both and shows the upper one, while
    // (62, 25) is past A's right edge and above B's top and must stay silver.
    struct Case {
        int X, Y;
        TColor Expected;
        const char* Where;
    } cases[] = {
        {5, 5, clBlack, "the panel's own paint"},
        {90, 70, clSilver, "erased face"},
        {25, 25, clRed, "A alone"},
        {50, 40, clBlue, "B over A"},
        {70, 55, clBlue, "B alone"},
        {62, 25, clSilver, "beside A, above B"},
        {15, 60, clSilver, "left of A, below it"},
        {85, 45, clSilver, "right of B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelPixel(c.X, c.Y), PixelOf(c.Expected)) << c.Where;
    POINT outside = OnScreen(Form->Handle(), 5, 5);
    EXPECT_EQ(Screen->PixelAt(outside.x, outside.y), PixelOf(clWhite)) << "the form's face";
}

TEST_F(ControlsTest, BroughtToTheFrontAControlLiesAboveItsSiblingsAndKeepsItsWindow) {
    // Added after the first panel, so it starts out above it.
    auto* upper = new TTestPanel(Form);
    upper->SetBounds(60, 0, 100, 80);
    upper->SetColor(clBlue);
    upper->SetParent(Form);
    ShowForm();
    // Kept to show that restacking moves the existing window and does not create a new one.
    HWND panelWindow = Panel->Handle();
    POINT overlap = OnScreen(Form->Handle(), 90, 50); // the panels overlap from x = 60 to 110
    EXPECT_EQ(Screen->PixelAt(overlap.x, overlap.y), PixelOf(clBlue));
    Panel->BringToFront();
    // A has no window of its own, so its new place shows only through the order in which the panel
    // paints its children.
    A->BringToFront();
    Pump();
    EXPECT_EQ(Panel->Handle(), panelWindow);
    // The last entry in the list of controls is the topmost one.
    EXPECT_EQ(Form->Controls(Form->ControlCount() - 1), Panel);
    // The point is (80, 40) in the panel, one column past B's right edge, so it shows the panel's
    // silver face and not B's blue.
    EXPECT_EQ(Screen->PixelAt(overlap.x, overlap.y), PixelOf(clSilver));
    EXPECT_EQ(PanelPixel(50, 40), PixelOf(clRed)) << "A now above B";
    // Neither a control inside itself nor a form inside its own child may form a loop of parents.
    // The refused calls must leave the old parent in place.
    EXPECT_THROW(Panel->SetParent(Panel), EInvalidOperation);
    EXPECT_THROW(Form->SetParent(Panel), EInvalidOperation);
    EXPECT_EQ(Panel->Parent(), Form);
}

TEST_F(ControlsTest, InvalidatingAGraphicControlRepaintsItsRectangleErasedUnlessOpaque) {
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "not opaque");
        // B draws nothing of its own, so the pixels in its rectangle tell whether the background
        // was erased before its turn to paint.
        B->Blank = true;
        B->SetOpaque(opaque);
        ShowForm();
        // Scribble over the whole panel, then ask B alone for a repaint.
        HDC dc = GetDC(Panel->Handle());
        // This is the same colour as clLime. It is drawn straight to the window, outside any paint
        // cycle, so it stays wherever nothing is repainted afterwards.
        HBRUSH green = CreateSolidBrush(RGB(0, 0xFF, 0));
        RECT all{0, 0, 100, 80};
        FillRect(dc, &all, green);
        DeleteObject(green);
        ReleaseDC(Panel->Handle(), dc);
        B->Invalidate();
        Pump();
        // An opaque control promises to cover its whole rectangle, so the erase is left out and
        // the scribble remains.
        EXPECT_EQ(PanelPixel(70, 55), opaque ? PixelOf(clLime) : PixelOf(clSilver))
            << "inside B, where A does not reach";
        // A was not invalidated itself, but it reaches into B's rectangle and has to be painted
        // again there.
        EXPECT_EQ(PanelPixel(50, 40), PixelOf(clRed)) << "A repainted where B lies over it";
        EXPECT_EQ(PanelPixel(90, 70), PixelOf(clLime)) << "outside B nothing is repainted";
        // The next round shows the form anew and so starts from a freshly painted panel.
        Form->Hide();
    }
}

TEST_F(ControlsTest, ColourAndFontFollowTheParentUntilSetOnTheControl) {
    // B has its own colour (set in SetUp); A is made to follow the panel, the panel the form.
    A->SetParentColor(true);
    Panel->SetParentColor(true);
    // The steps build on each other, so their order matters. When the form turns lime the panel
    // keeps its own aqua; only when the panel follows again does lime reach it and B, while A
    // holds on to its red.
    struct Step {
        const char* What;
        std::function<void()> Do;
        TColor PanelColor, AColor, BColor;
    } steps[] = {
        {"following from the start", [] {}, clWhite, clWhite, clBlue},
        {"the form changes", [&] { Form->SetColor(clYellow); }, clYellow, clYellow, clBlue},
        {"B follows again", [&] { B->SetParentColor(true); }, clYellow, clYellow, clYellow},
        {"the panel takes its own", [&] { Panel->SetColor(clAqua); }, clAqua, clAqua, clAqua},
        {"the form changes again", [&] { Form->SetColor(clLime); }, clAqua, clAqua, clAqua},
        {"A takes its own", [&] { A->SetColor(clRed); }, clAqua, clRed, clAqua},
        {"the panel follows again", [&] { Panel->SetParentColor(true); }, clLime, clRed, clLime},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.What);
        s.Do();
        EXPECT_EQ(Panel->Color(), s.PanelColor);
        EXPECT_EQ(A->Color(), s.AColor);
        EXPECT_EQ(B->Color(), s.BColor);
        // Red is used in this table only as A's own colour, so having it is the same as not
        // following the parent.
        EXPECT_EQ(A->ParentColor(), s.AColor != clRed);
    }
}

TEST_F(ControlsTest, FontsFollowTheParentUntilChangedOnTheControl) {
    // The change has to pass through two levels, from the form to the panel and from there to the
    // shapes.
    Form->Font()->SetHeight(-20);
    EXPECT_EQ(Panel->Font()->Height(), -20);
    EXPECT_EQ(A->Font()->Height(), -20);
    // Changing one property of the font is enough to detach the whole font from the parent's.
    B->Font()->SetName("Courier"); // a font of its own
    EXPECT_FALSE(B->ParentFont());
    EXPECT_TRUE(A->ParentFont());
    Form->Font()->SetColor(clRed);
    EXPECT_EQ(A->Font()->Color(), clRed);
    // B no longer follows, so the form's red does not reach it.
    EXPECT_EQ(B->Font()->Color(), clWindowText);
    EXPECT_EQ(B->Font()->Name(), "Courier");
    // Following again replaces the whole font: the form's name comes back, and so does the red
    // that B missed meanwhile.
    B->SetParentFont(true);
    EXPECT_EQ(B->Font()->Name(), "System");
    EXPECT_EQ(B->Font()->Color(), clRed);
    // A control that comes to a parent takes its font at once.
    auto* late = new TTestShape(Form);
    late->SetParent(Panel);
    EXPECT_EQ(late->Font()->Height(), -20);
    EXPECT_TRUE(late->ParentFont());
}

TEST_F(ControlsTest, ShowHintFollowsTheParentUntilSetOnTheControl) {
    Form->SetShowHint(true);
    EXPECT_TRUE(Panel->ShowHint());
    EXPECT_TRUE(A->ShowHint());
    // Setting the value, even to false, ends the following for A alone.
    A->SetShowHint(false);
    // Switching off and on again sends real changes down the tree; B goes along with both, A with
    // neither.
    Form->SetShowHint(false);
    Form->SetShowHint(true);
    EXPECT_FALSE(A->ShowHint());
    EXPECT_TRUE(B->ShowHint());
}

TEST_F(ControlsTest, MouseInputGoesToTheGraphicControlUnderThePointer) {
    TTestPopupMenu::TLog opened;
    // The menu is attached to the panel only, so a right click on a shape must find it through the
    // shape's parent.
    TTestPopupMenu panelMenu(opened);
    Panel->SetPopupMenu(&panelMenu);
    for (TControl* c : std::initializer_list<TControl*>{Panel, A, B}) {
        c->OnClick =
            TNotifyEvent::Lambda([c](TObject*) { TestLog().push_back("click " + c->Name()); });
        c->OnDblClick =
            TNotifyEvent::Lambda([c](TObject*) { TestLog().push_back("double " + c->Name()); });
        // Only the middle button is logged here, because left presses already show up as clicks
        // and right presses as opened menus.
        c->OnMouseDown =
            TMouseEvent::Lambda([c](TObject*, TMouseButton button, TShiftState shift, int, int) {
                if (button == mbMiddle)
                    TestLog().push_back((shift.Contains(ssDouble) ? "middle twice " : "middle ") +
                                        c->Name());
            });
    }
    ShowForm();
    // Points are in the panel's client area. A click needs press and release on the same control:
    // from (50, 40) to (52, 42) stays on B and counts, while a press on A released over the panel
    // is a click for neither.
    struct Case {
        const char* What;
        TPoint Press, Release;
        display::Button Button;
        const char* Log;
        int Menus; // how often the panel's menu was opened
        int Presses = 1;
    } cases[] = {
        {"on A alone", {25, 25}, {25, 25}, display::Button::Left, "click A", 0},
        {"on B over A", {50, 40}, {52, 42}, display::Button::Left, "click B", 0},
        {"on the panel", {90, 70}, {90, 70}, display::Button::Left, "click Panel", 0},
        {"pressed on A, released off it", {25, 25}, {90, 70}, display::Button::Left, "", 0},
        {"right on A opens the panel's menu", {25, 25}, {25, 25}, display::Button::Right, "", 1},
        {"twice on B", {70, 55}, {70, 55}, display::Button::Left, "click B double B", 0, 2},
        // The second press of a double click is a press too, for every button.
        {"right twice on A opens the menu twice",
         {25, 25},
         {25, 25},
         display::Button::Right,
         "",
         2,
         2},
        {"middle twice on B",
         {70, 55},
         {70, 55},
         display::Button::Middle,
         "middle B middle twice B",
         0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TestLog().clear();
        opened.clear();
        POINT press = OnScreen(Panel->Handle(), c.Press.x, c.Press.y);
        POINT release = OnScreen(Panel->Handle(), c.Release.x, c.Release.y);
        // All presses of a case are queued before the pump, so two of them at one point arrive as
        // a double click.
        for (int i = 0; i < c.Presses; ++i) {
            Screen->MovePointer(press.x, press.y);
            Screen->PressButton(c.Button);
            Screen->MovePointer(release.x, release.y);
            Screen->ReleaseButton(c.Button);
        }
        Pump();
        EXPECT_EQ(Joined(TestLog()), c.Log);
        ASSERT_EQ(opened.size(), std::size_t(c.Menus));
        for (const auto& [menu, at] : opened) {
            EXPECT_EQ(menu, &panelMenu);
            // The menu opens at the pointer's screen position, not at a point relative to the
            // control.
            EXPECT_EQ(at.x, press.x);
            EXPECT_EQ(at.y, press.y);
        }
        // The capture must be gone after every release, including one outside the pressed control.
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // The menu is a local and ends before the panel does, so the panel must not keep a pointer to
    // it.
    Panel->SetPopupMenu(nullptr);
}

TEST_F(ControlsTest, KeyPreviewLetsTheFormSeeKeysBeforeTheFocusedControl) {
    struct Case {
        bool Preview;
        bool FormTakesKey;
        const char* Log;
    } cases[] = {
        {false, false, "panel"},
        {false, true, "panel"},
        {true, false, "form panel"},
        {true, true, "form"},
    };
    // The form's handler captures this by reference, so one handler serves all cases and the loop
    // switches its behaviour.
    bool takes = false;
    // The key arrives by reference; setting it to 0 uses it up, and the focused control then never
    // sees it.
    Form->OnKeyDown = TKeyEvent::Lambda([&](TObject*, WORD& key, TShiftState) {
        TestLog().push_back("form");
        if (takes)
            key = 0;
    });
    Panel->OnKeyDown =
        TKeyEvent::Lambda([](TObject*, WORD&, TShiftState) { TestLog().push_back("panel"); });
    ShowForm();
    // Keys go to the window with the focus, so the panel needs it before anything is typed.
    Panel->SetFocus();
    Pump();
    ASSERT_EQ(GetFocus(), Panel->Handle());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Preview << c.FormTakesKey);
        Form->SetKeyPreview(c.Preview);
        // In the second case this is true while preview is off; the form is never asked, so the
        // panel still gets the key.
        takes = c.FormTakesKey;
        TestLog().clear();
        Screen->TypeKey('A');
        Pump();
        EXPECT_EQ(Joined(TestLog()), c.Log);
    }
    // Previewing only lets the form look first; it must not move the focus away from the panel.
    EXPECT_EQ(Form->ActiveControl(), Panel);
}

} // namespace
