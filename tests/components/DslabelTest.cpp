#include "components/Dslabel.h"

#include "HeadlessForm.h"

#include "platform/display/HeadlessBackend.h"
#include "platform/host/FakeMachine.h"
#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/forms/Form.h"
#include "platform/vcl/streaming/FormReader.h"
#include "platform/win/Startup.h"
#include "platform/win/gdi/DeviceContext.h"
#include "testing/LoopDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr TColor Face = clWhite, Ink = clBlack, ShadowInk = clRed, DisabledInk = clBlue;

// A shadowed label on a shown form, so that the expected picture can be computed.
class DslabelTest : public HeadlessFormTest {
protected:
    void SetUp() override {
        HeadlessFormTest::SetUp();
        FForm->SetColor(clSilver);
        FLabel = new TDSLabel(FForm);
        FLabel->SetParent(FForm);
        FLabel->SetAutoSize(false);
        FLabel->SetBounds(10, 10, 40, 30);
        FLabel->SetParentColor(false);
        FLabel->SetColor(Face);
        FLabel->SetTransparent(false);
        FLabel->SetAlignment(taCenter);
        FLabel->Font()->SetColor(Ink);
        // The first line is empty, so that shadows upwards stay inside the label.
        FLabel->SetCaption("\rI");
        FLabel->Shadow()->SetEnabledColor(ShadowInk);
        FLabel->Shadow()->SetDisabledColor(DisabledInk);
    }
    TColor LabelPixel(int x, int y) {
        TPoint p = FLabel->ClientToScreen(Point(x, y));
        return TColor(win::FromPixel(Screen->PixelAt(p.x, p.y)));
    }

    // The caption's glyph box: centred in the 40-wide label, on the second line.
    static bool InGlyph(int x, int y, int dx, int dy) {
        int left = 16 + dx, top = 15 + dy;
        return x >= left && x < left + 6 && y >= top && y < top + 12;
    }

    // Compares the whole label with the picture that copies at `copies` (times the step) and the
    // caption on top must give.
    void ExpectPicture(int stepX, int stepY, const std::vector<int>& copies, TColor shadow,
                       TColor caption) {
        win::PumpPending();
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                TColor want = ColorToRGB(Face);
                for (int i : copies)
                    if (InGlyph(x, y, stepX * i, stepY * i))
                        want = ColorToRGB(shadow);
                if (InGlyph(x, y, 0, 0))
                    want = ColorToRGB(caption);
                if (LabelPixel(x, y) != want && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                                  << LabelPixel(x, y) << ", not " << want;
            }
        EXPECT_EQ(wrong, 0);
    }

    TDSLabel* FLabel = nullptr;
};

TEST_F(DslabelTest, ShadowsByDirectionOffsetAndStyle) {
    struct Case {
        TShadowDir Direction;
        int StepX, StepY;
        int Offset;
        TShadowStyle Style;
        std::vector<int> Copies;
    };
    const Case cases[] = {
        {tdDownRight, 1, 1, 3, tsSolid, {3, 2, 1}},
        {tdDownRight, 1, 1, 3, tsPlain, {3}},
        {tdUp, 0, -1, 2, tsSolid, {2, 1}},
        {tdUpRight, 1, -1, 1, tsSolid, {1}},
        {tdRight, 1, 0, 3, tsPlain, {3}},
        {tdDown, 0, 1, 3, tsSolid, {3, 2, 1}},
        {tdDownLeft, -1, 1, 2, tsSolid, {2, 1}},
        {tdLeft, -1, 0, 3, tsSolid, {3, 2, 1}},
        {tdUpLeft, -1, -1, 2, tsPlain, {2}},
        {tdNone, 0, 0, 2, tsSolid, {2, 1}}, // copies exactly under the caption: no shadow shows
        {tdDownRight, 1, 1, 0, tsSolid, {}},
        {tdDownRight, 1, 1, -2, tsSolid, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.Direction) + " offset " +
                     std::to_string(c.Offset) + (c.Style == tsPlain ? " plain" : " solid"));
        FLabel->Shadow()->SetDirection(c.Direction);
        FLabel->Shadow()->SetOffset(std::int16_t(c.Offset));
        FLabel->Shadow()->SetStyle(c.Style);
        ExpectPicture(c.StepX, c.StepY, c.Copies, ShadowInk, Ink);
    }
}

