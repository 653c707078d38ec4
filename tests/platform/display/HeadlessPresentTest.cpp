/*
 * Presents pixels to surfaces of a HeadlessBackend and checks what arrives in the surface's stored
 * pixels, on the composed screen and in the present counters, including after moves, resizes and
 * while hidden. Surfaces start out filled with one colour and are then presented in another, so
 * each pixel tells whether it was overwritten. MakeSurface itself presents once, so a test that
 * counts presents either resets the counters first or includes that one. The last tests cover the
 * screenshot file and the properties the backend keeps for the screen and its surfaces.
 */
#include "HeadlessTestSupport.h"

#include "platform/raster/Png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace headless_test;

constexpr raster::Pixel Old = 0x111111;
constexpr raster::Pixel New = 0xABCDEF;

// Dirty and Expected are in the surface's own coordinates, with right and bottom excluded.
// Expected is Dirty cut down to both the presented pixels and the 20x10 screen surface: {15, 5,
// 30, 20} leaves {15, 5, 20, 10}, and with only 10x5 pixels to copy from, {0, 0, 20, 10} leaves
// {0, 0, 10, 5}.
struct PresentCase {
    const char* Name;
    int PixelsWidth, PixelsHeight; // the window's own surface; the screen surface is 20x10
    raster::Rect Dirty;
    raster::Rect Expected; // what reaches the screen
};

const PresentCase PresentCases[] = {
    {"Inside", 20, 10, {2, 2, 5, 5}, {2, 2, 5, 5}},
    {"Whole", 20, 10, {0, 0, 20, 10}, {0, 0, 20, 10}},
    {"BeyondRightAndBottom", 20, 10, {15, 5, 30, 20}, {15, 5, 20, 10}},
    {"BeforeLeftAndTop", 20, 10, {-5, -5, 3, 3}, {0, 0, 3, 3}},
    {"EntirelyOutside", 20, 10, {30, 30, 40, 40}, {}},
    {"EmptyDirty", 20, 10, {5, 5, 5, 9}, {}},
    {"SmallerWindowSurface", 10, 5, {0, 0, 20, 10}, {0, 0, 10, 5}},
    {"LargerWindowSurface", 30, 30, {0, 0, 30, 30}, {0, 0, 20, 10}},
};

class PresentClipping : public ::testing::TestWithParam<PresentCase> {};

TEST_P(PresentClipping, CopiesOnlyTheClippedDirtyRectangle) {
    const PresentCase& c = GetParam();
    HeadlessBackend screen(100, 100);
    SurfaceId id = MakeSurface(screen, SurfaceKind::Normal, {40, 40, 60, 50}, Old);
    // Drops the present made by MakeSurface, so the counters below belong to the one call under
    // test.
    screen.ResetPresentCounters();

    raster::Surface pixels(c.PixelsWidth, c.PixelsHeight, New);
    screen.Present(id, pixels, c.Dirty);

    // The call counts even where clipping leaves nothing to copy; then only the pixel count stays
    // at 0.
    EXPECT_EQ(screen.PresentCount(), 1);
    EXPECT_EQ(screen.PresentedPixels(),
              c.Expected.IsEmpty()
                  ? 0
                  : static_cast<long long>(c.Expected.Width()) * c.Expected.Height());
    EXPECT_EQ(screen.LastPresented(), c.Expected);
    const raster::Surface& shown = screen.Find(id)->Pixels;
    // Sums up 400 comparisons, each of the 200 pixels in the surface and on the screen, so a
    // failure gives one number instead of a long list.
    int wrong = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            raster::Pixel want = c.Expected.Contains(raster::Point{x, y}) ? New : Old;
            wrong += shown.At(x, y) != want;
            // The surface sits at (40,40), so its pixel (x,y) shows at (40 + x, 40 + y).
            wrong += screen.PixelAt(40 + x, 40 + y) != want;
        }
    EXPECT_EQ(wrong, 0);
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Cases, PresentClipping, ::testing::ValuesIn(PresentCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(HeadlessPresent, CountsPerSurfaceAndInTotal) {
    HeadlessBackend screen(100, 100);
    SurfaceId a = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, Old);
    SurfaceId b = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, Old);
    // The fills by MakeSurface: two presents of 100 pixels each.
    EXPECT_EQ(screen.PresentCount(), 2);
    EXPECT_EQ(screen.PresentedPixels(), 200);
    // Clears the counts kept per surface too; otherwise a would end at 3 and b at 2.
    screen.ResetPresentCounters();

    raster::Surface pixels(10, 10, New);
    screen.Present(a, pixels, {0, 0, 1, 1});
    screen.Present(a, pixels, {0, 0, 2, 2});
    screen.Present(b, pixels, {0, 0, 3, 1});
    screen.Present(999, pixels, {0, 0, 10, 10}); // no such surface: ignored
    EXPECT_EQ(screen.PresentCount(), 3);
    EXPECT_EQ(screen.PresentedPixels(), 1 + 4 + 3);
    EXPECT_EQ(screen.Find(a)->Presents, 2);
    EXPECT_EQ(screen.Find(b)->Presents, 1);
}

