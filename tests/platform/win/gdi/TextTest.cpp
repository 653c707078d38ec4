/*
 * Checks text metrics, extents, TextOut and DrawText, mostly by reading pixels back from a memory
 * canvas. Ink, Paper and Back are three distinct colours, so a pixel tells whether it was drawn,
 * left alone or filled as background. Expected positions are sums of cell positions and the ink
 * box of one probed glyph, which keeps the tests free of the glyph's shape. Loops that draw case
 * after case on the shared canvas wipe it first where old ink would spoil the result. Tests that
 * need another face drop the canvas and call Start again.
 */
#include "GdiFixture.h"

#include <string>

namespace {

// The fixed face: cells 15 high (ascent 12, descent 3), every character 7 wide.
constexpr int Cell = 15;
// Expected widths are written as multiples of this, so "abc" is 3 * 7 = 21 wide.
constexpr int Adv = 7;
constexpr COLORREF Ink = RGB(255, 0, 0);
constexpr COLORREF Paper = RGB(255, 255, 255);
constexpr COLORREF Back = RGB(0, 0, 255);

// Gives each test a fresh white canvas with red text on a blue background colour, in transparent
// mode. Tests that want the background filled switch to OPAQUE themselves.
class Text : public GdiFixture {
protected:
    static constexpr int W = 200, H = 100;

    void SetUp() override {
        // The base fixture comes first because the canvas needs a running system to get its device
        // context from.
        GdiFixture::SetUp();
        Canvas = std::make_unique<MemoryCanvas>(W, H, Paper);
        SetTextColor(Canvas->Dc, Ink);
        SetBkColor(Canvas->Dc, Back);
        SetBkMode(Canvas->Dc, TRANSPARENT);
    }
    void TearDown() override {
        // The canvas goes before the base fixture is torn down, the reverse of SetUp. Resetting is
        // harmless when a test has already dropped the canvas.
        Canvas.reset();
        GdiFixture::TearDown();
    }

    // The ink of one glyph as the engine draws it, relative to the glyph's cell.
    RECT GlyphInk() {
        // A canvas of its own keeps the probe's ink out of the one under test. The text is drawn
        // at (0, 0), so the bounds found are offsets within the 7 by 15 cell.
        MemoryCanvas probe(20, 20, Paper);
        SetTextColor(probe.Dc, Ink);
        SetBkMode(probe.Dc, TRANSPARENT);
        TextOut(probe.Dc, 0, 0, "x", 1);
        return InkBounds(probe.Dc, 20, 20, Ink);
    }

    RECT Ink_() { return InkBounds(Canvas->Dc, W, H, Ink); }
    // Reads the whole canvas pixel by pixel, so a count of 0 proves that the colour is nowhere on
    // it.
    int CountColour(COLORREF c) {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                n += GetPixel(Canvas->Dc, x, y) == c;
        return n;
    }
    // The range is half open: toX itself is not looked at, which lets neighbouring cells be tested
    // without overlap.
    bool InkInRow(int y, int fromX, int toX) {
        for (int x = fromX; x < toX; ++x)
            if (GetPixel(Canvas->Dc, x, y) == Ink)
                return true;
        return false;
    }

    std::unique_ptr<MemoryCanvas> Canvas;
};

TEST_F(Text, MetricsComeFromTheSelectedFont) {
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(Canvas->Dc, &tm));
    EXPECT_EQ(tm.tmHeight, Cell);
    EXPECT_EQ(tm.tmAscent, 12);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmWeight, FW_BOLD) << "the system font is bold";

    LOGFONT lf;
    lf.lfHeight = -8;
    lf.lfWeight = FW_NORMAL;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(Canvas->Dc, font);
    ASSERT_TRUE(GetTextMetrics(Canvas->Dc, &tm));
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmItalic, 1);
    EXPECT_EQ(tm.tmUnderlined, 1);
    // The average width stays 7 for the new font too, although weight, slant and underline differ.
    EXPECT_EQ(tm.tmAveCharWidth, Adv);
    // The old font is selected back first, because GDI objects must not be deleted while a device
    // context still has them selected.
    SelectObject(Canvas->Dc, old);
    DeleteObject(font);

    // Leading as the engine reports it.
    raster::FixedFaceSpec face;
    face.InternalLeading = 2;
    face.ExternalLeading = 3;
    // The canvas was made under the first face and must be gone before Start is called with
    // another one. The metrics below are therefore read from a new canvas.
    Canvas.reset();
    Start({.Face = face});
    MemoryCanvas other(4, 4);
    ASSERT_TRUE(GetTextMetrics(other.Dc, &tm));
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmExternalLeading, 3);
    EXPECT_FALSE(GetTextMetrics(other.Dc, nullptr));
}

