/*
 * Tests Region, a set of pixels kept as disjoint rectangles, against a simple model that lists
 * each pixel. The table-driven test applies every step to both and compares them after each one,
 * so a wrong split or join shows at the step that caused it. The other tests cover what the model
 * does not: equality regardless of building order, regions as operands, moving, and copies and
 * moves with few or many rectangles.
 */
#include "platform/raster/Region.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace raster {
namespace {

// A region's pixels as a plain set, the model the rectangles must agree with.
using PixelSet = std::set<std::pair<int, int>>;

// Right and Bottom are exclusive: {0, 0, 4, 4} gives 16 pixels. An empty or inverted rectangle
// such as {5, 5, 2, 2} gives none, because the loops never start.
PixelSet Pixels(const Rect& r) {
    PixelSet s;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            s.insert({x, y});
    return s;
}

// The set keeps a pixel once even if two rectangles cover it, so overlaps vanish here.
PixelSet Pixels(const Region& region) {
    PixelSet s;
    for (const Rect& r : region.Rects()) {
        PixelSet part = Pixels(r);
        s.insert(part.begin(), part.end());
    }
    return s;
}

// Adds up areas without removing overlaps: {0, 0, 4, 4} and {2, 0, 6, 4} would count 32 pixels
// where the set of them has 24.
size_t PixelCount(const Region& region) {
    size_t n = 0;
    for (const Rect& r : region.Rects())
        n += size_t(r.Width()) * r.Height();
    return n;
}

enum class Op { Add, Subtract, Intersect };

struct Step {
    Op Kind;
    Rect R;
};

// The steps run in order on one region that starts empty. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct SetCase {
    std::string Name;
    std::vector<Step> Steps;
};

class RegionSetOps : public testing::TestWithParam<SetCase> {};

TEST_P(RegionSetOps, MatchesPixelModelAndStaysDisjoint) {
    Region region;
    PixelSet model;
    for (const Step& step : GetParam().Steps) {
        const PixelSet r = Pixels(step.R);
        switch (step.Kind) {
        case Op::Add:
            region.Add(step.R);
            model.insert(r.begin(), r.end());
            break;
        case Op::Subtract:
            region.Subtract(step.R);
            for (const auto& p : r)
                model.erase(p);
            break;
        case Op::Intersect: {
            region.Intersect(step.R);
            PixelSet kept;
            for (const auto& p : model)
                if (r.count(p))
                    kept.insert(p);
            model = kept;
            break;
        }
        }
        for (const Rect& rect : region.Rects())
            EXPECT_FALSE(rect.IsEmpty());
        // Disjoint: the pixel counts of the rectangles add up to the size of their union.
        EXPECT_EQ(PixelCount(region), Pixels(region).size());
        EXPECT_EQ(Pixels(region), model);
        EXPECT_EQ(region.IsEmpty(), model.empty());
        // Grows from a default rectangle by one pixel at a time. With an empty model it stays the
        // default, and the region's bounds must then equal that too.
        Rect bounds;
        for (const auto& [x, y] : model)
            bounds = bounds.Union({x, y, x + 1, y + 1});
        EXPECT_EQ(region.Bounds(), bounds);
        // Shapes in the table stay within -2 to 22 on both axes, so the grid reaches all their
        // pixels and the empty ones around and between them. The assertion stops at the first
        // wrong point instead of reporting up to 26 * 26 = 676 of them.
        for (int y = -2; y < 24; ++y)
            for (int x = -2; x < 24; ++x)
                ASSERT_EQ(region.Contains({x, y}), model.count({x, y}) == 1) << x << "," << y;
    }
}

