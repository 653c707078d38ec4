// The frame a window manager puts around our window though it asks for none: read from what the
// manager says or from its frame window, and what it takes of the work area and of a place.
#include "platform/display/x11/X11FrameExtents.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace display {

inline void PrintTo(const FrameExtents& f, std::ostream* out) {
    *out << f.Left << ", " << f.Right << ", " << f.Top << ", " << f.Bottom;
}

} // namespace display

namespace {

using display::FrameExtents;
using raster::Rect;

const Rect Screen = Rect::FromSize(0, 0, 1024, 768);

// The same frames, told both ways: _NET_FRAME_EXTENTS (left, right, top, bottom), and a frame
// window around ours at 715, 616 (169 x 132).
TEST(FrameExtents, AreReadFromTheManagersPropertyOrItsFrameWindow) {
    const Rect window = Rect::FromSize(715, 616, 169, 132);
    struct Case {
        const char* Name;
        std::vector<unsigned long> Property;
        Rect Frame;
        std::optional<FrameExtents> Expected;
    };
    const Case cases[] = {
        {"no frame", {0, 0, 0, 0}, window, FrameExtents{}},
        {"fvwm's", {5, 5, 23, 5}, Rect::FromSize(710, 593, 179, 160), FrameExtents{5, 5, 23, 5}},
        {"a title only",
         {0, 0, 20, 0},
         Rect::FromSize(715, 596, 169, 152),
         FrameExtents{0, 0, 20, 0}},
        {"lopsided", {1, 2, 3, 4}, Rect{714, 613, 886, 752}, FrameExtents{1, 2, 3, 4}},
        {"wider than half the screen", {300, 300, 0, 0}, Rect{415, 616, 1184, 748}, std::nullopt},
        {"taller than half the screen", {0, 0, 300, 100}, Rect{715, 316, 884, 848}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(display::FrameFromProperty(c.Property, Screen), c.Expected);
        EXPECT_EQ(display::FrameFromTree(window, c.Frame, Screen), c.Expected);
    }
}

TEST(FrameExtents, FromAnotherProgramThatMakeNoSenseAreNone) {
    const Rect window = Rect::FromSize(715, 616, 169, 132);
    struct Case {
        const char* Name;
        std::vector<unsigned long> Property;
        Rect Frame;
    };
    const Case cases[] = {
        {"three items; a frame beside the window", {5, 5, 23}, Rect::FromSize(0, 0, 179, 160)},
        {"five items; a frame smaller than the window",
         {5, 5, 23, 5, 0},
         Rect::FromSize(720, 620, 100, 100)},
        {"an item past 16 bits; a frame cutting the window",
         {0x10005, 5, 23, 5},
         Rect::FromSize(720, 593, 179, 160)},
        {"an item of 32 bits; a virtual root", {0xFFFFFFFF, 0, 0, 0}, Screen},
        {"empty; a virtual root larger than the screen", {}, Rect::FromSize(0, 0, 2048, 1536)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(display::FrameFromProperty(c.Property, Screen), std::nullopt);
        EXPECT_EQ(display::FrameFromTree(window, c.Frame, Screen), std::nullopt);
    }
}

// The work area the program is told of is where the window's own corner may go with the whole
// frame inside the real one.
TEST(FrameExtents, TakeTheirShareOfTheWorkAreaOnEachSide) {
    const Rect work{40, 30, 1024, 768};
    struct Case {
        const char* Name;
        FrameExtents Frame;
        Rect Free;
    };
    const Case cases[] = {
        {"no frame", FrameExtents{}, work},
        {"fvwm's", FrameExtents{5, 5, 23, 5}, Rect{45, 53, 1019, 763}},
        {"a title only", FrameExtents{0, 0, 20, 0}, Rect{40, 50, 1024, 768}},
        {"larger than the area", FrameExtents{500, 500, 400, 400}, Rect::FromSize(540, 430, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Frame.Shrink(work), c.Free);
    }
}

} // namespace
