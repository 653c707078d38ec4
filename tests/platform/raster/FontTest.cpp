#include "platform/raster/Font.h"
#include "platform/raster/Painter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace raster {
namespace {

int Ink(Font& font, std::u32string_view text) {
    int n = 0;
    for (char32_t c : text)
        for (std::uint8_t b : font.GlyphFor(c).Bits)
            n += b;
    return n;
}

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
    static void SetUpTestSuite() { Engine = CreateFreeTypeEngine().release(); }
    static void TearDownTestSuite() {
        delete Engine;
        Engine = nullptr;
    }
    static std::shared_ptr<Font> Open(std::string face, int height, int weight = 400,
                                      bool italic = false) {
        return Engine->Open({face, height, weight, italic});
    }
    static FontEngine* Engine;
};
FontEngine* FreeTypeFonts::Engine = nullptr;

TEST_F(FreeTypeFonts, PlatformAndUnknownNamesLandOnTheInstalledSansSerif) {
    const std::string sans = Open("sans-serif", -13)->FamilyName();
    ASSERT_FALSE(sans.empty());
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
    EXPECT_EQ(semibold, bold) << "600 and above is bold";
    EXPECT_EQ(medium, normal) << "below 600 is normal";
    EXPECT_NE(italic->GlyphFor(U'l').Bits, normal->GlyphFor(U'l').Bits);
    ExpectConsistentMetrics(*bold, "bold");
    ExpectConsistentMetrics(*italic, "italic");
}

// A face asked for by name comes in every size; the platform's face only in its fixed sizes.
TEST_F(FreeTypeFonts, NegativeHeightIsTheEmHeight) {
    for (int em : {6, 8, 11, 12, 13, 17, 24, 40}) {
        auto font = Open("DejaVu Sans", -em);
        const FontMetrics& m = font->Metrics();
        EXPECT_EQ(m.Height - m.InternalLeading, em) << em;
        ExpectConsistentMetrics(*font, std::to_string(-em));
    }
    // Zero asks for the default size, which is 13 pixels.
    for (const char* face : {"DejaVu Sans", "System"}) {
        const FontMetrics& m = Open(face, 0)->Metrics();
        EXPECT_EQ(m.Height - m.InternalLeading, 13) << face;
    }
}

// Sizes of one face share the opened file; each still renders at its own size, however their
// glyphs are asked for in turn.
TEST_F(FreeTypeFonts, SizesOfOneFaceRenderAtTheirOwnSize) {
    auto small = Open("DejaVu Sans", -9, 700);
    auto large = Open("DejaVu Sans", -27, 700);
    for (char32_t c : {U'M', U'g', U'W', U'q'}) {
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
        auto font = Open("DejaVu Sans", cell);
        const FontMetrics& m = font->Metrics();
        EXPECT_LE(m.Height, cell) << cell;
        // One em pixel more would no longer fit.
        const int em = m.Height - m.InternalLeading;
        EXPECT_GT(Open("DejaVu Sans", -(em + 1))->Metrics().Height, cell) << cell;
        ExpectConsistentMetrics(*font, std::to_string(cell));
    }
}

// The platform's face, like a raster font: a request between two sizes gets the smaller one, a
// request under the smallest gets the smallest.
TEST_F(FreeTypeFonts, ThePlatformFaceComesInFixedSizes) {
    const int sizes[] = {11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26,
                         28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 96};
    struct EmCase {
        int Height;
        int Em;
    };
    const EmCase ems[] = {
        {-6, 11},  {-7, 11},  {-8, 11},  {-9, 11},  {-10, 11}, {-11, 11}, {-12, 12},
        {-13, 13}, {-14, 14}, {-15, 15}, {-16, 16}, {-17, 16}, {-18, 18}, {-19, 18},
        {-20, 20}, {-21, 20}, {-22, 22}, {-23, 22}, {-24, 24}, {-25, 24}, {-26, 26},
        {-27, 26}, {-28, 28}, {-29, 28}, {-30, 28}, {-31, 28}, {-32, 32}, {-33, 32},
        {-34, 32}, {-35, 32}, {-36, 36}, {-37, 36}, {-38, 36}, {-39, 36}, {-40, 40},
    };
    for (int weight : {400, 700}) {
        for (const EmCase& c : ems) {
            const FontMetrics& m = Open("MS Sans Serif", c.Height, weight)->Metrics();
            EXPECT_EQ(m.Height - m.InternalLeading, c.Em) << c.Height << " weight " << weight;
        }
        // A cell height gets the largest size whose cell fits, read from the same face asked for
        // by its name at that size; the smallest when none fits.
        for (int cell = 8; cell <= 40; ++cell) {
            int expected = sizes[0];
            for (int size : sizes)
                if (Open("DejaVu Sans Condensed", -size, weight)->Metrics().Height <= cell)
                    expected = size;
            const FontMetrics& m = Open("System", cell, weight)->Metrics();
            EXPECT_EQ(m.Height - m.InternalLeading, expected) << cell << " weight " << weight;
        }
    }
}

// The smallest size reads: every printable Latin-1 character, in both weights, has a glyph of
// its own ("I" and "l", the bold acute and circumflex over capitals run together most easily).
TEST_F(FreeTypeFonts, TheSmallestSizeTellsTheCharactersApart) {
    for (int weight : {400, 700}) {
        auto font = Open("MS Sans Serif", -6, weight);
        std::map<std::tuple<int, int, int, int, std::vector<std::uint8_t>>, char32_t> seen;
        for (char32_t c = 0x21; c <= 0xFF; ++c) {
            if ((c >= 0x7F && c <= 0xA0) || c == 0xAD) // controls, no-break space, soft hyphen
                continue;
            const Glyph& g = font->GlyphFor(c);
            EXPECT_GT(Ink(*font, std::u32string(1, c)), 0) << std::hex << unsigned(c);
            auto [earlier, fresh] =
                seen.emplace(std::make_tuple(g.Width, g.Height, g.BearingX, g.BearingY, g.Bits), c);
            EXPECT_TRUE(fresh) << std::hex << "U+" << unsigned(earlier->second) << " and U+"
                               << unsigned(c) << " look alike, weight " << std::dec << weight;
        }
    }
}