// The cases include operands that are empty, inverted, or reach past the region. In
// SubtractFromTwo a single rectangle cuts 2 by 2 pixels from each of two 6 by 6 squares, leaving
// 72 - 8 = 64. In IntersectPartial the overlap is {5, 0, 10, 7}, 35 pixels.
INSTANTIATE_TEST_SUITE_P(
    Table, RegionSetOps,
    testing::Values(
        SetCase{"AddDisjoint", {{Op::Add, {0, 0, 4, 4}}, {Op::Add, {10, 10, 12, 15}}}},
        SetCase{"AddOverlapping", {{Op::Add, {0, 0, 10, 10}}, {Op::Add, {5, 5, 15, 15}}}},
        SetCase{"AddContained", {{Op::Add, {0, 0, 10, 10}}, {Op::Add, {2, 2, 4, 4}}}},
        SetCase{"AddEmptyIgnored", {{Op::Add, {3, 3, 3, 9}}, {Op::Add, {5, 5, 2, 2}}}},
        SetCase{"SubtractHole", {{Op::Add, {0, 0, 10, 10}}, {Op::Subtract, {3, 3, 6, 6}}}},
        SetCase{"SubtractEdge", {{Op::Add, {0, 0, 10, 10}}, {Op::Subtract, {-5, 2, 4, 20}}}},
        SetCase{"SubtractAll", {{Op::Add, {0, 0, 10, 10}}, {Op::Subtract, {-1, -1, 11, 11}}}},
        SetCase{"SubtractOutside", {{Op::Add, {0, 0, 4, 4}}, {Op::Subtract, {8, 8, 9, 9}}}},
        SetCase{"SubtractFromTwo",
                {{Op::Add, {0, 0, 6, 6}}, {Op::Add, {8, 0, 14, 6}}, {Op::Subtract, {4, 2, 10, 4}}}},
        SetCase{"IntersectPartial", {{Op::Add, {0, 0, 10, 10}}, {Op::Intersect, {5, -3, 20, 7}}}},
        SetCase{"IntersectNone", {{Op::Add, {0, 0, 10, 10}}, {Op::Intersect, {12, 12, 20, 20}}}},
        SetCase{"IntersectEmptyRect", {{Op::Add, {0, 0, 10, 10}}, {Op::Intersect, {4, 4, 4, 4}}}},
        SetCase{"Mixed",
                {{Op::Add, {0, 0, 20, 20}},
                 {Op::Subtract, {2, 2, 18, 18}},
                 {Op::Add, {8, 8, 12, 12}},
                 {Op::Intersect, {0, 5, 15, 22}},
                 {Op::Subtract, {10, 0, 11, 22}},
                 {Op::Add, {-2, 18, 3, 23}}}},
        // More rectangles than a region holds without the heap (a comb cut in two: 26), then
        // few again, then many, then none.
        SetCase{"ManyPiecesAndBack",
                {{Op::Add, {0, 0, 23, 23}},
                 {Op::Subtract, {1, 2, 2, 20}},
                 {Op::Subtract, {3, 2, 4, 20}},
                 {Op::Subtract, {5, 2, 6, 20}},
                 {Op::Subtract, {7, 2, 8, 20}},
                 {Op::Subtract, {9, 2, 10, 20}},
                 {Op::Subtract, {11, 2, 12, 20}},
                 {Op::Subtract, {13, 2, 14, 20}},
                 {Op::Subtract, {15, 2, 16, 20}},
                 {Op::Subtract, {17, 2, 18, 20}},
                 {Op::Subtract, {19, 2, 20, 20}},
                 {Op::Subtract, {21, 2, 22, 20}},
                 {Op::Subtract, {0, 10, 23, 11}},
                 {Op::Intersect, {0, 0, 8, 23}},
                 {Op::Add, {8, 0, 23, 23}},
                 {Op::Subtract, {0, 10, 23, 11}},
                 {Op::Add, {0, 0, 23, 23}},
                 {Op::Subtract, {-1, -1, 24, 24}}}}),
    [](const testing::TestParamInfo<SetCase>& info) { return info.param.Name; });

TEST(Region, SameSetComparesEqualWhateverTheOrderOfBuilding) {
    // The same square is built from an upper and a lower half, from a right and a left half, and
    // in one piece.
    Region a;
    a.Add(Rect{0, 0, 10, 5});
    a.Add(Rect{0, 5, 10, 10});
    Region b;
    b.Add(Rect{5, 0, 10, 10});
    b.Add(Rect{0, 0, 5, 10});
    Region c(Rect{0, 0, 10, 10});
    EXPECT_EQ(a, c);
    EXPECT_EQ(b, c);
    // Adjacent pieces of one rectangle are joined back into it.
    EXPECT_EQ(a.Rects().size(), 1u);
    EXPECT_EQ(b.Rects().size(), 1u);

    // The hole forces the square into several rectangles; once it is filled, the region must again
    // equal a square that was never cut.
    Region holed(Rect{0, 0, 10, 10});
    holed.Subtract(Rect{4, 4, 6, 6});
    holed.Add(Rect{4, 4, 6, 6});
    EXPECT_EQ(holed, c);
}

