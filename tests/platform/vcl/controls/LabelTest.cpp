/*
 * Checks how a label sizes itself to its caption, aligns and wraps its text, and picks its
 * colours. The sizing tests read the bounds straight after a property changes, while the painting
 * tests show the form, pump the pending messages and then read pixels. Expected figures are worked
 * out from the fixed font's character box, so a different font in the fixture would change nearly
 * all of them. Labels start with auto-size on, so tests that need a fixed size switch it off
 * before they set the bounds.
 */
#include "tests/support/ControlsFixture.h"

#include "platform/vcl/controls/Label.h"

#include <vector>

namespace {

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

class LabelTest : public ControlsFixture {
protected:
    TLabel* MakeLabel(int left, int top, const std::string& caption) {
        auto* label = new TLabel(Form);
        label->SetParent(Form);
        // 41 is no multiple of the 7-pixel character and 13 is not the line height, so a label
        // that has measured its text can be told from one that kept these bounds.
        label->SetBounds(left, top, 41, 13);
        label->SetCaption(caption);
        return label;
    }
};

// The fixed font makes every character 7 pixels wide and every line 15 high.
TEST_F(LabelTest, AutoSizeKeepsTheEdgeThatTheAlignmentNames) {
    struct Case {
        TAlignment Alignment;
        const char* Before;
        const char* After;
        int LeftAfter; // the label starts at x = 100 with the text "Before"
    };
    // Growing from 42 to 77 pixels, a right-justified label moves from 100 to 65 and its right
    // edge stays at 142. A centred one moves by half the difference, rounded towards zero: -35 / 2
    // = -17 gives 83, and -21 / 2 = -10 gives 90.
    const Case cases[] = {
        {taRightJustify, "System", "System 100%", 100 + 6 * 7 - 11 * 7}, // right edge at 142
        {taRightJustify, "System 100%", "GDI", 100 + 11 * 7 - 3 * 7},    // shrinks to the right
        {taLeftJustify, "System", "System 100%", 100},
        {taCenter, "System", "System 100%", 100 + (6 * 7 - 11 * 7) / 2},
        {taCenter, "GDI", "GDI 5%", 100 + (3 * 7 - 6 * 7) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Alignment << " " << c.Before << " -> " << c.After);
        TLabel* label = MakeLabel(0, 20, c.Before);
        label->SetAlignment(c.Alignment);
        // The left edge is set after the caption and the alignment, so the case starts at 100
        // whatever those two did to the position.
        label->SetLeft(100);
        ASSERT_EQ(label->Width(), int(std::string(c.Before).size()) * 7);
        ASSERT_EQ(label->Height(), 15);
        label->SetCaption(c.After);
        EXPECT_EQ(label->Left(), c.LeftAfter);
        EXPECT_EQ(label->Width(), int(std::string(c.After).size()) * 7);
        EXPECT_EQ(label->Top(), 20);
        EXPECT_EQ(label->Height(), 15);
        label->Free();
    }
}

TEST_F(LabelTest, AutoSizeMeasuresWhatIsDrawn) {
    struct Case {
        const char* What;
        std::string Caption;
        bool ShowAccelChar;
        bool WordWrap;
        int Width, Height;
    };
    // The tab runs to column 8, so "a", tab and "b" take 9 columns. In the last case a character
    // is two bytes long, and the expected width counts 255 characters, not 255 bytes.
    const std::vector<Case> cases = {
        {"an empty label keeps one line", "", true, false, 7, 15},
        {"a lone prefix keeps one line", "&", true, false, 7, 15},
        {"the prefix takes no room", "&Ende", true, false, 4 * 7, 15},
        {"without accelerators & is drawn", "&Ende", false, false, 5 * 7, 15},
        {"two lines", "ab\ncde", true, false, 3 * 7, 30},
        {"word wrap within the width", "aaa bbb ccc", true, true, 7 * 7, 30},
        {"a tab is expanded", "a\tb", true, false, 9 * 7, 15},
        {"drawn up to 255 characters", std::string(300, 'x'), true, false, 255 * 7, 15},
        {"the cut never splits a character", Repeat("\xC3\xA4", 300), true, false, 255 * 7, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TLabel* label = MakeLabel(0, 0, "x");
        // Auto-size stays off while the case is set up. Otherwise the label would shrink to its
        // text at once and the width meant for the word wrap would be lost.
        label->SetAutoSize(false);
        label->SetShowAccelChar(c.ShowAccelChar);
        label->SetWordWrap(c.WordWrap);
        label->SetCaption(c.Caption);
        // 52 pixels hold "aaa bbb" with its 49 but not the whole caption with its 77. The wrapped
        // label then shrinks to the longest line, 49, and is two lines high.
        label->SetWidth(7 * 7 + 3); // for the word wrap: two words fit on a line
        label->SetAutoSize(true);
        EXPECT_EQ(label->Width(), c.Width);
        EXPECT_EQ(label->Height(), c.Height);
        label->Free();
    }
}

TEST_F(LabelTest, WithoutAutoSizeTheSizeStays) {
    TLabel* label = MakeLabel(10, 10, "System");
    label->SetAutoSize(false);
    // The caption has already sized the label to 42 by 15, so the odd bounds are set again once
    // auto-size is off.
    label->SetBounds(10, 10, 41, 13);
    label->SetCaption("System 100%");
    EXPECT_EQ(label->BoundsRect(), (RECT{10, 10, 51, 23}));
    label->SetAutoSize(true);
    // Switching auto-size on measures the present caption at once: 11 characters give 77 pixels,
    // and the height becomes 15.
    EXPECT_EQ(label->BoundsRect(), (RECT{10, 10, 10 + 77, 25}));
}

TEST_F(LabelTest, ParentColorFollowsTheForm) {
    TLabel* label = MakeLabel(10, 10, "GDI");
    EXPECT_TRUE(label->ParentColor());
    EXPECT_EQ(label->Color(), Form->Color());
    ShowForm();
    Form->SetColor(clAqua);
    EXPECT_EQ(label->Color(), clAqua);
    win::PumpPending();
    // The gap right of the first character box is the label's background.
    EXPECT_EQ(PixelAt(10 + 6, 10 + 5), Rgb(clAqua));
    // A colour of its own stops the following.
    label->SetColor(clYellow);
    EXPECT_FALSE(label->ParentColor());
    Form->SetColor(clWhite);
    EXPECT_EQ(label->Color(), clYellow);
    win::PumpPending();
    EXPECT_EQ(PixelAt(10 + 6, 10 + 5), Rgb(clYellow));
}

TEST_F(LabelTest, PaintFillsUnlessTransparentAndGreysWhenDisabled) {
    struct Case {
        const char* What;
        bool Transparent;
        bool Enabled;
        TColor Text, Background;
    };
    // The label's own colour is yellow in each case, so the form's colour at the background probe
    // shows that the label did not fill.
    const Case cases[] = {
        {"filled", false, true, clBlue, clYellow},
        {"transparent", true, true, clBlue, clBtnFace},
        {"disabled", false, false, clGrayText, clYellow},
    };
    ShowForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TLabel* label = MakeLabel(10, 10, "A");
        label->SetAutoSize(false);
        label->SetBounds(10, 10, 20, 20);
        label->SetColor(clYellow);
        label->Font()->SetColor(clBlue);
        label->SetTransparent(c.Transparent);
        label->SetEnabled(c.Enabled);
        win::PumpPending();
        EXPECT_EQ(PixelAt(10, 10), Rgb(c.Text));
        // (15, 15) within the label lies outside the 7 by 15 box of the "A" but inside the 20 by
        // 20 label.
        EXPECT_EQ(PixelAt(10 + 15, 10 + 15), Rgb(c.Background));
        label->Free();
        // The next label takes the same place, so the form first repaints the spot that this one
        // leaves.
        win::PumpPending();
    }
}

TEST_F(LabelTest, AlignmentPlacesTheTextInAFixedSizeLabel) {
    struct Case {
        TAlignment Alignment;
        int FirstColumn; // of "AB" in a 40-pixel label
    };
    // "AB" is 14 pixels wide, which leaves 26 of the 40 free: all of them lie before
    // right-justified text and half of them, 13, before centred text.
    const Case cases[] = {{taLeftJustify, 0}, {taRightJustify, 26}, {taCenter, 13}};
    ShowForm();
    TLabel* label = MakeLabel(10, 10, "AB");
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 40, 15);
    label->Font()->SetColor(clBlack);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Alignment);
        label->SetAlignment(c.Alignment);
        win::PumpPending();
        EXPECT_EQ(PixelAt(10 + c.FirstColumn, 15), Rgb(clBlack));
        // Left-justified text starts at the label's edge, so the pixel before it would belong to
        // the form and say nothing about the label.
        if (c.FirstColumn > 0) {
            EXPECT_EQ(PixelAt(10 + c.FirstColumn - 1, 15), Rgb(clBtnFace));
        }
    }
}

TEST_F(LabelTest, OnlyAWordWrappingLabelBreaksItsLines) {
    struct Case {
        bool WordWrap;
        TColor SecondLine; // at the start of the second line's box
    };
    const Case cases[] = {{true, clBlack}, {false, clBtnFace}};
    ShowForm();
    TLabel* label = MakeLabel(10, 10, "aa bb");
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 30, 40); // "aa bb" is 35 pixels wide
    label->Font()->SetColor(clBlack);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.WordWrap);
        label->SetWordWrap(c.WordWrap);
        win::PumpPending();
        // The second line's box begins 15 below the first, and the probe looks 2 pixels into it. A
        // width of 30 holds four characters, so "bb" has to move down when wrapping is on.
        EXPECT_EQ(PixelAt(10, 10 + 15 + 2), Rgb(c.SecondLine));
        EXPECT_EQ(PixelAt(10, 10 + 2), Rgb(clBlack));
    }
}

} // namespace
