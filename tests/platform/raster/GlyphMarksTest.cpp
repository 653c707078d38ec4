/*
 * Checks that the mark of a letter, such as the dot of an i or the dots of an umlaut, stays parted
 * from the letter's body by a blank row. The first test renders real faces through the FreeType
 * engine and examines the finished bitmaps. The other two call the steps on hand-made data without
 * a font: FindMarkSplit on contour spans, and SeparateMark on one-pixel-wide glyphs. RowPattern
 * turns a bitmap into text, so that a gap is simply a '.' between two '#'.
 */
#include "platform/raster/GlyphMarks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace raster {
namespace {

// The rows of a glyph as text, "#" for an inked row and "." for a blank one, top first.
std::string RowPattern(const Glyph& g) {
    std::string rows;
    for (int y = 0; y < g.Height; ++y) {
        bool inked = false;
        // Bits holds Width values per row with no padding: in a glyph 3 wide, x 1 of row 2 is
        // Bits[7].
        for (int x = 0; x < g.Width; ++x)
            inked = inked || g.Bits[std::size_t(y * g.Width + x)] != 0;
        rows += inked ? '#' : '.';
    }
    return rows;
}

// Every face, size and weight the windows, hints, menus and message boxes draw with.
struct FaceInUse {
    const char* Face;
    int Height;
    int Weight;
};
constexpr FaceInUse FacesInUse[] = {
    {"System", 16, 700},         {"System", -13, 400},        {"MS Sans Serif", -13, 400},
    {"MS Sans Serif", -11, 400}, {"MS Sans Serif", -11, 700}, {"MS Sans Serif", -8, 400},
    {"MS Sans Serif", -12, 400}, {"MS Sans Serif", -12, 700}, {"MS Sans Serif", -24, 700},
};

TEST(GlyphMarks, DotsAndUmlautsStandApartAtEveryFaceInUse) {
    std::unique_ptr<FontEngine> engine = CreateFreeTypeEngine();
    for (const FaceInUse& face : FacesInUse) {
        std::shared_ptr<Font> font = engine->Open({face.Face, face.Height, face.Weight});
        const std::string what = std::string(face.Face) + " " + std::to_string(face.Height) + " " +
                                 std::to_string(face.Weight);
        for (char32_t c : std::u32string(U"ijäöüÄÖÜ")) {
            const Glyph& g = font->GlyphFor(c);
            const std::string rows = RowPattern(g);
            const std::size_t first = rows.find('#'), last = rows.rfind('#');
            // Must stop the test here: with no ink, first is npos and the substr below would
            // throw.
            ASSERT_NE(first, std::string::npos) << what;
            // Blank rows above and below the ink are cut off first, so "..#.####" passes through
            // its inner gap while ".####." fails.
            EXPECT_NE(rows.substr(first, last - first + 1).find('.'), std::string::npos)
                << what << ": U+" << std::hex << unsigned(c) << " rows " << rows;
            EXPECT_LE(g.BearingY, font->Metrics().Ascent)
                << what << ": U+" << std::hex << unsigned(c) << " reaches above the ascent";
        }
        const Glyph& i = font->GlyphFor(U'i');
        for (char32_t bar : {U'l', U'I'}) {
            const Glyph& other = font->GlyphFor(bar);
            // Both must match to fail: equal bits at another height above the baseline still look
            // different on screen.
            EXPECT_FALSE(i.Bits == other.Bits && i.BearingY == other.BearingY)
                << what << ": i is drawn as " << char(bar);
        }
    }
}

TEST(GlyphMarks, TheSplitIsTheHighestLineWithContoursOnBothSidesAndNoneAcross) {
    struct Case {
        const char* Name;
        std::vector<ContourSpan> Contours;
        std::optional<MarkSplit> Split;
    };
    // MarkLow is the lowest point of the upper contours and BodyHigh the highest of the lower
    // ones: the two dots give 560, the ring max(500, 436) = 500. A foot at 440 under a top at 448
    // leaves no line between them, and the stroke from 0 to 700 crosses every candidate.
    const Case cases[] = {
        {"a dot over a stem", {{0, 448}, {512, 640}}, MarkSplit{512, 448}},
        {"two dots over a ring",
         {{0, 500}, {64, 436}, {560, 640}, {564, 640}},
         MarkSplit{560, 500}},
        {"the dot's foot below the stem's top", {{0, 448}, {440, 640}}, std::nullopt},
        {"a stroke across both", {{0, 448}, {512, 640}, {0, 700}}, std::nullopt},
        {"one contour", {{0, 700}}, std::nullopt},
        {"no contour", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<MarkSplit> split = FindMarkSplit(c.Contours);
        ASSERT_EQ(split.has_value(), c.Split.has_value()) << c.Name;
        if (split) {
            EXPECT_EQ(split->MarkLow, c.Split->MarkLow) << c.Name;
            EXPECT_EQ(split->BodyHigh, c.Split->BodyHigh) << c.Name;
        }
    }
}

// A one-pixel-wide glyph from its row pattern, its top row BearingY above the baseline.
Glyph Column(const std::string& rows, int bearingY) {
    Glyph g;
    g.Width = 1;
    g.Height = int(rows.size());
    g.BearingY = bearingY;
    for (char r : rows)
        g.Bits.push_back(r == '#' ? 1 : 0);
    return g;
}

TEST(GlyphMarks, SeparatingLiftsTheMarkOrThinsItBelowTheAscent) {
    struct Case {
        const char* Name;
        std::string Rows;
        int BearingY;
        int Ascent;
        std::string Expected;
        int ExpectedBearingY;
    };
    // The letter part ends 6 rows above the baseline (its top row's centre at 5.5).
    const MarkSplit split{7 * 64, 6 * 64};
    // The split counts 64 units to a row. Lifting adds a blank row and raises BearingY by one,
    // from 8 to 9 in the first case. At the ascent a two-row mark gives up its lower row instead,
    // keeping the height at 8; a one-row mark would vanish that way, so it is lifted even past the
    // ascent, from 7 to 8.
    const Case cases[] = {
        {"a dot on the stem is lifted",
         "##"
         "######",
         8, 10,
         "##."
         "######",
         9},
        {"a blank row already",
         "#."
         "######",
         8, 10,
         "#."
         "######",
         8},
        {"at the ascent a two-row mark thins",
         "##"
         "######",
         8, 8,
         "#."
         "######",
         8},
        {"at the ascent a one-row mark is lifted",
         "#"
         "######",
         7, 7,
         "#."
         "######",
         8},
        {"no mark", "######", 6, 10, "######", 6},
    };
    for (const Case& c : cases) {
        Glyph g = Column(c.Rows, c.BearingY);
        SeparateMark(g, split, c.Ascent);
        EXPECT_EQ(RowPattern(g), c.Expected) << c.Name;
        EXPECT_EQ(g.BearingY, c.ExpectedBearingY) << c.Name;
    }
}

} // namespace
} // namespace raster
