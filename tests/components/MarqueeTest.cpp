#include "components/Marquee.h"

#include "HeadlessForm.h"

#include "platform/display/HeadlessBackend.h"
#include "platform/host/FakeMachine.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/streaming/FormWriter.h"
#include "platform/win/Startup.h"
#include "testing/LoopDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A marquee on a shown form, with lines 15 pixels apart.
class MarqueeTest : public HeadlessFormTest {
protected:
    void SetUp() override {
        HeadlessFormTest::SetUp();
        FMarquee = new TMarquee(FForm);
        FMarquee->SetParent(FForm);
        FMarquee->SetBounds(4, 28, 153, 73);
        FMarquee->Font()->SetColor(clBlue);
        FMarquee->OnDone = TNotifyEvent::Lambda([this](TObject* sender) {
            EXPECT_EQ(sender, FMarquee);
            ++FDone;
            FDoneAt = Screen->Now();
            if (FOnDone)
                FOnDone();
        });
        win::PumpPending(); // the idle paint hands the panel's font to its canvas
    }

    void AddLines(int n, const std::string& text = "Zeile") {
        for (int i = 0; i < n; ++i)
            FMarquee->Items()->Add(text);
    }

    void Tick(int n = 1) { win::RunFor(150 * n); }

    // A screen pixel of the marquee's face.
    raster::Pixel FacePixel(int x, int y) {
        TPoint p = FMarquee->ClientToScreen(Point(x, y));
        return Screen->PixelAt(p.x, p.y);
    }

    TMarquee* FMarquee = nullptr;
    int FDone = 0;
    display::Millis FDoneAt = -1;
    std::function<void()> FOnDone;
    std::vector<UINT> FTaken; // timers that fill the table
};

TEST_F(MarqueeTest, StartsIdleWithItsOwnDefaults) {
    auto* fresh = new TMarquee(FForm);
    EXPECT_EQ(fresh->Width(), 100);
    EXPECT_EQ(fresh->Height(), 75);
    EXPECT_EQ(fresh->BevelWidth(), 3);
    EXPECT_EQ(fresh->BevelOuter(), bvRaised);
    EXPECT_EQ(fresh->Color(), clBtnFace);
    EXPECT_EQ(fresh->Justify(), tjCenter);
    EXPECT_FALSE(fresh->ScrollDown());
    EXPECT_FALSE(fresh->Active());
    EXPECT_EQ(fresh->TextBitmap(), nullptr);
    EXPECT_EQ(fresh->Items()->Count(), 0);
}

// Ten lines of height 15 on a 153 x 73 panel with bevel width 3.
TEST_F(MarqueeTest, TenLinesUpwardFollowTheWorkedFigures) {
    AddLines(10);
    display::Millis start = Screen->Now();
    FMarquee->Activate();
    ASSERT_TRUE(FMarquee->Active());
    EXPECT_EQ(FMarquee->LineHeight(), 15);
    TBitmap* bitmap = FMarquee->TextBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 153);
    EXPECT_EQ(bitmap->Height(), 296);
    TSmallRect inner = FMarquee->InnerRect();
    EXPECT_EQ((std::vector<int>{inner.Left, inner.Top, inner.Right, inner.Bottom}),
              (std::vector<int>{3, 3, 147, 67}));
    EXPECT_EQ(FMarquee->ScrollPos(), 0);
    for (int tick = 1; tick <= 111; ++tick) {
        Tick();
        ASSERT_EQ(FMarquee->ScrollPos(), 2 * tick) << "after tick " << tick;
        ASSERT_EQ(FDone, 0);
    }
    Tick();
    EXPECT_EQ(FDone, 1);
    EXPECT_EQ(FDoneAt - start, 112 * 150);
    EXPECT_FALSE(FMarquee->Active());
    EXPECT_EQ(FMarquee->TextBitmap(), nullptr);
    Tick(10);
    EXPECT_EQ(FDone, 1) << "the timer went on after the end";
}