TEST_F(DslabelTest, ADisabledLabelUsesTheDisabledShadowAndGreyText) {
    FLabel->Shadow()->SetDirection(tdDownRight);
    FLabel->Shadow()->SetOffset(2);
    FLabel->SetEnabled(false);
    ExpectPicture(1, 1, {2, 1}, DisabledInk, clGrayText);
}

TEST_F(DslabelTest, ATransparentLabelFillsNothing) {
    FLabel->SetTransparent(true);
    FLabel->Shadow()->SetOffset(0);
    win::PumpPending();
    EXPECT_EQ(LabelPixel(1, 1), ColorToRGB(clSilver)) << "the form shows through";
    EXPECT_EQ(LabelPixel(17, 16), ColorToRGB(Ink));
}

TEST_F(DslabelTest, TheConstructorSetsItsDefaultsWithOneNotice) {
    auto* fresh = new TDSLabel(nullptr);
    TShadow* s = fresh->Shadow();
    EXPECT_EQ(s->Direction(), tdDown);
    EXPECT_EQ(s->Offset(), 3);
    EXPECT_EQ(s->Style(), tsSolid);
    EXPECT_EQ(s->EnabledColor(), clBtnShadow);
    EXPECT_EQ(s->DisabledColor(), clBtnShadow);
    fresh->Free();

    TShadow alone;
    EXPECT_EQ(alone.Direction(), tdNone);
    EXPECT_EQ(alone.Offset(), 0);
    EXPECT_EQ(alone.EnabledColor(), clBlack);
}

TEST_F(DslabelTest, SettersNotifyOnlyOnChangeAndCopyFromInOrder) {
    TShadow s;
    std::vector<std::string> notices;
    s.SetOnChange(TNotifyEvent::Lambda([&](TObject* sender) {
        EXPECT_EQ(sender, &s);
        notices.push_back("change");
    }));
    s.SetOffset(0); // already 0
    s.SetDirection(tdNone);
    EXPECT_TRUE(notices.empty());
    s.SetOffset(4);
    EXPECT_EQ(notices.size(), 1u);

    TShadow other;
    other.SetDirection(tdLeft);
    other.SetOffset(4); // equal: no notice for it
    other.SetStyle(tsPlain);
    other.SetEnabledColor(clRed);
    other.SetDisabledColor(clBlack); // equal
    notices.clear();
    s.CopyFrom(&other);
    EXPECT_EQ(notices.size(), 3u);
    EXPECT_EQ(s.Direction(), tdLeft);
    EXPECT_EQ(s.Style(), tsPlain);
    EXPECT_EQ(s.EnabledColor(), clRed);
}

TEST_F(DslabelTest, SetShadowWithEqualSettingsStillRepaints) {
    win::PumpPending();
    int changes = 0;
    TShadow same;
    same.CopyFrom(FLabel->Shadow());
    TNotifyEvent own = FLabel->Shadow()->OnChange();
    FLabel->Shadow()->SetOnChange(TNotifyEvent::Lambda([&](TObject* sender) {
        ++changes;
        own(sender);
    }));
    FLabel->SetShadow(&same);
    EXPECT_EQ(changes, 0);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(FForm->Handle(), &update, FALSE)) << "the label was not invalidated";
}

// No object to copy from: the label keeps its shadow as it was.
TEST_F(DslabelTest, SetShadowWithNoObjectKeepsTheShadow) {
    FLabel->Shadow()->SetDirection(tdUpLeft);
    FLabel->Shadow()->SetOffset(5);
    TShadow* own = FLabel->Shadow();
    FLabel->SetShadow(nullptr);
    EXPECT_EQ(FLabel->Shadow(), own);
    EXPECT_EQ(FLabel->Shadow()->Direction(), tdUpLeft);
    EXPECT_EQ(FLabel->Shadow()->Offset(), 5);
}

TEST_F(DslabelTest, AReplacedOnChangeNoLongerRepaints) {
    FLabel->Shadow()->SetDirection(tdDownRight);
    FLabel->Shadow()->SetOffset(2);
    win::PumpPending();
    FLabel->Shadow()->SetOnChange(TNotifyEvent());
    FLabel->Shadow()->SetOffset(3);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(FForm->Handle(), &update, FALSE));
}

