/*
 * Checks the painter by working out the expected colour of every pixel from plain geometry. Most
 * tests start from a surface filled with Sentinel, paint once, then walk the whole surface and ask
 * whether rectangle, clip and source together should have changed each pixel, so a stray pixel
 * fails as surely as a missing one. Copying tests read from Numbered surfaces, whose pixels reveal
 * which source position they came from. The parameterised fixtures take an empty clip list to mean
 * the whole surface.
 */
#include "platform/raster/Painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace raster {
namespace {

constexpr Pixel Sentinel = 0x00ABCDEF;
constexpr Pixel Ink = 0x00112233;

// A source whose every pixel names its own coordinates.
Surface Numbered(int w, int h) {
    Surface s(w, h);
    // Coordinates are stored plus one, so pixel (0, 0) carries 1, 1 and differs from the 0 that At
    // returns outside a surface.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.Set(x, y, MakePixel(x + 1, y + 1, 0x77));
    return s;
}

// The region is the union of the rectangles. An empty list would leave a default Region, so the
// parameterised tests check for that first and use the surface bounds.
Region MakeClip(const std::vector<Rect>& rects) {
    Region r;
    for (const Rect& rect : rects)
        r.Add(rect);
    return r;
}

// ---- FillRect / FrameRect ----

struct FillCase {
    std::string Name;
    Rect R;
    std::vector<Rect> Clip; // empty: the whole surface
};

class FillRectClipping : public testing::TestWithParam<FillCase> {};

TEST_P(FillRectClipping, PaintsExactlyRectAndClipAndSurface) {
    const FillCase& c = GetParam();
    Surface s(16, 12, Sentinel);
    const Region clip = c.Clip.empty() ? Region(s.Bounds()) : MakeClip(c.Clip);
    // Without clip rectangles the painter is built without a region, so these cases also check
    // that its default clip equals the surface bounds.
    Painter painter = c.Clip.empty() ? Painter(s) : Painter(s, clip);
    painter.FillRect(c.R, Ink);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            // Right and Bottom are exclusive: {2, 3, 9, 7} covers x 2 to 8 and y 3 to 6. The
            // surface limit needs no term of its own, because the loops visit only pixels on the
            // surface.
            const bool inside = c.R.Contains(Point{x, y}) && clip.Contains({x, y});
            ASSERT_EQ(s.At(x, y), inside ? Ink : Sentinel) << x << "," << y;
        }
}

// The empty and inverted rectangles contain no point, so nothing may change. ClipTwoPieces leaves
// x 3 to 4 in rows 0 to 4 and x 10 to 12 in rows 6 to 11. The lambda supplies the test name
// suffix, so each Name must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FillRectClipping,
    testing::Values(FillCase{"Inside", {2, 3, 9, 7}, {}},
                    FillCase{"CoversSurface", {-50, -50, 500, 500}, {}},
                    FillCase{"NegativeCorner", {-4, -4, 3, 2}, {}},
                    FillCase{"PastRightBottom", {10, 8, 40, 40}, {}},
                    FillCase{"Empty", {5, 5, 5, 9}, {}}, FillCase{"Inverted", {9, 9, 2, 2}, {}},
                    FillCase{"ClipInner", {0, 0, 16, 12}, {{4, 4, 8, 8}}},
                    FillCase{"ClipTwoPieces", {3, 0, 13, 12}, {{0, 0, 5, 5}, {10, 6, 16, 12}}},
                    FillCase{"ClipBeyondSurface", {0, 0, 16, 12}, {{-5, -5, 30, 3}}}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.Name; });

