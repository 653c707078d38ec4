/*
 * Checks the order in which a HeadlessBackend stacks its surfaces and the colours that result on
 * the screen. For the order, each table entry runs a script on a fresh Scene, which gives surfaces
 * one-letter names, and the stacking order read back as a string of those letters is compared with
 * the expected one. For the colours, a fixture lays out overlapping surfaces of different kinds,
 * and single points are read both through PixelAt and from the composed picture.
 */
#include "HeadlessTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace headless_test;

// A scene of named surfaces; the case script creates and reorders them.
struct Scene {
    HeadlessBackend Screen{640, 480};
    std::map<char, SurfaceId> Ids;

    // The owner has to be made first: Ids.at throws for a letter not yet known. Without an owner
    // the id 0 is passed, meaning none.
    SurfaceId Make(char name, SurfaceKind kind, char owner = 0) {
        SurfaceId id = MakeSurface(Screen, kind, raster::Rect::FromSize(0, 0, 10, 10), 0, true,
                                   owner != 0 ? Ids.at(owner) : 0);
        Ids[name] = id;
        return id;
    }
    // Walks the stack from the bottom up and looks up the letter of each id, so "ab" means b is
    // above a.
    std::string Order() const {
        std::string out;
        for (SurfaceId id : Screen.StackingOrder())
            for (const auto& [name, known] : Ids)
                if (known == id)
                    out += name;
        return out;
    }
};

// The name ends up in the test name; the script gets a new Scene each time, so cases cannot affect
// each other.
struct StackingCase {
    const char* Name;
    std::function<void(Scene&)> Script;
    const char* Expected; // shown surfaces, bottom to top
};

const StackingCase StackingCases[] = {
    {"ShownLastIsOnTop",
     [](Scene& s) {
         s.Make('a', SurfaceKind::Normal);
         s.Make('b', SurfaceKind::Normal);
     },
     "ab"},
    {"RaiseWithinLayer",
     [](Scene& s) {
         s.Make('a', SurfaceKind::Normal);
         s.Make('b', SurfaceKind::Normal);
         s.Screen.RaiseSurface(s.Ids['a']);
     },
     "ba"},
    {"TopmostStaysAboveNormal",
     [](Scene& s) {
         s.Make('t', SurfaceKind::Topmost);
         s.Make('a', SurfaceKind::Normal);
         // Neither raising a surface nor showing it again lifts it out of its layer, so t stays on
         // top.
         s.Screen.RaiseSurface(s.Ids['a']);
         s.Screen.ShowSurface(s.Ids['a']);
     },
     "at"},
    {"PopupAndHintAboveEverything",
     [](Scene& s) {
         // Made from the upper layers down; by order of creation alone the result would be "hptn".
         s.Make('h', SurfaceKind::Hint);
         s.Make('p', SurfaceKind::PopupMenu);
         s.Make('t', SurfaceKind::Topmost);
         s.Make('n', SurfaceKind::Normal);
     },
     "nthp"},
    {"DialogIsInTheNormalLayer",
     [](Scene& s) {
         s.Make('t', SurfaceKind::Topmost);
         // A dialog without an owner is sorted like a normal window: below t although made after
         // it, and below n, which came later.
         s.Make('d', SurfaceKind::Dialog);
         s.Make('n', SurfaceKind::Normal);
     },
     "dnt"},
    {"DialogOfTopmostWindowStaysAboveIt",
     [](Scene& s) {
         s.Make('m', SurfaceKind::Topmost);
         // A dialog takes the layer of its owner, so this one is above o, a normal window made
         // after it.
         s.Make('d', SurfaceKind::Dialog, 'm');
         s.Make('o', SurfaceKind::Normal);
         // Raising the owner must not bring it over its own dialog: m stays below d.
         s.Screen.RaiseSurface(s.Ids['m']);
     },
     "omd"},
    {"DialogIsRaisedWithItsOwner",
     [](Scene& s) {
         s.Make('a', SurfaceKind::Normal);
         s.Make('d', SurfaceKind::Dialog, 'a');
         s.Make('b', SurfaceKind::Normal);
         // Takes d along, so both pass b and keep their order: b, a, d.
         s.Screen.RaiseSurface(s.Ids['a']);
     },
     "bad"},
    {"HiddenSurfaceIsNotStackedAndReturnsOnTop",
     [](Scene& s) {
         s.Make('a', SurfaceKind::Normal);
         s.Make('b', SurfaceKind::Normal);
         s.Make('c', SurfaceKind::Normal);
         s.Screen.HideSurface(s.Ids['a']);
         s.Screen.HideSurface(s.Ids['c']);
         // a returns above b, not to its old place at the bottom; c stays hidden and is missing
         // from the result.
         s.Screen.ShowSurface(s.Ids['a']);
     },
     "ba"},
    {"DestroyedOwnerLeavesItsDialogInTheNormalLayer",
     [](Scene& s) {
         s.Make('m', SurfaceKind::Topmost);
         s.Make('d', SurfaceKind::Dialog, 'm');
         s.Make('n', SurfaceKind::Normal);
         // Without its topmost owner d drops to the normal layer, still above n. The window x,
         // shown afterwards, can then go above it.
         s.Screen.DestroySurface(s.Ids['m']);
         s.Make('x', SurfaceKind::Normal);
     },
     "ndx"},
    {"CreatedSurfaceIsHidden",
     [](Scene& s) {
         s.Make('a', SurfaceKind::Normal);
         display::SurfaceParams params;
         params.Bounds = raster::Rect::FromSize(0, 0, 5, 5);
         s.Screen.CreateSurface(params);
     },
     "a"},
};