TEST(HeadlessPresent, HiddenSurfaceKeepsWhatWasPresented) {
    HeadlessBackend screen(50, 50);
    // Created and filled but not shown, so the desktop is what can be seen at its place.
    SurfaceId id = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, Old, false);
    raster::Surface pixels(10, 10, New);
    screen.Present(id, pixels, {0, 0, 10, 10});
    EXPECT_EQ(screen.PixelAt(5, 5), HeadlessBackend::DesktopColour);
    // Nothing is presented again after this; the colour seen next was stored while the surface was
    // hidden.
    screen.ShowSurface(id);
    EXPECT_EQ(screen.PixelAt(5, 5), New);
}

TEST(HeadlessPresent, ResizeKeepsTheOverlapAndMoveKeepsEverything) {
    HeadlessBackend screen(100, 100);
    SurfaceId id = MakeSurface(screen, SurfaceKind::Normal, {10, 10, 30, 30}, New);

    // Still 20x20, so the whole content moves along, up to its last pixel at (69,69).
    screen.MoveSurface(id, {50, 50, 70, 70});
    EXPECT_EQ(screen.PixelAt(50, 50), New);
    EXPECT_EQ(screen.PixelAt(69, 69), New);
    EXPECT_EQ(screen.PixelAt(10, 10), HeadlessBackend::DesktopColour);

    // From 20x20 to 30x10: the overlap is 20x10, with (19,9) as its last pixel, and column 20 is
    // the first without content.
    screen.MoveSurface(id, {50, 50, 80, 60});
    const raster::Surface& shown = screen.Find(id)->Pixels;
    ASSERT_EQ(shown.Width(), 30);
    ASSERT_EQ(shown.Height(), 10);
    EXPECT_EQ(shown.At(19, 9), New);
    EXPECT_NE(shown.At(20, 0), New); // never presented at this size
    EXPECT_EQ(screen.Find(id)->Params.Bounds, (raster::Rect{50, 50, 80, 60}));
}

TEST(HeadlessPresent, ScreenshotIsThePngOfTheComposite) {
    HeadlessBackend screen(64, 48);
    MakeSurface(screen, SurfaceKind::Normal, {8, 8, 40, 30}, New);
    MakeSurface(screen, SurfaceKind::Topmost, {30, 20, 64, 48}, Old);
    // The process id keeps test runs going on at the same time from using one file.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("vantrel-screenshot-" + std::to_string(getpid()) + ".png"))
                           .string();

    ASSERT_TRUE(screen.Screenshot(path));
    raster::Surface read;
    ASSERT_TRUE(raster::ReadPng(path, read));
    std::filesystem::remove(path);
    raster::Surface composite = screen.Composite();
    ASSERT_EQ(read.Width(), 64);
    ASSERT_EQ(read.Height(), 48);
    EXPECT_EQ(read.Pixels(), composite.Pixels());
    // Comparing with the composite alone would not show that the windows are in it. (35,25) lies
    // in both, and the topmost one must win.
    EXPECT_EQ(read.At(10, 10), New);
    EXPECT_EQ(read.At(35, 25), Old);

    // The directory does not exist, so the file cannot be written, and the failure is reported by
    // the return value.
    EXPECT_FALSE(screen.Screenshot("/nonexistent/vantrel/shot.png"));
}

TEST(HeadlessScreen, ReportsItsConfigurationAndKeepsTitlesAndIcons) {
    HeadlessBackend screen(800, 600, 256, 8);
    EXPECT_EQ(screen.ScreenRect(), (raster::Rect{0, 0, 800, 600}));
    EXPECT_EQ(screen.WorkArea(), screen.ScreenRect());
    // Changes only the work area; the screen rectangle stays at its full size.
    screen.SetWorkArea({0, 0, 800, 572});
    EXPECT_EQ(screen.WorkArea(), (raster::Rect{0, 0, 800, 572}));
    EXPECT_EQ(screen.ScreenRect(), (raster::Rect{0, 0, 800, 600}));
    EXPECT_EQ(screen.PaletteSize(), 256);
    EXPECT_EQ(screen.BitsPerPixel(), 8);
    // The backend has no window manager drag to start and says so by returning false.
    EXPECT_FALSE(screen.BeginSystemMove(1, {0, 0}));

    HeadlessBackend plain(640, 480);
    // Without the last two constructor arguments the screen has no palette and 24 bits per pixel.
    EXPECT_EQ(plain.PaletteSize(), 0);
    EXPECT_EQ(plain.BitsPerPixel(), 24);

    SurfaceId id = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, Old);
    EXPECT_TRUE(screen.Find(id)->Icon.empty());
    // An icon image is a pair of pixels and an optional double of them; here there is no double,
    // and the first surface is the one found in Icon.
    screen.SetIcon(id, {{std::make_shared<raster::Surface>(32, 32, New), nullptr}});
    ASSERT_EQ(screen.Find(id)->Icon.size(), 1u);
    EXPECT_EQ(screen.Find(id)->Icon[0].Width(), 32);
    EXPECT_EQ(screen.Find(id)->Icon[0].At(31, 31), New);
    screen.SetTitle(id, "Speicher");
    EXPECT_EQ(screen.Find(id)->Params.Title, "Speicher");
    screen.DestroySurface(id);
    EXPECT_EQ(screen.Find(id), nullptr);
    screen.SetTitle(id, "stale"); // a stale id is ignored
    EXPECT_EQ(screen.Find(id), nullptr);
}

} // namespace