TEST(Painter, FrameRectDrawsOnlyTheInsideBorder) {
    // Small frames make edges coincide: {3, 3, 4, 4} is a single pixel, {3, 3, 5, 5} is all
    // border, and {5, 1, 6, 9} has the same column as left and right edge. Of {-2, -2, 4, 4} only
    // column 3 and row 3 are in view; the cut must not draw a new edge at 0.
    const std::vector<Rect> frames = {{2, 2, 10, 8}, {3, 3, 4, 4},   {3, 3, 5, 5},
                                      {5, 1, 6, 9},  {-2, -2, 4, 4}, {4, 4, 4, 4}};
    for (const Rect& r : frames) {
        Surface s(12, 10, Sentinel);
        Painter(s).FrameRect(r, Ink);
        for (int y = 0; y < s.Height(); ++y)
            for (int x = 0; x < s.Width(); ++x) {
                const bool onBorder = r.Contains(Point{x, y}) && (x == r.Left || x == r.Right - 1 ||
                                                                  y == r.Top || y == r.Bottom - 1);
                ASSERT_EQ(s.At(x, y), onBorder ? Ink : Sentinel)
                    << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << " at " << x
                    << "," << y;
            }
    }
}

// ---- DrawLine ----

std::vector<Point> InkedPixels(const Surface& s) {
    std::vector<Point> out;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.At(x, y) == Ink)
                out.push_back({x, y});
    return out;
}

struct LineCase {
    Point A;
    Point B;
};

TEST(Painter, DrawLineIsAThinLineWithBothEnds) {
    const std::vector<LineCase> lines = {{{1, 1}, {18, 1}},  {{5, 17}, {5, 2}}, {{0, 0}, {19, 19}},
                                         {{2, 3}, {17, 9}},  {{17, 9}, {2, 3}}, {{3, 2}, {9, 17}},
                                         {{18, 2}, {1, 15}}, {{7, 7}, {7, 7}},  {{0, 19}, {19, 0}},
                                         {{10, 4}, {11, 18}}};
    for (const auto& [a, b] : lines) {
        Surface s(20, 20, Sentinel);
        Painter(s).DrawLine(a, b, Ink);
        const int dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
        const std::vector<Point> inked = InkedPixels(s);
        const std::string where = std::to_string(a.X) + "," + std::to_string(a.Y) + "->" +
                                  std::to_string(b.X) + "," + std::to_string(b.Y);
        // One pixel for each step along the longer axis: (2,3) to (17,9) has dx 15 and dy 6, hence
        // 16 pixels. Doubled corners would raise the count.
        EXPECT_EQ(inked.size(), size_t(std::max(dx, dy) + 1)) << where;
        EXPECT_EQ(s.At(a.X, a.Y), Ink) << where;
        EXPECT_EQ(s.At(b.X, b.Y), Ink) << where;
        // For the single point (7,7) both dx and dy are 0 and neither branch runs, which avoids
        // dividing by zero.
        for (const Point& p : inked) {
            // Every pixel lies within half a pixel of the ideal line along the minor axis.
            if (dx >= dy && dx > 0) {
                // From (2,3) to (17,9), x 4 gives 3 + 6 * 2 / 15 = 3.8, so only y 4 is accepted.
                // The conversion to double comes before the division to keep the fraction.
                const double ideal = a.Y + double(b.Y - a.Y) * (p.X - a.X) / (b.X - a.X);
                EXPECT_LE(std::abs(p.Y - ideal), 0.5) << where;
            } else if (dy > 0) {
                const double ideal = a.X + double(b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y);
                EXPECT_LE(std::abs(p.X - ideal), 0.5) << where;
            }
        }
    }
}

// Clipping may hide pixels but not move the others. A line restarted from a rounded point on the
// clip edge would take a slightly different slope and step at other places.
TEST(Painter, DrawLineClippedIsTheUnclippedLineInsideTheClip) {
    const std::vector<LineCase> lines = {{{-10, -3}, {30, 15}}, {{25, -5}, {-6, 22}},
                                         {{4, -40}, {9, 60}},   {{-7, 10}, {40, 10}},
                                         {{10, -9}, {10, 40}},  {{-1000, -999}, {1000, 1001}}};
    const Region clip = MakeClip({{3, 3, 9, 9}, {12, 0, 20, 6}});
    for (const auto& [a, b] : lines) {
        // The reference: the same line on a surface large enough to hold all of it in view.
        const int shift = a.X < -100 ? 1100 : 100;
        // Shift 1100 takes the longest line to (100,101) and (2100,2101), and shift 100 keeps the
        // others between 60 and 160, so all fit in 2200. Moving both ends by whole pixels leaves
        // the rounding unchanged.
        Surface big(2200, 2200, Sentinel);
        Painter(big).DrawLine({a.X + shift, a.Y + shift}, {b.X + shift, b.Y + shift}, Ink);
        Surface s(20, 20, Sentinel);
        Painter(s, clip).DrawLine(a, b, Ink);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool expected = clip.Contains({x, y}) && big.At(x + shift, y + shift) == Ink;
                ASSERT_EQ(s.At(x, y), expected ? Ink : Sentinel) << x << "," << y;
            }
    }
}