TEST_F(Text, ExtentsCountBytesAndNeverSplitACharacter) {
    // Count is in bytes, while the width counts only whole characters. With the two-byte umlaut
    // followed by "b", 3 bytes give 14, 2 bytes give 7, and 1 byte leaves half a character and
    // gives 0.
    const struct {
        const char* Text;
        int Count;
        LONG Width;
    } cases[] = {
        {"abc", 3, 3 * Adv},
        {"abc", 2, 2 * Adv},
        {"", 0, 0},
        {"\xC3\xA4"
         "b",
         3, 2 * Adv}, // "äb"
        {"\xC3\xA4"
         "b",
         2, Adv},
        {"\xC3\xA4"
         "b",
         1, 0},
        {"\xE2\x82\xAC", 2, 0}, // the euro sign cut after two of its three bytes
    };
    for (const auto& c : cases) {
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint(Canvas->Dc, c.Text, c.Count, &size)) << c.Text;
        EXPECT_EQ(size.cx, c.Width) << c.Text << " / " << c.Count;
        // The height is a full cell even where the width is 0.
        EXPECT_EQ(size.cy, Cell);
    }
    SIZE size;
    // A negative count fails here, unlike in DrawText, where the cases below use -1 for text up to
    // its terminating zero.
    EXPECT_FALSE(GetTextExtentPoint(Canvas->Dc, "abc", -1, &size));
}

TEST_F(Text, TextOutDrawsFromTheTopLeftAndFillsTheCellWhenOpaque) {
    RECT glyph = GlyphInk();
    ASSERT_FALSE(IsRectEmpty(&glyph)) << "the test font draws ink";
    EXPECT_TRUE(TextOut(Canvas->Dc, 10, 20, "ab", 2));
    RECT ink = Ink_();
    EXPECT_EQ(ink.left, 10 + glyph.left);
    EXPECT_EQ(ink.top, 20 + glyph.top);
    // The right edge of the ink comes from the second character, whose cell starts at 10 + 7. This
    // counts on "b" reaching as far right in its cell as the probed "x".
    EXPECT_EQ(ink.right, 10 + Adv + glyph.right);
    EXPECT_EQ(CountColour(Back), 0) << "transparent mode fills nothing";

    SetBkMode(Canvas->Dc, OPAQUE);
    TextOut(Canvas->Dc, 50, 50, "ab", 2);
    // The scan starts 5 pixels before the text and goes past its end, so it catches both gaps
    // within the cells and filling outside them. The two cells cover x from 50 to 63 and y from 50
    // to 64.
    for (int y = 45; y < 70; ++y)
        for (int x = 45; x < 70; ++x) {
            bool inCells = x >= 50 && x < 50 + 2 * Adv && y >= 50 && y < 50 + Cell;
            COLORREF c = GetPixel(Canvas->Dc, x, y);
            ASSERT_EQ(c == Back || c == Ink, inCells) << x << "," << y;
        }
    EXPECT_FALSE(TextOut(Canvas->Dc, 0, 0, "ab", -1));
}

// One measuring case. Width sets the room available, and Right and Bottom are the size expected
// back; Bottom is also the expected return value.
struct MeasureCase {
    const char* Name;
    const char* Text;
    int Count;
    UINT Format;
    LONG Width; // of the rectangle given
    int Right;  // extent returned, relative to the rectangle's left and top
    int Bottom;
};

