/*
 * Tests the font engines through what they return: metrics, glyph bitmaps, text widths and pointer
 * identity. The FreeType tests share one engine for the whole suite and check relations between
 * numbers, because the installed faces differ from machine to machine. The fixed engine has no
 * such freedom and is held to exact values. The test of the built-in fallback creates an engine of
 * its own, since it must see a changed environment.
 */
#include "platform/raster/Font.h"
#include "platform/raster/Painter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace raster {
namespace {

// The sum is a pixel count only because glyph bytes are 0 or 1, which GlyphsAreMonochrome checks.
// Each character is counted by itself, wherever its neighbours would be drawn.
int Ink(Font& font, std::u32string_view text) {
    int n = 0;
    for (char32_t c : text)
        for (std::uint8_t b : font.GlyphFor(c).Bits)
            n += b;
    return n;
}

// Checks what must hold for whichever face was found. InternalLeading has to stay below Height, so
// that the em height, Height - InternalLeading, is at least 1.
void ExpectConsistentMetrics(Font& font, const std::string& what) {
    const FontMetrics& m = font.Metrics();
    EXPECT_EQ(m.Height, m.Ascent + m.Descent) << what;
    EXPECT_GT(m.Ascent, 0) << what;
    EXPECT_GE(m.Descent, 0) << what;
    EXPECT_GE(m.InternalLeading, 0) << what;
    EXPECT_LT(m.InternalLeading, m.Height) << what;
    EXPECT_GE(m.ExternalLeading, 0) << what;
    EXPECT_EQ(m.AveCharWidth, font.GlyphFor(U'x').Advance) << what;
    EXPECT_GE(m.MaxCharWidth, m.AveCharWidth) << what;
    EXPECT_GE(m.UnderlineThickness, 1) << what;
    EXPECT_GE(m.UnderlinePosition, 1) << what;
}

class FreeTypeFonts : public testing::Test {
protected:
    // The suite owns the released pointer and TearDownTestSuite deletes it. One engine for all
    // tests is also what lets separate Open calls be compared by pointer.
    static void SetUpTestSuite() { Engine = CreateFreeTypeEngine().release(); }
    static void TearDownTestSuite() {
        delete Engine;
        Engine = nullptr;
    }
    static std::shared_ptr<Font> Open(std::string face, int height, int weight = 400,
                                      bool italic = false) {
        // The sign of the height chooses its meaning: -13 is an em of 13 pixels, 13 is a cell of
        // at most 13, and 0 is the default size.
        return Engine->Open({face, height, weight, italic});
    }
    static FontEngine* Engine;
};
FontEngine* FreeTypeFonts::Engine = nullptr;

TEST_F(FreeTypeFonts, PlatformAndUnknownNamesLandOnTheInstalledSansSerif) {
    // The reference is whatever family the machine gives for "sans-serif", so no particular font
    // has to be installed for the names below.
    const std::string sans = Open("sans-serif", -13)->FamilyName();
    ASSERT_FALSE(sans.empty());
    // "Fixed" is the built-in face. Without this stop, a machine with no fonts would compare
    // "Fixed" with "Fixed" and pass the loop.
    ASSERT_NE(sans, "Fixed") << "no installed face was found";
    for (const std::string name :
         {"System", "MS Sans Serif", "ms sans serif", "", "Qwxz Nonexistent Face 42"}) {
        auto font = Open(name, -13);
        ASSERT_NE(font, nullptr) << name;
        EXPECT_EQ(font->FamilyName(), sans) << name;
        ExpectConsistentMetrics(*font, name);
        EXPECT_GT(Ink(*font, U"Speicher"), 0) << name;
    }
    // An installed family asked for by name is honoured.
    EXPECT_EQ(Open("DejaVu Serif", -13)->FamilyName(), "DejaVu Serif");
}

TEST_F(FreeTypeFonts, BoldAndItalicChangeTheGlyphs) {
    auto normal = Open("MS Sans Serif", -11);
    auto bold = Open("MS Sans Serif", -11, 700);
    auto semibold = Open("MS Sans Serif", -11, 600);
    auto medium = Open("MS Sans Serif", -11, 500);
    auto italic = Open("MS Sans Serif", -11, 400, true);
    EXPECT_GT(Ink(*bold, U"Hamburg"), Ink(*normal, U"Hamburg"));
    // These compare shared pointers, so 600 and 700 must give the very same font object, not just
    // equal looks.
    EXPECT_EQ(semibold, bold) << "600 and above is bold";
    EXPECT_EQ(medium, normal) << "below 600 is normal";
    // A slanted letter may have as many pixels as an upright one, so the bitmaps are compared
    // instead of the ink.
    EXPECT_NE(italic->GlyphFor(U'l').Bits, normal->GlyphFor(U'l').Bits);
    ExpectConsistentMetrics(*bold, "bold");
    ExpectConsistentMetrics(*italic, "italic");
}

TEST_F(FreeTypeFonts, NegativeHeightIsTheEmHeight) {
    for (int em : {6, 8, 11, 12, 13, 24, 40}) {
        auto font = Open("System", -em);
        const FontMetrics& m = font->Metrics();
        EXPECT_EQ(m.Height - m.InternalLeading, em) << em;
        ExpectConsistentMetrics(*font, std::to_string(-em));
    }
    // Zero asks for the default size, which is 13 pixels.
    const FontMetrics& m = Open("System", 0)->Metrics();
    EXPECT_EQ(m.Height - m.InternalLeading, 13);
}

// Sizes of one face share the opened file; each still renders at its own size, however their
// glyphs are asked for in turn.
TEST_F(FreeTypeFonts, SizesOfOneFaceRenderAtTheirOwnSize) {
    // The sizes differ by a factor of 3 but only a factor of 2 is required, which leaves room for
    // rounding to whole pixels.
    auto small = Open("MS Sans Serif", -9, 700);
    auto large = Open("MS Sans Serif", -27, 700);
    for (char32_t c : {U'M', U'g', U'W', U'q'}) {
        // Large and small take turns for every character, so a size left set on the shared face by
        // one font would show in the other's glyph.
        const Glyph& big = large->GlyphFor(c);
        const Glyph& little = small->GlyphFor(c);
        EXPECT_GE(big.Height, 2 * little.Height) << char(c);
        EXPECT_GE(big.Advance, 2 * little.Advance) << char(c);
    }
    EXPECT_EQ(small->Metrics().Height - small->Metrics().InternalLeading, 9);
    EXPECT_EQ(large->Metrics().Height - large->Metrics().InternalLeading, 27);
}

TEST_F(FreeTypeFonts, PositiveHeightIsTheLargestCellThatFits) {
    for (int cell : {8, 10, 13, 15, 16, 20, 33}) {
        auto font = Open("MS Sans Serif", cell);
        const FontMetrics& m = font->Metrics();
        EXPECT_LE(m.Height, cell) << cell;
        // One em pixel more would no longer fit.
        const int em = m.Height - m.InternalLeading;
        // For a cell of 16, if the chosen em is 13, then an em of 14 must give a Height above 16.
        // Otherwise a larger font would have fitted.
        EXPECT_GT(Open("MS Sans Serif", -(em + 1))->Metrics().Height, cell) << cell;
        ExpectConsistentMetrics(*font, std::to_string(cell));
    }
}

TEST_F(FreeTypeFonts, ExtremeHeightsStillGiveAUsableFont) {
    // INT_MIN has no positive counterpart in an int, so the engine cannot simply negate it. The
    // glyph request below has no expectation: it only has to return.
    for (int height : {INT_MIN, INT_MAX, 1, -1}) {
        auto font = Open("System", height);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Metrics().Height, font->Metrics().Ascent + font->Metrics().Descent);
        EXPECT_GE(font->Metrics().Height, 0);
        font->GlyphFor(U'W');
    }
}