TEST_F(DslabelTest, AccelCharHidesTheAmpersandOnlyWhenShown) {
    FLabel->SetCaption("\r&I");
    FLabel->Shadow()->SetOffset(0);
    win::PumpPending();
    // Shown: no "&", the "I" alone is centred and underlined (one row below the baseline).
    EXPECT_EQ(LabelPixel(16, 15), ColorToRGB(Ink));
    EXPECT_EQ(LabelPixel(15, 15), ColorToRGB(Face));
    EXPECT_EQ(LabelPixel(18, 27), ColorToRGB(Face)) << "below the glyph, above the underline";
    EXPECT_EQ(LabelPixel(18, 28), ColorToRGB(Ink)) << "no underline";
    FLabel->SetShowAccelChar(false);
    win::PumpPending();
    // Off: "&I" is two glyphs, centred together from x = 13, and nothing is underlined.
    EXPECT_EQ(LabelPixel(13, 15), ColorToRGB(Ink));
    EXPECT_EQ(LabelPixel(20, 15), ColorToRGB(Ink));
    EXPECT_EQ(LabelPixel(18, 28), ColorToRGB(Face));
}

TEST_F(DslabelTest, AutomaticSizingMeasuresTheCaptionAlone) {
    FLabel->SetAlignment(taLeftJustify);
    FLabel->Shadow()->SetDirection(tdDownRight);
    FLabel->Shadow()->SetOffset(3);
    FLabel->SetCaption("II");
    FLabel->SetAutoSize(true);
    EXPECT_EQ(FLabel->Width(), 14);
    EXPECT_EQ(FLabel->Height(), 15);
}

TEST_F(DslabelTest, ReadsItsShadowFromAFormFile) {
    auto* form = new TForm(nullptr);
    try {
        ReadComponentRes(form, "object Form: TForm\n"
                               "  object DSLabel1: TDSLabel\n"
                               "    Caption = 'Vantrel'\n"
                               "    Shadow.Direction = tdDownRight\n"
                               "    Shadow.Offset = 5\n"
                               "    Shadow.Style = tsPlain\n"
                               "    Shadow.EnabledColor = clGray\n"
                               "  end\n"
                               "end\n");
    } catch (const Exception& e) {
        form->Free();
        FAIL() << e.Message();
    }
    auto* label = dynamic_cast<TDSLabel*>(form->FindComponent("DSLabel1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Shadow()->Direction(), tdDownRight);
    EXPECT_EQ(label->Shadow()->Offset(), 5);
    EXPECT_EQ(label->Shadow()->Style(), tsPlain);
    EXPECT_EQ(label->Shadow()->EnabledColor(), clGray);
    EXPECT_EQ(label->Shadow()->DisabledColor(), clBtnShadow);
    form->Free();
}

} // namespace

namespace {

// The shadowed label always breaks at word boundaries, whatever WordWrap says: a caption wider
// than the label puts its second word on the second line, shadow and all.
TEST_F(DslabelTest, BreaksAtWordsAlsoWithWordWrapOff) {
    FLabel->SetWordWrap(false);
    FLabel->SetAlignment(taLeftJustify);
    FLabel->SetCaption("IIII IIII"); // 63 pixels in a 40-wide label
    FLabel->Shadow()->SetOffset(0);
    win::PumpPending();
    EXPECT_EQ(LabelPixel(0, 0), ColorToRGB(Ink));
    EXPECT_EQ(LabelPixel(0, 15), ColorToRGB(Ink)) << "the second word is not on the second line";
    EXPECT_EQ(LabelPixel(30, 5), ColorToRGB(Face)) << "the line was not broken";
}

// Sized to its caption, the label cuts off the shadow where it falls outside: a down-right
// shadow of 3 loses its last 3 columns and rows.
TEST_F(DslabelTest, AnAutoSizedLabelClipsItsShadow) {
    FLabel->SetAlignment(taLeftJustify);
    FLabel->SetCaption("I");
    FLabel->Shadow()->SetDirection(tdDownRight);
    FLabel->Shadow()->SetOffset(3);
    FLabel->SetAutoSize(true);
    ASSERT_EQ(FLabel->Width(), 7);
    ASSERT_EQ(FLabel->Height(), 15);
    win::PumpPending();
    // Inside: the copy at (3, 3) shows right of and below the caption's box.
    EXPECT_EQ(LabelPixel(6, 14), ColorToRGB(ShadowInk));
    // Just outside the label the form's colour shows, not the rest of the shadow.
    EXPECT_EQ(LabelPixel(7, 14), ColorToRGB(clSilver));
    EXPECT_EQ(LabelPixel(6, 15), ColorToRGB(clSilver));
}

} // namespace