TEST_F(Text, MeasuringGivesTheWidestLineAndAllLines) {
    // The widths follow from 7 pixels a character. A width of 50 holds 7 characters, so "aaa bbb"
    // (49) stays together and "ccc" wraps; a width of 30 holds 4, so ten letters without a blank
    // make lines of 4, 4 and 2. An expanded tab moves to the next multiple of 56: after "a" that
    // is 56, but after eight letters the pen is already at 56 and goes on to 112.
    const MeasureCase cases[] = {
        {"one line", "abc", -1, DT_SINGLELINE, 100, 3 * Adv, Cell},
        {"count limits", "abcdef", 2, DT_SINGLELINE, 100, 2 * Adv, Cell},
        {"LF breaks", "a\nbb", -1, 0, 100, 2 * Adv, 2 * Cell},
        {"CR breaks", "a\rbb", -1, 0, 100, 2 * Adv, 2 * Cell},
        {"CR LF is one break", "a\r\nbb", -1, 0, 100, 2 * Adv, 2 * Cell},
        {"two LFs make an empty line", "a\n\nb", -1, 0, 100, Adv, 3 * Cell},
        {"a final break adds no line", "abc\n", -1, 0, 100, 3 * Adv, Cell},
        {"single line keeps breaks as nothing", "a\nbb", -1, DT_SINGLELINE, 100, 3 * Adv, Cell},
        {"prefix hides itself", "&File", -1, DT_SINGLELINE, 100, 4 * Adv, Cell},
        {"double prefix is one &", "&&x", -1, DT_SINGLELINE, 100, 2 * Adv, Cell},
        {"trailing prefix is nothing", "ab&", -1, DT_SINGLELINE, 100, 2 * Adv, Cell},
        {"no prefix", "&&x", -1, DT_SINGLELINE | DT_NOPREFIX, 100, 3 * Adv, Cell},
        {"tab without expansion", "a\tb", -1, DT_SINGLELINE, 100, 2 * Adv, Cell},
        {"tab expanded to 8 characters", "a\tb", -1, DT_SINGLELINE | DT_EXPANDTABS, 100,
         8 * Adv + Adv, Cell},
        {"tab at a stop moves a whole stop", "abcdefgh\tb", -1, DT_SINGLELINE | DT_EXPANDTABS, 200,
         16 * Adv + Adv, Cell},
        {"word break", "aaa bbb ccc", -1, DT_WORDBREAK, 50, 7 * Adv, 2 * Cell},
        {"word break drops the blanks at the wrap", "aaa      bbb", -1, DT_WORDBREAK, 50, 3 * Adv,
         2 * Cell},
        {"a long word breaks at the line's end", "abcdefghij", -1, DT_WORDBREAK, 30, 4 * Adv,
         3 * Cell},
        {"word break keeps explicit breaks", "ab\ncd ef", -1, DT_WORDBREAK, 100, 5 * Adv, 2 * Cell},
        {"single line overrides word break", "aaa bbb ccc", -1, DT_WORDBREAK | DT_SINGLELINE, 50,
         11 * Adv, Cell},
        {"without word break long lines stay", "aaa bbb ccc", -1, 0, 50, 11 * Adv, Cell},
        {"a rectangle narrower than a character", "abc", -1, DT_WORDBREAK, 3, Adv, 3 * Cell},
        {"umlauts count as one character", "\xC3\xA4\xC3\xB6\xC3\xBC", -1, DT_SINGLELINE, 100,
         3 * Adv, Cell},
        {"a lone prefix is one empty line", "&", -1, DT_SINGLELINE, 100, 0, Cell},
    };
    for (const auto& c : cases) {
        // The origin is not (0, 0), so the check below also proves that measuring keeps left and
        // top and moves only right and bottom.
        RECT r{10, 20, 10 + c.Width, 90};
        int height = DrawText(Canvas->Dc, c.Text, c.Count, &r, c.Format | DT_CALCRECT);
        EXPECT_EQ(height, c.Bottom) << c.Name;
        EXPECT_EQ(r, (RECT{10, 20, 10 + c.Right, 20 + c.Bottom})) << c.Name;
    }
    EXPECT_EQ(CountColour(Ink), 0) << "measuring draws nothing";
}