TEST_F(FreeTypeFonts, GlyphsAreMonochrome) {
    auto font = Open("System", -13);
    for (char32_t c : std::u32string(U"AWgjy\u00e4\u00df\u20ac?\uFFFD\U0001F600 ")) {
        const Glyph& g = font->GlyphFor(c);
        ASSERT_EQ(g.Bits.size(), size_t(g.Width) * g.Height);
        for (std::uint8_t b : g.Bits)
            ASSERT_TRUE(b == 0 || b == 1) << int(b);
        // This includes the space and characters the face may lack; a zero advance would draw the
        // next character on top.
        EXPECT_GT(g.Advance, 0);
    }
    EXPECT_GT(Ink(*font, U"A"), 0);
    EXPECT_EQ(Ink(*font, U" "), 0);
    // The glyph cache hands out the same glyph each time.
    EXPECT_EQ(&font->GlyphFor(U'A'), &font->GlyphFor(U'A'));
}

TEST_F(FreeTypeFonts, DrawnTextIsTheGlyphBitsInOneColour) {
    auto font = Open("MS Sans Serif", -11, 700);
    Surface s(100, 20, 0x00FFFFFF);
    // The pixel count below matches only while no glyph is cut off by the 100 by 20 surface or
    // overlaps another.
    const int advance = Painter(s).DrawGlyphs(*font, 2, 14, U"Frei: 12 KB", 0x00000000);
    EXPECT_EQ(advance, font->TextWidth(U"Frei: 12 KB"));
    int black = 0;
    for (Pixel p : s.Pixels()) {
        ASSERT_TRUE(p == 0x00FFFFFF || p == 0x00000000);
        black += p == 0;
    }
    // The spaces are left out because they have no ink, as GlyphsAreMonochrome checks.
    EXPECT_EQ(black, Ink(*font, U"Frei:12KB"));
}

