/*
 * Checks that text layout and decoding replace whatever their output arguments held before. One
 * test runs a sequence of texts through the same line vector and compares it after each step with
 * a layout made from nothing, and the other decodes into a string that already has text in it.
 */
#include "platform/win/gdi/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace win {
namespace {

// Compares the sizes before the contents, since the inner loops index b with the bounds of a.
bool SameLines(const std::vector<LaidLine>& a, const std::vector<LaidLine>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].Width != b[i].Width || a[i].Glyphs.size() != b[i].Glyphs.size())
            return false;
        for (std::size_t k = 0; k < a[i].Glyphs.size(); ++k) {
            const LaidGlyph& x = a[i].Glyphs[k];
            const LaidGlyph& y = b[i].Glyphs[k];
            if (x.Code != y.Code || x.X != y.X || x.Advance != y.Advance ||
                x.Underline != y.Underline)
                return false;
        }
    }
    return true;
}

// Laying out into lines that held another layout gives what a fresh layout gives: nothing of the
// earlier text (more lines, longer lines, wrapped words) is left behind.
TEST(TextLayout, ReusedLinesHoldOnlyTheNewLayout) {
    auto font = raster::CreateFixedEngine()->Open({});
    LayoutOptions wrap;
    wrap.WordBreak = true;
    wrap.Prefix = true;
    // Five characters fit on a line, so "aaaa bbbb" has to wrap after its first word.
    wrap.MaxWidth = 5 * font->GlyphFor(U'a').Advance;
    LayoutOptions single;
    single.SingleLine = true;
    const struct {
        std::u32string Text;
        const LayoutOptions& Options;
    } sequence[] = {
        {U"aaaa bbbb cccc dddd\neeee &ffff gg", wrap},
        {U"x", single},
        {U"abcdefghijklmnop qr", wrap},
        {U"", wrap},
        {U"&a b\r\nc", wrap},
        {U"one two three four five six", wrap},
        {U"a\tb", single},
    };
    // Lives outside the loop on purpose: each step must find the lines of the step before it.
    std::vector<LaidLine> reused;
    for (const auto& step : sequence) {
        SCOPED_TRACE(std::string(step.Text.begin(), step.Text.end()));
        LayoutText(step.Text, *font, step.Options, reused);
        EXPECT_TRUE(SameLines(reused, LayoutText(step.Text, *font, step.Options)));
    }
}

TEST(TextLayout, DecodingIntoABufferReplacesItsContents) {
    std::u32string out = U"left over from before";
    // The second character takes two bytes, so three bytes decode to two characters.
    DecodeText("a\xC3\xA4", 3, out);
    EXPECT_EQ(out, U"a\u00E4");
    DecodeText("a\xC3\xA4", 2, out); // the cut character is left out
    EXPECT_EQ(out, U"a");
    DecodeText(nullptr, 4, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace win