// Where the ascender and the capitals round to one row, the glyphs reaching the ascender get a
// row more: at every fixed size "l" stands taller than "I", and "b", "d" and "h" as tall as "l".
TEST_F(FreeTypeFonts, TheAscendersStandAboveTheCapitals) {
    const int sizes[] = {11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26,
                         28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 96};
    for (int weight : {400, 700})
        for (int size : sizes) {
            auto font = Open("MS Sans Serif", -size, weight);
            const int ascender = font->GlyphFor(U'l').BearingY;
            EXPECT_GT(ascender, font->GlyphFor(U'I').BearingY) << size << " weight " << weight;
            EXPECT_LE(ascender, font->Metrics().Ascent) << size << " weight " << weight;
            for (char32_t c : {U'b', U'd', U'h'})
                EXPECT_EQ(font->GlyphFor(c).BearingY, ascender)
                    << char(c) << " " << size << " weight " << weight;
        }
}

// However the smallest size is hinted, its advances are the face's own: the forms' widths were
// designed on them.
TEST_F(FreeTypeFonts, TheSmallestSizeKeepsTheFacesAdvances) {
    for (int weight : {400, 700}) {
        auto raster = Open("MS Sans Serif", -8, weight);
        auto named = Open("DejaVu Sans Condensed", -11, weight);
        for (char32_t c = 0x20; c <= 0xFF; ++c) {
            if (c >= 0x7F && c <= 0x9F) // controls
                continue;
            EXPECT_EQ(raster->GlyphFor(c).Advance, named->GlyphFor(c).Advance)
                << std::hex << "U+" << unsigned(c) << std::dec << " weight " << weight;
        }
    }
}

TEST_F(FreeTypeFonts, ExtremeHeightsStillGiveAUsableFont) {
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
    const int advance = Painter(s).DrawGlyphs(*font, 2, 14, U"Frei: 12 KB", 0x00000000);
    EXPECT_EQ(advance, font->TextWidth(U"Frei: 12 KB"));
    int black = 0;
    for (Pixel p : s.Pixels()) {
        ASSERT_TRUE(p == 0x00FFFFFF || p == 0x00000000);
        black += p == 0;
    }
    EXPECT_EQ(black, Ink(*font, U"Frei:12KB"));
}

TEST_F(FreeTypeFonts, OpeningTheSameRequestTwiceGivesTheSameFont) {
    EXPECT_EQ(Open("System", -13), Open("System", -13));
    EXPECT_NE(Open("System", -13), Open("System", -14));
}

// With an explicit fontconfig configuration the platform's face is found through fontconfig,
// and it is the same face at the same sizes as the one taken from its place.
TEST(FreeTypeFontsThroughFontconfig, ThePlatformFaceIsTheSameAsByPath) {
    const char* system = "/etc/fonts/fonts.conf";
    if (!std::filesystem::exists(system))
        GTEST_SKIP() << "no fontconfig configuration at " << system;
    std::vector<FontRequest> requests;
    for (int weight : {400, 700})
        for (int height : {-8, -11, 16})
            requests.push_back({"MS Sans Serif", height, weight, false});
    // The engine chooses the files at a request's first opening.
    auto direct = CreateFreeTypeEngine();
    std::vector<std::shared_ptr<Font>> byPath;
    for (const FontRequest& request : requests)
        byPath.push_back(direct->Open(request));
    const char* old = std::getenv("FONTCONFIG_FILE");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("FONTCONFIG_FILE", system, 1);
    auto throughFontconfig = CreateFreeTypeEngine();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        auto a = byPath[i];
        auto b = throughFontconfig->Open(requests[i]);
        const std::string what =
            std::to_string(requests[i].Height) + " weight " + std::to_string(requests[i].Weight);
        EXPECT_EQ(a->Metrics().Height, b->Metrics().Height) << what;
        for (char32_t c : std::u32string(U"System GDI Users 0123456789%[\u00e4\u00df")) {
            EXPECT_EQ(a->GlyphFor(c).Advance, b->GlyphFor(c).Advance) << what << " " << char(c);
            EXPECT_EQ(a->GlyphFor(c).Bits, b->GlyphFor(c).Bits) << what << " " << char(c);
        }
    }
    if (old != nullptr)
        ::setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        ::unsetenv("FONTCONFIG_FILE");
}

TEST(FreeTypeFontsWithoutFaces, FallBackToTheBuiltInFace) {
    // A fontconfig configuration that knows no font directory at all.
    const auto config = std::filesystem::temp_directory_path() /
                        ("vantrel-empty-fonts-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* old = std::getenv("FONTCONFIG_FILE");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
    {
        auto engine = CreateFreeTypeEngine();
        auto font = engine->Open({"System", -13, 400, false});
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->FamilyName(), "Fixed");
        EXPECT_GT(font->Metrics().Height, 0);
        EXPECT_GT(font->TextWidth(U"abc"), 0);
    }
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
            EXPECT_EQ(box.Width, face.Advance - 1);
            EXPECT_EQ(box.Height, face.Ascent);
            EXPECT_EQ(box.BearingX, 0);
            EXPECT_EQ(box.BearingY, face.Ascent);
            EXPECT_EQ(box.Advance, face.Advance);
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