TEST(Painter, DrawLineWithExtremeEndPointsStaysInside) {
    Surface s(20, 20, Sentinel);
    // The end points lie 4,000,000,000 apart, more than a 32-bit int holds, so the differences
    // need a wider type. Walking from the first end would also take two billion steps to reach the
    // surface.
    Painter(s).DrawLine({-2000000000, -2000000000}, {2000000000, 2000000000}, Ink);
    // The diagonal through the origin.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(s.At(i, i), Ink) << i;
    // The loop has accounted for 20 pixels, so this count rules out any others.
    EXPECT_EQ(InkedPixels(s).size(), 20u);
}

// ---- Blit ----

struct BlitCase {
    std::string Name;
    // Where the top left corner of From lands, even if that corner is outside the source: with To
    // {4, 4} and From {-3, -2, 5, 5}, source pixel (0, 0) arrives at (7, 6).
    Point To;
    Rect From;
    std::vector<Rect> Clip; // empty: the whole target
};

class BlitClipping : public testing::TestWithParam<BlitCase> {};

TEST_P(BlitClipping, CopiesOnlyWhatIsInsideBothSurfacesAndTheClip) {
    const BlitCase& c = GetParam();
    const Surface src = Numbered(10, 8);
    Surface dst(16, 12, Sentinel);
    const Region clip = c.Clip.empty() ? Region(dst.Bounds()) : MakeClip(c.Clip);
    Painter(dst, clip).Blit(c.To, src, c.From);
    for (int y = 0; y < dst.Height(); ++y)
        for (int x = 0; x < dst.Width(); ++x) {
            // Maps the target pixel back to its source; it is copied only if that point is in From
            // and on the source surface.
            const Point from{c.From.Left + x - c.To.X, c.From.Top + y - c.To.Y};
            const bool copied =
                clip.Contains({x, y}) && c.From.Contains(from) && src.Bounds().Contains(from);
            ASSERT_EQ(dst.At(x, y), copied ? src.At(from.X, from.Y) : Sentinel) << x << "," << y;
        }
}

// DestinationPastEdge has room for 4 columns and 3 rows. BothOutside leaves just row 11, where x 0
// to 8 take source row 0, x 1 to 9, since row 10 would read source row -1.
INSTANTIATE_TEST_SUITE_P(
    Table, BlitClipping,
    testing::Values(BlitCase{"Inside", {3, 2}, {1, 1, 6, 5}, {}},
                    BlitCase{"SourceLeftTopOutside", {4, 4}, {-3, -2, 5, 5}, {}},
                    BlitCase{"SourceRightBottomOutside", {0, 0}, {6, 5, 20, 20}, {}},
                    BlitCase{"SourceEntirelyOutside", {0, 0}, {11, 0, 15, 5}, {}},
                    BlitCase{"DestinationNegative", {-4, -3}, {0, 0, 10, 8}, {}},
                    BlitCase{"DestinationPastEdge", {12, 9}, {0, 0, 10, 8}, {}},
                    BlitCase{"DestinationFarOutside", {100, -100}, {0, 0, 10, 8}, {}},
                    BlitCase{"BothOutside", {-2, 10}, {-1, -1, 12, 10}, {}},
                    BlitCase{"ZeroWidth", {2, 2}, {3, 3, 3, 7}, {}},
                    BlitCase{"NegativeSize", {2, 2}, {6, 6, 2, 2}, {}},
                    BlitCase{"Clipped", {0, 0}, {0, 0, 10, 8}, {{2, 2, 5, 6}}},
                    BlitCase{
                        "ClipTwoPieces", {3, 1}, {0, 0, 10, 8}, {{0, 0, 6, 4}, {9, 5, 16, 12}}}),
    [](const testing::TestParamInfo<BlitCase>& info) { return info.param.Name; });

