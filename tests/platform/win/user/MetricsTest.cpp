// System metrics: the screen and work area from the display, the platform's fixed sizes.
#include "UserFixture.h"

namespace {

// Each test compares GetSystemMetrics with a fixed number or with what AdjustWindowRectEx
// computes.
class MetricsTest : public UserFixture {};

TEST_F(MetricsTest, MetricsFollowTheScreenAndTheLook) {
    // The taskbar-like strip leaves 452 of the screen's 480 rows. SM_CYSCREEN still reports 480,
    // while SM_CYFULLSCREEN takes the caption off the work area: 452 - 20 = 432.
    Screen->SetWorkArea({0, 0, 640, 452});
    struct Case {
        int Index;
        int Expected;
    } cases[] = {
        {SM_CXSCREEN, 640},
        {SM_CYSCREEN, 480},
        {SM_CXFULLSCREEN, 640},
        {SM_CYFULLSCREEN, 432},
        {SM_CYCAPTION, 20},
        {SM_CXDLGFRAME, 4},
        {SM_CYDLGFRAME, 4},
        {SM_CXBORDER, 1},
        {SM_CYBORDER, 1},
        {SM_CXSIZE, 20},
        {SM_CYSIZE, 20},
        {SM_CXFRAME, 4},
        {SM_CYMENU, 18},
        {SM_CXICON, 32},
        {SM_CYICON, 32},
        {9999, 0},
        {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.Index), c.Expected) << "index " << c.Index;
}

TEST_F(MetricsTest, CaptionAndFrameMetricsAgreeWithTheWindowsMade) {
    // With left and top at 0, the adjusted edges are the negated frame sizes: top becomes -(20 +
    // 4) = -24 and left -4.
    RECT r{0, 0, 100, 50};
    AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION, FALSE, 0);
    EXPECT_EQ(-r.top, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME));
    EXPECT_EQ(-r.left, GetSystemMetrics(SM_CXDLGFRAME));
}

} // namespace