TEST_F(Text, EmptyTextDrawsNothingAndMeasuresNothing) {
    // Three ways to have no text: an empty string, a count of 0, and a count that cuts the only
    // character in half.
    const struct {
        const char* Text;
        int Count;
    } cases[] = {{"", -1}, {"abc", 0}, {"\xC3\xA4", 1}};
    for (const auto& c : cases) {
        RECT r{10, 20, 100, 90};
        EXPECT_EQ(DrawText(Canvas->Dc, c.Text, c.Count, &r, DT_CALCRECT), 0) << c.Count;
        EXPECT_EQ(r, (RECT{10, 20, 10, 20}));
        // In opaque mode a stray background fill would show up as Back, which transparent mode
        // would hide.
        SetBkMode(Canvas->Dc, OPAQUE);
        RECT d{10, 20, 100, 90};
        EXPECT_EQ(DrawText(Canvas->Dc, c.Text, c.Count, &d, 0), 0);
        EXPECT_EQ(CountColour(Back), 0);
        EXPECT_EQ(d, (RECT{10, 20, 100, 90})) << "drawing leaves the rectangle";
    }
    // A tab width of 4 sits in the bit of DT_CALCRECT: drawing an empty text so leaves the
    // rectangle alone.
    RECT tabbed{10, 20, 100, 90};
    // 4 << 8 is 0x400, the same bit as DT_CALCRECT, so DT_TABSTOP has to decide which meaning
    // holds.
    EXPECT_EQ(DrawText(Canvas->Dc, "", 0, &tabbed, DT_EXPANDTABS | DT_TABSTOP | (4 << 8)), 0);
    EXPECT_EQ(tabbed, (RECT{10, 20, 100, 90}));
    RECT r{0, 0, 10, 10};
    EXPECT_EQ(DrawText(Canvas->Dc, nullptr, 3, &r, 0), 0);
    EXPECT_EQ(DrawText(Canvas->Dc, "abc", 3, nullptr, 0), 0);
}

TEST_F(Text, AlignmentAndVerticalPlacement) {
    RECT glyph = GlyphInk();
    // The rectangle used is 100 by 45 and the text 21 by 15. Centring gives a left of (100 - 21) /
    // 2 = 39 and a top of (45 - 15) / 2 = 15. The result is the distance from the rectangle's top
    // to the bottom of the text, so vertical centring returns 15 + 15 = 30 and not just the text's
    // height.
    const struct {
        const char* Name;
        UINT Format;
        int Left, Top; // of the first cell, relative to the rectangle
        int Result;
    } cases[] = {
        {"left top", DT_SINGLELINE, 0, 0, Cell},
        {"centre", DT_SINGLELINE | DT_CENTER, (100 - 3 * Adv) / 2, 0, Cell},
        {"right", DT_SINGLELINE | DT_RIGHT, 100 - 3 * Adv, 0, Cell},
        {"vertical centre", DT_SINGLELINE | DT_VCENTER, 0, (45 - Cell) / 2, (45 - Cell) / 2 + Cell},
        {"bottom", DT_SINGLELINE | DT_BOTTOM, 0, 45 - Cell, 45},
        {"centre both ways", DT_SINGLELINE | DT_CENTER | DT_VCENTER, (100 - 3 * Adv) / 2,
         (45 - Cell) / 2, (45 - Cell) / 2 + Cell},
        {"vertical centre needs a single line", DT_VCENTER, 0, 0, Cell},
        {"bottom needs a single line", DT_BOTTOM, 0, 0, Cell},
    };
    for (const auto& c : cases) {
        // Wipes the ink of the case before, which would otherwise widen the bounds read below.
        PatBlt(Canvas->Dc, 0, 0, W, H, WHITENESS);
        RECT r{20, 10, 120, 55};
        EXPECT_EQ(DrawText(Canvas->Dc, "abc", -1, &r, c.Format), c.Result) << c.Name;
        RECT ink = Ink_();
        EXPECT_EQ(ink.left, 20 + c.Left + glyph.left) << c.Name;
        EXPECT_EQ(ink.top, 10 + c.Top + glyph.top) << c.Name;
    }
}