struct ScrollCase {
    std::string Name;
    int Dx;
    int Dy;
    std::vector<Rect> Clip;
};

class BlitSameSurface : public testing::TestWithParam<ScrollCase> {};

TEST_P(BlitSameSurface, OverlappingCopyReadsTheOriginalPixels) {
    const ScrollCase& c = GetParam();
    Surface s = Numbered(12, 10);
    // Needs to be a real copy taken before the blit, which overwrites part of its own source.
    const Surface original = s;
    const Rect from{2, 2, 10, 8};
    const Region clip = c.Clip.empty() ? Region(s.Bounds()) : MakeClip(c.Clip);
    Painter(s, clip).Blit({from.Left + c.Dx, from.Top + c.Dy}, s, from);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const Point src{x - c.Dx, y - c.Dy};
            const bool copied = clip.Contains({x, y}) && from.Contains(src);
            // Pixels outside the copied area keep their old value, including the strip the scroll
            // moves away from; Blit does not clear it.
            ASSERT_EQ(s.At(x, y), copied ? original.At(src.X, src.Y) : original.At(x, y))
                << x << "," << y;
        }
}

// The directions need different copy orders: moving down must not overwrite rows still to be read.
// With two clip pieces the order of the pieces counts too: in DownTwoClipPieces the upper piece
// writes row 4, which the lower one reads for row 6.
INSTANTIATE_TEST_SUITE_P(
    Table, BlitSameSurface,
    testing::Values(ScrollCase{"Up", 0, -1, {}}, ScrollCase{"Down", 0, 1, {}},
                    ScrollCase{"Left", -2, 0, {}}, ScrollCase{"Right", 3, 0, {}},
                    ScrollCase{"DownRight", 1, 1, {}}, ScrollCase{"UpLeft", -1, -2, {}},
                    ScrollCase{"DownLeft", -3, 2, {}}, ScrollCase{"UpRight", 2, -1, {}},
                    ScrollCase{"InPlace", 0, 0, {}},
                    ScrollCase{"DownTwoClipPieces", 0, 2, {{0, 0, 12, 5}, {0, 5, 6, 10}}},
                    ScrollCase{"UpTwoClipPieces", 1, -2, {{0, 0, 5, 10}, {5, 3, 12, 10}}}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.Name; });

// ---- StretchBlit ----

TEST(Painter, StretchBlitScalesByNearestNeighbour) {
    const Surface src = Numbered(4, 3);
    struct Case {
        Rect To;
        Rect From;
    };
    // Shrinking to 2 by 1 samples at pixel centres: columns 0.5 * 4 / 2 = 1 and 1.5 * 4 / 2 = 3,
    // row 0.5 * 3 = 1.
    const std::vector<Case> cases = {
        {{0, 0, 8, 6}, {0, 0, 4, 3}},    // double
        {{1, 1, 3, 2}, {0, 0, 4, 3}},    // shrink
        {{2, 2, 6, 5}, {0, 0, 4, 3}},    // same size
        {{-3, -2, 9, 10}, {0, 0, 4, 3}}, // partly outside the target
        {{0, 0, 8, 6}, {-2, 0, 2, 3}},   // partly outside the source
    };
    for (const Case& c : cases) {
        Surface dst(10, 8, Sentinel);
        Painter(dst).StretchBlit(c.To, src, c.From);
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x) {
                Pixel expected = Sentinel;
                if (c.To.Contains(Point{x, y})) {
                    // The source pixel under the centre of the target pixel.
                    const double fx =
                        c.From.Left + (x - c.To.Left + 0.5) * c.From.Width() / c.To.Width();
                    const double fy =
                        c.From.Top + (y - c.To.Top + 0.5) * c.From.Height() / c.To.Height();
                    // Floor matters left of the source: in the last case x 3 gives -0.25, which
                    // belongs to column -1 and stays unpainted, while a plain conversion to int
                    // would give column 0.
                    const Point p{int(std::floor(fx)), int(std::floor(fy))};
                    if (src.Bounds().Contains(p))
                        expected = src.At(p.X, p.Y);
                }
                ASSERT_EQ(dst.At(x, y), expected) << x << "," << y;
            }
    }
}