TEST_F(MarqueeTest, TenLinesDownwardFollowTheWorkedFigures) {
    AddLines(10);
    FMarquee->SetScrollDown(true);
    FMarquee->Activate();
    EXPECT_EQ(FMarquee->ScrollPos(), 223);
    for (int tick = 1; tick <= 111; ++tick) {
        Tick();
        ASSERT_EQ(FMarquee->ScrollPos(), 223 - 2 * tick) << "after tick " << tick;
    }
    EXPECT_EQ(FDone, 0);
    Tick();
    EXPECT_EQ(FDone, 1);
}

TEST_F(MarqueeTest, OneLineEndsOnTick45BothWays) {
    struct Case {
        bool Down;
        int Start;
        int AtEnd;
    };
    for (Case c : {Case{false, 0, 88}, Case{true, 88, 0}}) {
        SCOPED_TRACE(c.Down ? "down" : "up");
        FDone = 0;
        FMarquee->Items()->Clear();
        AddLines(1);
        FMarquee->SetScrollDown(c.Down);
        FMarquee->Activate();
        EXPECT_EQ(FMarquee->ScrollPos(), c.Start);
        int lastPos = -1;
        FOnDone = [&] { lastPos = FMarquee->ScrollPos(); };
        Tick(44);
        EXPECT_EQ(FDone, 0);
        Tick();
        EXPECT_EQ(FDone, 1);
        EXPECT_EQ(lastPos, c.AtEnd);
        FOnDone = nullptr;
    }
}

TEST_F(MarqueeTest, TheLinesStandAtTheirRowsBetweenTheInnerColumns) {
    // A line far wider than the inner width: centred, it is cut at both inner edges.
    AddLines(10, std::string(40, 'W'));
    FMarquee->Activate();
    TCanvas* canvas = FMarquee->TextBitmap()->Canvas();
    const TColor ink = ColorToRGB(clBlue), face = ColorToRGB(clBtnFace);
    for (int i = 0; i < 10; ++i) {
        int top = 73 + 15 * i;
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(canvas->Pixels(3, top), ink);
        EXPECT_EQ(canvas->Pixels(146, top + 11), ink);
        EXPECT_EQ(canvas->Pixels(2, top), face);
        EXPECT_EQ(canvas->Pixels(147, top), face);
        EXPECT_EQ(canvas->Pixels(50, top + 12), face) << "below the ink of the line";
    }
    EXPECT_EQ(canvas->Pixels(50, 72), face);
    EXPECT_EQ(canvas->Pixels(50, 223), face);
}

TEST_F(MarqueeTest, ActivateDoesNothingWhenEmptyDuringARunOrInsideOnDone) {
    FMarquee->Activate();
    EXPECT_FALSE(FMarquee->Active());
    Tick(200);
    EXPECT_EQ(FDone, 0);

    AddLines(1);
    FMarquee->Activate();
    TBitmap* first = FMarquee->TextBitmap();
    AddLines(5, "neu");
    FMarquee->Activate();
    EXPECT_EQ(FMarquee->TextBitmap(), first) << "the bitmap was rebuilt during a run";

    bool activeInside = false;
    FOnDone = [&] {
        FMarquee->Activate();
        activeInside = FMarquee->Active();
    };
    // The end follows the current line count: 6 lines now.
    Tick(200);
    EXPECT_EQ(FDone, 1);
    EXPECT_TRUE(activeInside) << "the panel counts as active while OnDone runs";
    EXPECT_FALSE(FMarquee->Active());
    EXPECT_EQ(FMarquee->TextBitmap(), nullptr);
}

TEST_F(MarqueeTest, DeactivateOnAnIdlePanelFiresNothing) {
    FMarquee->Deactivate();
    EXPECT_EQ(FDone, 0);
}

TEST_F(MarqueeTest, FreeingDuringARunFiresOnDoneFirst) {
    AddLines(3);
    FMarquee->Activate();
    Tick(5);
    int linesSeen = -1;
    FOnDone = [&] { linesSeen = FMarquee->Items()->Count(); };
    FMarquee->Free();
    FMarquee = nullptr;
    EXPECT_EQ(FDone, 1);
    EXPECT_EQ(linesSeen, 3);
}