TEST_F(Text, TabStopsCanBeSetInTheFormatsHighByte) {
    RECT glyph = GlyphInk();
    // With a tab width of 2 the "b" starts at 14, with 3 at 21. DT_TABSTOP with a zero high byte
    // falls back to 8 characters, which is 56.
    const struct {
        UINT Format;
        int SecondCell; // where "b" of "a<tab>b" starts
    } cases[] = {
        {DT_EXPANDTABS, 8 * Adv},
        {DT_EXPANDTABS | DT_TABSTOP | (2 << 8), 2 * Adv},
        {DT_EXPANDTABS | DT_TABSTOP | (3 << 8), 3 * Adv},
        {DT_EXPANDTABS | DT_TABSTOP, 8 * Adv}, // no count given: the usual 8
        {0, Adv},                              // not expanded: the tab takes no room
    };
    for (const auto& c : cases) {
        PatBlt(Canvas->Dc, 0, 0, W, H, WHITENESS);
        RECT r{0, 0, 150, 30};
        DrawText(Canvas->Dc, "a\tb", -1, &r, DT_SINGLELINE | c.Format);
        // Only the right edge is compared: "b" is the last character, so the rightmost ink belongs
        // to it.
        EXPECT_EQ(Ink_().right, c.SecondCell + glyph.right) << c.Format;
    }
}

TEST_F(Text, EachWrappedLineIsAlignedOnItsOwn) {
    RECT glyph = GlyphInk();
    // The text is 9 characters or 63 pixels long and the rectangle is 50 wide, so "c" goes to a
    // second line.
    RECT r{0, 0, 50, 60};
    EXPECT_EQ(DrawText(Canvas->Dc, "aaa bbb c", -1, &r, DT_WORDBREAK | DT_RIGHT), 2 * Cell);
    // Second line "c": its cell starts one character from the right edge.
    EXPECT_FALSE(InkInRow(Cell + glyph.top, 0, 50 - Adv));
    // The one character on the second line fills x from 43 to 49. The row tested is the topmost
    // inked row of a glyph, moved down by one cell.
    EXPECT_TRUE(InkInRow(Cell + glyph.top, 50 - Adv, 50));
    // First line "aaa bbb" (49 wide) ends at the edge as well, so it starts at 1.
    EXPECT_FALSE(InkInRow(glyph.top, 0, 1 + glyph.left));
    EXPECT_TRUE(InkInRow(glyph.top, 1 + glyph.left, 1 + glyph.right));
}

TEST_F(Text, DrawingIsClippedToTheRectangleUnlessNoClip) {
    const struct {
        const char* Name;
        UINT Format;
        bool Clipped;
    } cases[] = {
        {"left", DT_SINGLELINE, true},
        {"centred, both sides", DT_SINGLELINE | DT_CENTER, true},
        {"right", DT_SINGLELINE | DT_RIGHT, true},
        {"not clipped", DT_SINGLELINE | DT_CENTER | DT_NOCLIP, false},
    };
    for (const auto& c : cases) {
        PatBlt(Canvas->Dc, 0, 0, W, H, WHITENESS);
        // The 14 characters are 98 wide and the rectangle is 35, so centred text sticks out by
        // about 31 on either side. The height of 8 cuts the 15-high cell as well.
        RECT r{60, 10, 95, 18}; // narrower than the text and lower than a cell
        DrawText(Canvas->Dc, "abcdefghijklmn", -1, &r, c.Format);
        RECT ink = Ink_();
        // Bounds of a canvas without ink would make the comparisons below meaningless, so some ink
        // has to be there first.
        ASSERT_FALSE(IsRectEmpty(&ink)) << c.Name;
        if (c.Clipped) {
            EXPECT_GE(ink.left, r.left) << c.Name;
            EXPECT_LE(ink.right, r.right) << c.Name;
            EXPECT_LE(ink.bottom, r.bottom) << c.Name;
        } else {
            EXPECT_LT(ink.left, r.left) << c.Name;
            EXPECT_GT(ink.right, r.right) << c.Name;
        }
    }
    // Centred text wider than its rectangle shows its middle.
    PatBlt(Canvas->Dc, 0, 0, W, H, WHITENESS);
    // Now tall enough for a whole cell, so only the sides are cut. Ink within one character of
    // both edges shows that the text fills the visible width.
    RECT r{60, 10, 95, 40};
    DrawText(Canvas->Dc, "abcdefghijklmn", -1, &r, DT_SINGLELINE | DT_CENTER);
    RECT ink = Ink_();
    EXPECT_LE(ink.left, r.left + Adv);
    EXPECT_GE(ink.right, r.right - Adv);
}

