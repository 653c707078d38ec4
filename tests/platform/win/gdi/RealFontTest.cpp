/*
 * Runs text measuring and drawing with real fonts switched on. The font is selected first, because
 * its metrics set the limits for what follows: the measured height must equal the cell height, and
 * the blue pixels drawn must stay inside the measured box. The canvas is white, so blue marks the
 * text alone.
 */
#include "GdiFixture.h"

#include <cstring>

namespace {

// The installed sans-serif face through FreeType, as the program draws with it.
class RealFont : public GdiFixture {
protected:
    void SetUp() override { Start({.RealFonts = true}); }
};

TEST_F(RealFont, MeasuresAndDrawsUmlautsWithinTheCell) {
    MemoryCanvas canvas(200, 60, RGB(255, 255, 255));
    LOGFONT lf;
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(canvas.Dc, font);

    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.Dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11) << "a negative height is the em height";
    EXPECT_GT(tm.tmAveCharWidth, 0);

    const char* text = "\xC3\x84rger &g"; // "Ärger &g"
    RECT measured{10, 10, 190, 50};
    int height = DrawText(canvas.Dc, text, -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(height, tm.tmHeight);
    SIZE plain;
    // The length counts bytes, not letters: the umlaut takes two in UTF-8 and the other six
    // characters one each, which makes 8.
    GetTextExtentPoint(canvas.Dc, "\xC3\x84rger g", 8, &plain);
    EXPECT_EQ(measured.right - measured.left, plain.cx) << "the prefix takes no room";

    SetTextColor(canvas.Dc, RGB(0, 0, 255));
    SetBkMode(canvas.Dc, TRANSPARENT);
    RECT r{10, 10, 190, 50};
    DrawText(canvas.Dc, text, -1, &r, DT_SINGLELINE);
    RECT ink = InkBounds(canvas.Dc, 200, 60, RGB(0, 0, 255));
    ASSERT_FALSE(IsRectEmpty(&ink));
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 10 + tm.tmHeight);
    // One extra column is allowed on the right.
    EXPECT_LE(ink.right, 10 + plain.cx + 1);

    SelectObject(canvas.Dc, old);
    EXPECT_TRUE(DeleteObject(font));
}

} // namespace