TEST_F(MarqueeTest, ChangingDirectionDuringARunReversesFromTheNextTick) {
    AddLines(10);
    FMarquee->Activate();
    Tick(10);
    ASSERT_EQ(FMarquee->ScrollPos(), 20);
    FMarquee->SetScrollDown(true);
    Tick();
    EXPECT_EQ(FMarquee->ScrollPos(), 18);
    Tick(9);
    EXPECT_EQ(FMarquee->ScrollPos(), 0);
    Tick();
    EXPECT_EQ(FDone, 1);
}

TEST_F(MarqueeTest, ALineIsDrawnUpToAZeroCharacter) {
    FMarquee->Items()->Add(std::string("ab\0cdef", 7));
    FMarquee->Items()->Add("ab");
    FMarquee->Activate();
    TCanvas* canvas = FMarquee->TextBitmap()->Canvas();
    for (int x = 0; x < 153; ++x)
        ASSERT_EQ(canvas->Pixels(x, 73 + 5), canvas->Pixels(x, 88 + 5)) << "column " << x;
}

// Whatever keeps a run from starting, the error passes on once and the run ends at once: OnDone
// fires, no bitmap stays, no timer runs, and the next Activate starts a run of its own.
TEST_F(MarqueeTest, ARunThatCannotStartEndsAtOnceAndTheNextOneStarts) {
    const struct {
        const char* Name;
        std::function<void()> Break;
        std::string Message;
    } cases[] = {
        {"a line that draws nothing", [this] { FMarquee->Items()->Add(""); },
         "Failed to render text"},
        // 2200 lines of 15 pixels make a picture past the 16-bit geometry.
        {"a picture too tall", [this] { AddLines(2200); }, "Bitmap ist zu groß"},
        {"no timer",
         [this] {
             while (SetTimer(FForm->Handle(), UINT(100 + FTaken.size()), 1000, nullptr))
                 FTaken.push_back(UINT(100 + FTaken.size()));
         },
         "Nicht genügend Timer verfügbar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FMarquee->Items()->Clear();
        AddLines(2);
        c.Break();
        FDone = 0;
        std::string message;
        try {
            FMarquee->Activate();
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, c.Message);
        EXPECT_FALSE(FMarquee->Active());
        EXPECT_EQ(FMarquee->TextBitmap(), nullptr);
        EXPECT_EQ(FDone, 1);
        Tick(20);
        EXPECT_EQ(FDone, 1) << "a timer ran after the failure";

        for (UINT id : FTaken)
            KillTimer(FForm->Handle(), id);
        FTaken.clear();
        FMarquee->Items()->Clear();
        AddLines(1);
        FMarquee->Activate();
        EXPECT_TRUE(FMarquee->Active());
        Tick(45);
        EXPECT_EQ(FDone, 2) << "the next run did not come to its end";
    }
}

TEST_F(MarqueeTest, TicksLeaveTheBevelStanding) {
    raster::Pixel rightBevel = FacePixel(152, 36);
    raster::Pixel bottomBevel = FacePixel(76, 72);
    AddLines(10);
    FMarquee->Activate();
    Tick(60);
    EXPECT_EQ(FacePixel(152, 36), rightBevel);
    EXPECT_EQ(FacePixel(76, 72), bottomBevel);
}

TEST_F(MarqueeTest, PublishesItsPropertiesInOrder) {
    const std::vector<std::string> expected = {
        "Name",        "Tag",         "Left",        "Top",        "Width",      "Height",
        "Cursor",      "Hint",        "HelpContext", "ScrollDown", "Justify",    "Items",
        "OnDone",      "Align",       "Alignment",   "BevelInner", "BevelOuter", "BevelWidth",
        "BorderWidth", "BorderStyle", "Color",       "Ctl3D",      "Font",       "Locked",
        "ParentColor", "ParentCtl3D", "ParentFont",  "Visible",    "OnClick",    "OnDblClick",
        "OnMouseDown", "OnMouseMove", "OnMouseUp",   "OnResize"};
    std::vector<std::string> names;
    for (const TPropInfo* p : TClassInfo::Of<TMarquee>()->Properties())
        names.emplace_back(p->Name);
    EXPECT_EQ(names, expected);
}

} // namespace