TEST_F(Text, PrefixUnderlinesTheNextCharacter) {
    RECT glyph = GlyphInk();
    const int underlineRow = 12 + 1; // one below the baseline of the fixed face
    // InkInRow can't tell an underline from a glyph, so the test only means something if no glyph
    // reaches this row.
    ASSERT_LE(glyph.bottom, underlineRow) << "the glyphs leave the underline row free";
    // UnderlinedCell counts characters as drawn, with the prefix gone: in "a&bc" the underlined
    // "b" is cell 1. A doubled prefix draws one "&" and underlines nothing.
    const struct {
        const char* Text;
        UINT Format;
        int UnderlinedCell; // -1: none
    } cases[] = {
        {"&ab", 0, 0}, {"a&bc", 0, 1}, {"&&ab", 0, -1}, {"ab&", 0, -1}, {"&ab", DT_NOPREFIX, -1},
    };
    for (const auto& c : cases) {
        PatBlt(Canvas->Dc, 0, 0, W, H, WHITENESS);
        RECT r{0, 0, 100, 30};
        DrawText(Canvas->Dc, c.Text, -1, &r, DT_SINGLELINE | c.Format);
        // Cells that should have no underline are checked as well, so one under the wrong
        // character fails twice.
        for (int cell = 0; cell < 4; ++cell)
            EXPECT_EQ(InkInRow(underlineRow, cell * Adv, cell * Adv + Adv),
                      cell == c.UnderlinedCell)
                << c.Text << " cell " << cell;
    }
}

TEST_F(Text, OpaqueModeFillsEachLinesCellBox) {
    SetBkMode(Canvas->Dc, OPAQUE);
    RECT r{0, 0, 100, 60};
    DrawText(Canvas->Dc, "ab\nabcd", -1, &r, 0);
    // The probes sit on either side of the box edges. The first line is 14 wide and 15 high, so
    // (13, 14) is its last filled pixel and (14, 2) is outside, even though the second line is 28
    // wide. (0, 30) lies just below both lines.
    const struct {
        int X, Y;
        bool Covered;
    } probes[] = {{0, 0, true},           {2 * Adv - 1, Cell - 1, true},
                  {2 * Adv, 2, false},    {4 * Adv - 1, Cell, true},
                  {4 * Adv, Cell, false}, {0, 2 * Cell, false}};
    for (const auto& p : probes) {
        COLORREF c = GetPixel(Canvas->Dc, p.X, p.Y);
        EXPECT_EQ(c == Back || c == Ink, p.Covered) << p.X << "," << p.Y;
    }
}

TEST_F(Text, ExternalLeadingIsAddedOnlyWhenAskedFor) {
    raster::FixedFaceSpec face;
    face.ExternalLeading = 2;
    // The fixture's canvas belongs to the face that Start is about to replace.
    Canvas.reset();
    Start({.Face = face});
    MemoryCanvas canvas(100, 100);
    RECT r{0, 0, 100, 100};
    EXPECT_EQ(DrawText(canvas.Dc, "a\nb\nc", -1, &r, DT_CALCRECT), 3 * Cell);
    // The leading counts for the last line too: 3 * (15 + 2) = 51. The rectangle was shrunk by the
    // call before, which doesn't matter, since lines are not wrapped without DT_WORDBREAK.
    EXPECT_EQ(DrawText(canvas.Dc, "a\nb\nc", -1, &r, DT_CALCRECT | DT_EXTERNALLEADING),
              3 * (Cell + 2));
}

TEST_F(Text, DrawnTextIsRecordedAsDamage) {
    raster::Surface surface(100, 50, 0);
    HDC dc = win::CreateSurfaceDC(&surface, {0, 0}, raster::Region(surface.Bounds()));
    // Opaque mode makes the whole cells count as drawn, so the damage has a size that doesn't
    // depend on the glyphs.
    SetBkMode(dc, OPAQUE);
    RECT r{10, 10, 90, 40};
    DrawText(dc, "abc", -1, &r, DT_SINGLELINE);
    raster::Rect damage = win::SurfaceDCDamage(dc);
    // The damage is held between two bounds: at least the three cells from (10, 10) to (31, 25),
    // and at most the rectangle given to DrawText.
    EXPECT_TRUE(damage.Contains(raster::Rect{10, 10, 10 + 3 * Adv, 10 + Cell}));
    EXPECT_TRUE((raster::Rect{r.left, r.top, r.right, r.bottom}).Contains(damage));
    // The device context draws into the local surface and so has to go before it.
    win::DeleteSurfaceDC(dc);
}

} // namespace
