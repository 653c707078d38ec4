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

// The program's place is the frame's corner: the window itself goes inside by the frame's left
// and top, and the work area it is told of leaves room for the frame's right and bottom.
TEST(FrameExtents, MoveTheWindowInsideAndTakeTheirShareOfTheWorkArea) {
    const Rect work{40, 30, 1024, 768};
    struct Case {
        const char* Name;
        FrameExtents Frame;
        raster::Point Inner; // of the outer corner 40, 30
        Rect Free;
    };
    const Case cases[] = {
        {"no frame", FrameExtents{}, {40, 30}, work},
        {"fvwm's", FrameExtents{5, 5, 23, 5}, {45, 53}, Rect{40, 30, 1014, 740}},
        {"a title only", FrameExtents{0, 0, 20, 0}, {40, 50}, Rect{40, 30, 1024, 748}},
        {"larger than the area",
         FrameExtents{500, 500, 400, 400},
         {540, 430},
         Rect::FromSize(40, 30, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Frame.Inner({40, 30}), c.Inner);
        EXPECT_EQ(c.Frame.Outer(c.Inner), (raster::Point{40, 30}));
        EXPECT_EQ(c.Frame.Shrink(work), c.Free);
    }
}

} // namespace