TEST_F(FreeTypeFonts, OpeningTheSameRequestTwiceGivesTheSameFont) {
    EXPECT_EQ(Open("System", -13), Open("System", -13));
    EXPECT_NE(Open("System", -13), Open("System", -14));
}

TEST(FreeTypeFontsWithoutFaces, FallBackToTheBuiltInFace) {
    // A fontconfig configuration that knows no font directory at all.
    const auto config = std::filesystem::temp_directory_path() /
                        ("vantrel-empty-fonts-" + std::to_string(::getpid()) + ".conf");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the engine reads it.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* old = std::getenv("FONTCONFIG_FILE");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
    {
        // The inner scope destroys font and engine before the environment is restored and the file
        // removed.
        auto engine = CreateFreeTypeEngine();
        auto font = engine->Open({"System", -13, 400, false});
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->FamilyName(), "Fixed");
        EXPECT_GT(font->Metrics().Height, 0);
        EXPECT_GT(font->TextWidth(U"abc"), 0);
    }
    // A variable that was not set is removed again, as an empty value is not the same as none.
    if (old != nullptr)
        ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        ::unsetenv("FONTCONFIG_FILE");
    std::filesystem::remove(config);
}

TEST(FixedEngine, MetricsAreExactlyTheGivenOnes) {
    const std::vector<FixedFaceSpec> faces = {
        {12, 3, 0, 0, 7}, {10, 2, 2, 1, 6}, {1, 0, 0, 0, 1}, {20, 5, 4, 3, 12}};
    for (const FixedFaceSpec& face : faces) {
        auto engine = CreateFixedEngine(face);
        // Whatever is asked for, the face is the same.
        for (const FontRequest& request :
             {FontRequest{"System", -13, 400, false}, FontRequest{"Arial", 40, 700, true}}) {
            auto font = engine->Open(request);
            const FontMetrics& m = font->Metrics();
            EXPECT_EQ(m.Ascent, face.Ascent);
            EXPECT_EQ(m.Descent, face.Descent);
            EXPECT_EQ(m.Height, face.Ascent + face.Descent);
            EXPECT_EQ(m.InternalLeading, face.InternalLeading);
            EXPECT_EQ(m.ExternalLeading, face.ExternalLeading);
            EXPECT_EQ(m.AveCharWidth, face.Advance);
            EXPECT_EQ(m.MaxCharWidth, face.Advance);

            const Glyph& box = font->GlyphFor(U'\u00e4');
            // For the face with an advance of 1 the box has width 0, so Bits must be empty there.
            EXPECT_EQ(box.Width, face.Advance - 1);
            EXPECT_EQ(box.Height, face.Ascent);
            EXPECT_EQ(box.BearingX, 0);
            EXPECT_EQ(box.BearingY, face.Ascent);
            EXPECT_EQ(box.Advance, face.Advance);
            // Compared with as many ones as it has bytes, so the box is solid.
            EXPECT_EQ(box.Bits, std::vector<std::uint8_t>(box.Bits.size(), 1));
            EXPECT_EQ(box.Bits.size(), size_t(box.Width) * box.Height);

            const Glyph& space = font->GlyphFor(U' ');
            EXPECT_EQ(space.Advance, face.Advance);
            EXPECT_EQ(Ink(*font, U" "), 0);
            EXPECT_EQ(font->TextWidth(U"ab c"), 4 * face.Advance);
        }
    }
}

} // namespace
} // namespace raster