TEST(Painter, StretchBlitRespectsTheClip) {
    const Surface src = Numbered(2, 2);
    Surface dst(8, 8, Sentinel);
    Painter(dst, Region(Rect{0, 0, 3, 8})).StretchBlit({0, 0, 8, 8}, src, {0, 0, 2, 2});
    // The scale comes from the whole target rectangle, not its clipped part: column 2 gives 2.5 *
    // 2 / 8 = 0.625, source column 0. Scaled to the 3 visible columns it would give 1.67, column
    // 1.
    EXPECT_EQ(dst.At(2, 0), src.At(0, 0));
    EXPECT_EQ(dst.At(2, 7), src.At(0, 1));
    EXPECT_EQ(dst.At(3, 0), Sentinel);
    EXPECT_EQ(dst.At(7, 7), Sentinel);
}

// ---- Glyphs ----

TEST(Painter, DrawGlyphsPlacesBoxesOnTheBaselineAndClips) {
    auto engine = CreateFixedEngine({.Ascent = 5, .Descent = 2, .Advance = 4});
    auto font = engine->Open({});
    Surface s(12, 8, Sentinel);
    Painter painter(s, Region(Rect{0, 0, 10, 8}));
    // "a b" from x = -1: boxes at x -1..1 and 7..9 (the space is blank), rows 1..5.
    const int advance = painter.DrawGlyphs(*font, -1, 6, U"a b", Ink);
    // The advance counts the blank space and the part cut off at the left: 3 characters of 4
    // pixels each.
    EXPECT_EQ(advance, 12);
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            const bool inBox = y >= 1 && y <= 5 && ((x >= 0 && x <= 1) || (x >= 7 && x <= 9));
            ASSERT_EQ(s.At(x, y), inBox ? Ink : Sentinel) << x << "," << y;
        }
    EXPECT_EQ(font->TextWidth(U"a b"), 12);
    EXPECT_EQ(font->TextWidth(U""), 0);
}

// ---- Surface ----

TEST(Surface, OutOfBoundsAccessAndEmptySizes) {
    Surface s(3, 2, Sentinel);
    // In rows of 3, (3, 1) and (0, 2) both come to index 6, just past the last pixel, and (-1, 0)
    // to the one before the first, so Set has to drop them.
    s.Set(-1, 0, Ink);
    s.Set(3, 1, Ink);
    s.Set(0, 2, Ink);
    for (Pixel p : s.Pixels())
        EXPECT_EQ(p, Sentinel);
    // Reading outside gives 0 rather than the nearest pixel, which would be Sentinel.
    EXPECT_EQ(s.At(-1, 0), 0u);
    EXPECT_EQ(s.At(0, 2), 0u);

    // One size of zero or less empties the surface in both directions, so Width is 0 even for {5,
    // 0}. Painting on it must do nothing.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-3, 4}, {4, -3}}) {
        Surface e(w, h, Sentinel);
        EXPECT_TRUE(e.IsEmpty());
        EXPECT_TRUE(e.Pixels().empty());
        EXPECT_EQ(e.Width(), 0);
        Painter p(e);
        p.FillRect({0, 0, 10, 10}, Ink);
        p.Blit({0, 0}, s, s.Bounds());
        p.DrawLine({0, 0}, {5, 3}, Ink);
        EXPECT_TRUE(e.Pixels().empty());
    }
}

} // namespace
} // namespace raster