namespace {

// Written on its own, a fresh panel keeps only what differs from the stored defaults: its bevel
// width (3 against 1) and its direction, which has no default.
TEST_F(MarqueeTest, AFreshPanelWritesItsBevelWidthAndDirection) {
    auto* fresh = new TMarquee(nullptr);
    fresh->SetName("Marquee1");
    std::string text = WriteComponentRes(fresh);
    fresh->Free();
    EXPECT_NE(text.find("BevelWidth = 3"), std::string::npos) << text;
    EXPECT_NE(text.find("ScrollDown = False"), std::string::npos) << text;
    EXPECT_EQ(text.find("Justify"), std::string::npos) << text;
    EXPECT_EQ(text.find("BevelOuter"), std::string::npos) << text;
    EXPECT_EQ(text.find(" Color = "), std::string::npos) << text;
}

// The colour is written when it differs from the button face, and never while it comes from the
// parent.
TEST_F(MarqueeTest, TheColourIsStoredOnlyWhenItIsItsOwnAndNotTheButtonFace) {
    const struct {
        TColor Colour;
        bool FromParent;
        bool Written;
    } cases[] = {{clBtnFace, false, false}, {clWhite, false, true}, {clWhite, true, false}};
    for (const auto& c : cases) {
        auto* panel = new TMarquee(nullptr);
        panel->SetName("Marquee1");
        panel->SetColor(c.Colour);
        panel->SetParentColor(c.FromParent);
        std::string text = WriteComponentRes(panel);
        panel->Free();
        EXPECT_EQ(text.find(" Color = ") != std::string::npos, c.Written) << text;
    }
}

} // namespace

namespace {

// What is fixed at activation stays for the run: font, colour and justification changes show
// only at the next run; a hidden panel goes on ticking; a resized one keeps its bitmap and copy
// size, while the end of an upward run follows the new client height.
TEST_F(MarqueeTest, ChangesDuringARunWaitForTheNextRunExceptTheEnd) {
    AddLines(10);
    FMarquee->Activate();
    TBitmap* bitmap = FMarquee->TextBitmap();
    TColor before = bitmap->Canvas()->Pixels(60, 73);
    FMarquee->Font()->SetColor(clRed);
    FMarquee->SetColor(clWhite);
    FMarquee->SetJustify(tjLeft);
    Tick(5);
    EXPECT_EQ(FMarquee->TextBitmap(), bitmap);
    EXPECT_EQ(bitmap->Canvas()->Pixels(60, 73), before);

    FMarquee->SetVisible(false);
    Tick(5);
    EXPECT_EQ(FMarquee->ScrollPos(), 20) << "a hidden panel stopped ticking";

    FMarquee->SetVisible(true);
    FMarquee->SetHeight(50); // client height 50: the end comes at position > 150 + 48
    TSmallRect inner = FMarquee->InnerRect();
    EXPECT_EQ(inner.Bottom, 67) << "the copy size changed with the panel";
    Tick(90); // position 200, the first beyond 150 + 50 - 2
    EXPECT_EQ(FDone, 0);
    Tick();
    EXPECT_EQ(FDone, 1);
}

TEST_F(MarqueeTest, AnAmpersandUnderlinesTheNextCharacterAndIsNotDrawn) {
    FMarquee->SetJustify(tjLeft);
    FMarquee->Items()->Add("&W");
    FMarquee->Items()->Add("W");
    FMarquee->Activate();
    TCanvas* canvas = FMarquee->TextBitmap()->Canvas();
    const TColor ink = ColorToRGB(clBlue), face = ColorToRGB(clBtnFace);
    // Both lines start with the W at the left inner edge; only the first is underlined, one row
    // below its baseline (row 12 of the line).
    EXPECT_EQ(canvas->Pixels(3, 73), ink);
    EXPECT_EQ(canvas->Pixels(3, 88), ink);
    EXPECT_EQ(canvas->Pixels(4, 73 + 13), ink);
    EXPECT_EQ(canvas->Pixels(4, 88 + 13), face);
    EXPECT_EQ(canvas->Pixels(10, 73), face) << "the ampersand was drawn";
}

} // namespace