class Stacking : public ::testing::TestWithParam<StackingCase> {};

TEST_P(Stacking, OrdersShownSurfacesByLayer) {
    Scene scene;
    GetParam().Script(scene);
    EXPECT_EQ(scene.Order(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Stacking, ::testing::ValuesIn(StackingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Desktop 100x80 with overlapping surfaces; each point's colour names what must show there.
class Compositing : public ::testing::Test {
protected:
    static constexpr raster::Pixel Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF,
                                   Yellow = 0xFFFF80, Black = 0x000000;

    void SetUp() override {
        // Shown in this order; the topmost one first, so that layering, not order, puts it up.
        MakeSurface(Screen, SurfaceKind::Topmost, {30, 20, 45, 50}, Blue);
        // Red and green share the area {40, 30, 50, 40}, where the later green shows; blue covers
        // part of both.
        MakeSurface(Screen, SurfaceKind::Normal, {10, 10, 50, 40}, Red);
        MakeSurface(Screen, SurfaceKind::Normal, {40, 30, 90, 70}, Green);
        // Only {0, 0, 5, 5} of this one is on the screen.
        MakeSurface(Screen, SurfaceKind::Normal, {-20, -20, 5, 5}, Black); // partly off screen
        MakeSurface(Screen, SurfaceKind::Normal, {0, 60, 20, 80}, Black, false); // hidden
        MakeSurface(Screen, SurfaceKind::Hint, {55, 45, 70, 55}, Yellow);
    }

    HeadlessBackend Screen{100, 80};
};

// The points sit at edges, where an error of one pixel shows: (69,54) is the hint's last pixel and
// (70,55) the first one past its corner, where green appears again. Off the screen both ways of
// reading give 0, not the desktop colour.
TEST_F(Compositing, ShowsTheTopSurfaceAtEachPoint) {
    const struct {
        int X, Y;
        raster::Pixel Expected;
    } points[] = {
        {99, 0, HeadlessBackend::DesktopColour},
        {10, 10, Red},
        {49, 39, Green}, // green shown after red
        {35, 25, Blue},  // topmost above red
        {44, 35, Blue},  // and above green
        {59, 49, Yellow},
        {69, 54, Yellow},
        {70, 55, Green},
        {0, 0, Black},
        {4, 4, Black},
        {5, 5, HeadlessBackend::DesktopColour},
        {10, 70, HeadlessBackend::DesktopColour}, // the hidden surface
        {-1, 0, 0},                               // off the screen
        {100, 0, 0},
    };
    raster::Surface composite = Screen.Composite();
    ASSERT_EQ(composite.Width(), 100);
    ASSERT_EQ(composite.Height(), 80);
    for (const auto& p : points) {
        EXPECT_EQ(Screen.PixelAt(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
        EXPECT_EQ(composite.At(p.X, p.Y), p.Expected) << p.X << "," << p.Y;
    }
}

// Covers the 8000 points of the screen, not just chosen ones; counting the differences keeps a
// failure to one line.
TEST_F(Compositing, PixelAtAgreesWithTheCompositeEverywhere) {
    raster::Surface composite = Screen.Composite();
    int mismatches = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            mismatches += Screen.PixelAt(x, y) != composite.At(x, y);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Compositing, FollowsMovesHidesAndRaises) {
    // SetUp keeps no ids, so the red surface is looked up at a point that no other one covers.
    SurfaceId red = Screen.SurfaceAt({10, 10});
    Screen.RaiseSurface(red);
    EXPECT_EQ(Screen.PixelAt(49, 39), Red);
    // The size stays 40x30, so the red content is kept. Raised before, it now also covers the
    // black surface at (0,0).
    Screen.MoveSurface(red, {0, 0, 40, 30});
    EXPECT_EQ(Screen.PixelAt(0, 0), Red);
    EXPECT_EQ(Screen.PixelAt(44, 35), Blue);
    // Nothing else lies at (10,10), so the desktop shows there and SurfaceAt finds no surface.
    Screen.HideSurface(red);
    EXPECT_EQ(Screen.PixelAt(10, 10), HeadlessBackend::DesktopColour);
    EXPECT_EQ(Screen.SurfaceAt({10, 10}), 0u);
}

} // namespace