TEST(Region, RegionOperandsAndSelfUse) {
    Region a(Rect{0, 0, 10, 10});
    Region b(Rect{5, 5, 15, 15});
    Region both = a;
    both.Intersect(b);
    EXPECT_EQ(both, Region(Rect{5, 5, 10, 10}));

    Region either = a;
    either.Add(b);
    // Both squares have 100 pixels and share {5, 5, 10, 10}, so the 25 common ones count once.
    EXPECT_EQ(Pixels(either).size(), 100u + 100u - 25u);

    Region self = either;
    // The operand is the region being changed, so it must not be read after parts of it were
    // rewritten.
    self.Add(self);
    EXPECT_EQ(self, either);
    self.Intersect(self);
    EXPECT_EQ(self, either);

    Region none = a;
    none.Intersect(Region{});
    EXPECT_TRUE(none.IsEmpty());
}

TEST(Region, OffsetMovesEveryRectangle) {
    Region r(Rect{0, 0, 4, 4});
    r.Add(Rect{10, 0, 12, 2});
    r.Offset(-3, 7);
    Region expected(Rect{-3, 7, 1, 11});
    expected.Add(Rect{7, 7, 9, 9});
    EXPECT_EQ(r, expected);
    // The bounds take the left edge -3 and the bottom 11 from the larger square and the right edge
    // 9 from the smaller one.
    EXPECT_EQ(r.Bounds(), (Rect{-3, 7, 9, 11}));
}

// A staircase of `steps` separate squares: one rectangle a band, none joined.
Region Staircase(int steps, int dx = 0) {
    Region r;
    // Square i starts at 3 * i and is 2 wide and high, so a gap of one pixel on both axes keeps
    // neighbours from joining. Only the x coordinates take dx.
    for (int i = 0; i < steps; ++i)
        r.Add(Rect{3 * i + dx, 3 * i, 3 * i + 2 + dx, 3 * i + 2});
    return r;
}

TEST(Region, ManyRectanglesSurviveCopiesOffsetsAndShrinking) {
    // Repeats the same operations for small and large counts, because a region keeps a few
    // rectangles without the heap and more of them on it, and copying, moving and shrinking have
    // to work across that change.
    for (int steps : {1, 15, 16, 17, 24}) {
        SCOPED_TRACE(steps);
        const Region many = Staircase(steps);
        ASSERT_EQ(many.Rects().size(), size_t(steps));
        Region copy = many;
        EXPECT_EQ(copy, many);
        // Already holds a rectangle, so assigning must replace the contents and not add to them.
        Region assigned(Rect{0, 0, 1, 1});
        assigned = many;
        EXPECT_EQ(assigned, many);
        Region moved = std::move(copy);
        EXPECT_EQ(moved, many);
        // What was moved from is empty and works as a region again.
        EXPECT_TRUE(copy.IsEmpty());
        EXPECT_TRUE(copy.Rects().empty());
        copy.Add(Rect{0, 0, 2, 2});
        EXPECT_EQ(copy, Region(Rect{0, 0, 2, 2}));
        Region target = many;
        target = std::move(assigned);
        EXPECT_EQ(target, many);
        EXPECT_TRUE(assigned.IsEmpty());
        // The region was just moved from; it must take a full set of rectangles again.
        assigned.Add(many);
        EXPECT_EQ(assigned, many);

        moved.Offset(5, 0);
        EXPECT_EQ(moved, Staircase(steps, 5));
        EXPECT_NE(moved, many);

        // Down to the first square and up again through the same region object.
        moved.Intersect(Rect{0, 0, 8, 2});
        // After the offset the first square is {5, 0, 7, 2} and the second {8, 3, 10, 5}. The clip
        // ends before x = 8 and y = 2, so only the first is left.
        EXPECT_EQ(moved, Region(Rect{5, 0, 7, 2}));
        // Moves the square back to the origin so that adding the other steps rebuilds the original
        // staircase.
        moved.Offset(-5, 0);
        for (int i = 1; i < steps; ++i)
            moved.Add(Rect{3 * i, 3 * i, 3 * i + 2, 3 * i + 2});
        EXPECT_EQ(moved, many);
    }
    // Equal counts, different rectangles; a prefix is not equal either.
    EXPECT_NE(Staircase(17), Staircase(17, 1));
    EXPECT_NE(Staircase(17), Staircase(16));
}

TEST(Region, EmptyRegionHasEmptyBounds) {
    Region r;
    EXPECT_TRUE(r.Bounds().IsEmpty());
    EXPECT_FALSE(r.Contains({0, 0}));
    // Edges in the wrong order mean an empty region; they are not swapped into a valid rectangle.
    EXPECT_TRUE(Region(Rect{5, 5, 1, 1}).IsEmpty());
}

} // namespace
} // namespace raster
