/*
 * Checks the rectangle functions and GetSysColor by feeding them tables of inputs and comparing
 * both the return value and the rectangle written. The rules pinned down are that right and bottom
 * edges lie outside a rectangle, that one without positive width and height is empty, and that
 * null arguments fail. The tests share no state, so they can run in any order.
 */
#include "GdiFixture.h"

#include <climits>

namespace {

// Result is the expected return value and Out the rectangle expected afterwards, which is all
// zeros when the result is FALSE.
struct TwoRectCase {
    const char* Name;
    RECT A;
    RECT B;
    BOOL Result;
    RECT Out;
};

TEST(Rects, IntersectRect) {
    // The intersection takes the larger left and top and the smaller right and bottom. For the
    // touching pair that gives left 10 and right 10, which is empty, so zeros are expected.
    const TwoRectCase cases[] = {
        {"overlap", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
        {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
        {"disjoint", {0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
        {"touching edges share nothing", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},
        {"empty operand", {0, 0, 10, 10}, {5, 5, 5, 8}, FALSE, {0, 0, 0, 0}},
        {"negative coordinates", {-10, -10, 0, 0}, {-5, -20, 5, -5}, TRUE, {-5, -10, 0, -5}},
    };
    for (const auto& c : cases) {
        // The starting values match no expected result, so a call that leaves the output untouched
        // fails the comparison.
        RECT out{1, 2, 3, 4};
        EXPECT_EQ(IntersectRect(&out, &c.A, &c.B), c.Result) << c.Name;
        EXPECT_EQ(out, c.Out) << c.Name;
    }
}

TEST(Rects, UnionRect) {
    // An empty operand must not stretch the union: {100, 100, 90, 200} has its right edge before
    // its left one and so adds nothing to {1, 2, 3, 4}.
    const TwoRectCase cases[] = {
        {"two boxes", {0, 0, 10, 10}, {20, 5, 30, 30}, TRUE, {0, 0, 30, 30}},
        {"empty first is ignored", {-50, -50, -50, -40}, {1, 2, 3, 4}, TRUE, {1, 2, 3, 4}},
        {"empty second is ignored", {1, 2, 3, 4}, {100, 100, 90, 200}, TRUE, {1, 2, 3, 4}},
        {"both empty", {0, 0, 0, 0}, {5, 5, 5, 5}, FALSE, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        RECT out{1, 2, 3, 4};
        EXPECT_EQ(UnionRect(&out, &c.A, &c.B), c.Result) << c.Name;
        EXPECT_EQ(out, c.Out) << c.Name;
    }
}

TEST(Rects, PointsAreInsideTheHalfOpenRectangle) {
    const RECT r{0, 0, 10, 5};
    const struct {
        POINT P;
        BOOL Inside;
    } cases[] = {
        {{0, 0}, TRUE}, {{9, 4}, TRUE}, {{10, 4}, FALSE}, {{9, 5}, FALSE}, {{-1, 2}, FALSE}};
    for (const auto& c : cases)
        EXPECT_EQ(PtInRect(&r, c.P), c.Inside) << c.P.x << "," << c.P.y;
}

TEST(Rects, EmptinessAndEquality) {
    const RECT empty[] = {{0, 0, 0, 10}, {0, 0, 10, 0}, {5, 5, 4, 10}, {5, 5, 10, 4}};
    for (const RECT& r : empty)
        EXPECT_TRUE(IsRectEmpty(&r)) << r;
    const RECT full{0, 0, 1, 1};
    EXPECT_FALSE(IsRectEmpty(&full));
    EXPECT_TRUE(IsRectEmpty(nullptr));
    RECT copy;
    EXPECT_TRUE(CopyRect(&copy, &full));
    EXPECT_TRUE(EqualRect(&copy, &full));
    copy.right = 2;
    EXPECT_FALSE(EqualRect(&copy, &full));
}

TEST(Rects, MovingAndGrowing) {
    RECT r;
    SetRect(&r, 1, 2, 3, 4);
    OffsetRect(&r, 10, -20);
    EXPECT_EQ(r, (RECT{11, -18, 13, -16}));
    InflateRect(&r, 1, 2);
    // Growing moves opposite edges apart: left 11 - 1 = 10, right 13 + 1 = 14, top -18 - 2 = -20,
    // bottom -16 + 2 = -14.
    EXPECT_EQ(r, (RECT{10, -20, 14, -14}));
    InflateRect(&r, -3, -4); // shrinking past nothing leaves an inverted, empty rectangle
    EXPECT_TRUE(IsRectEmpty(&r));
    SetRectEmpty(&r);
    EXPECT_EQ(r, (RECT{}));
    // Coordinates wrap instead of overflowing.
    RECT edge{INT_MAX - 1, 0, INT_MAX, 1};
    // INT_MAX - 1 + 2 is one past INT_MAX and so lands on INT_MIN.
    EXPECT_TRUE(OffsetRect(&edge, 2, 0));
    EXPECT_EQ(edge.left, INT_MIN);
}

TEST(Rects, NullArgumentsFail) {
    RECT r{};
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
    EXPECT_FALSE(IntersectRect(&r, nullptr, &r));
    EXPECT_FALSE(UnionRect(nullptr, &r, &r));
    EXPECT_FALSE(CopyRect(&r, nullptr));
    EXPECT_FALSE(PtInRect(nullptr, POINT{}));
    EXPECT_FALSE(EqualRect(&r, nullptr));
}

TEST(SysColors, SchemeAndUnknownIndex) {
    // Indexes outside the known range give 0, the same value as black, so a caller can't tell an
    // unknown index from a black entry.
    const struct {
        int Index;
        COLORREF Colour;
    } cases[] = {
        {COLOR_ACTIVECAPTION, RGB(0, 0, 0x80)},
        {COLOR_BTNFACE, RGB(0xC0, 0xC0, 0xC0)},
        {COLOR_BTNSHADOW, RGB(0x80, 0x80, 0x80)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
        {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
        {COLOR_GRAYTEXT, RGB(0x80, 0x80, 0x80)},
        {COLOR_HIGHLIGHT, RGB(0, 0, 0x80)},
        {-1, 0},
        {21, 0},
        {1000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSysColor(c.Index), c.Colour) << c.Index;
}

} // namespace
