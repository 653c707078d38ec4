// The real program on a 192-dpi screen, told so as desktops tell X clients (Xft.dpi in the
// resource manager): its windows show at exactly twice the size, each pixel a 2 x 2 block of the
// pixels it shows at scale 1, and clicks land where they land unscaled.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

constexpr int InfoEntry = 5;
constexpr int ScreenWidth = 1024, ScreenHeight = 768;

// What one run showed, in screen pixels.
struct Seen {
    raster::Rect Main, Menu, Info;
    std::vector<unsigned> Caption; // the main window's frame and caption bar, with the info open
    std::vector<unsigned> MenuPixels, InfoPixels;
    std::vector<std::vector<unsigned>> Icon; // each size's ARGB pixels, rows one after the other
    int ExitCode = -1;
};

// The sizes of a window's _NET_WM_ICON, one after the other (Xlib widens the items with their
// sign: only the low 32 bits count).
std::vector<std::vector<unsigned>> IconOf(const TestServer& server, Window w) {
    auto items = server.Cardinals(w, server.Intern("_NET_WM_ICON"), XA_CARDINAL);
    std::vector<std::vector<unsigned>> sizes;
    for (std::size_t i = 0; i + 2 <= items.size();) {
        std::size_t count = std::size_t(items[i] & 0xFFFF) * (items[i + 1] & 0xFFFF);
        if (count == 0 || items.size() - i - 2 < count)
            break;
        auto& size = sizes.emplace_back();
        for (std::size_t k = 0; k < count; ++k)
            size.push_back(unsigned(items[i + 2 + k] & 0xFFFFFFFF));
        i += 2 + count;
    }
    return sizes;
}

int SideOf(const std::vector<unsigned>& icon) {
    int side = 0;
    while (std::size_t(side + 1) * (side + 1) <= icon.size())
        ++side;
    return side;
}

std::vector<unsigned> Replicated(const std::vector<unsigned>& pixels, int width) {
    std::vector<unsigned> out;
    const int height = int(pixels.size()) / width;
    for (int y = 0; y < 2 * height; ++y)
        for (int x = 0; x < 2 * width; ++x)
            out.push_back(pixels[std::size_t(y / 2) * width + x / 2]);
    return out;
}

// Whether `scaled` (the pixels of `area` on the screen) is `plain` doubled, except where `covered`
// lies over it: there the info window, a modal dialog above the main window, may cover the main
// window made larger.
bool DoubledOutside(const std::vector<unsigned>& scaled, raster::Rect area,
                    const std::vector<unsigned>& plain, int plainWidth, raster::Rect covered) {
    std::vector<unsigned> want = Replicated(plain, plainWidth);
    if (want.size() != scaled.size() || std::size_t(area.Width()) * area.Height() != want.size())
        return false;
    for (int y = 0; y < area.Height(); ++y)
        for (int x = 0; x < area.Width(); ++x) {
            std::size_t i = std::size_t(y) * area.Width() + x;
            if (scaled[i] != want[i] &&
                !covered.Contains(raster::Point{area.Left + x, area.Top + y}))
                return false;
        }
    return true;
}

// Where `scaled` first differs from `plain` doubled, for the failure message.
std::string FirstDifference(const std::vector<unsigned>& scaled, int scaledWidth,
                            const std::vector<unsigned>& plain, int plainWidth) {
    std::vector<unsigned> want = Replicated(plain, plainWidth);
    if (want.size() != scaled.size())
        return "sizes " + std::to_string(scaled.size()) + " and " + std::to_string(want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        if (scaled[i] != want[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "first at (%d, %d): %06X, doubled plain %06X",
                          int(i % scaledWidth), int(i / scaledWidth), scaled[i], want[i]);
            return text;
        }
    return "none";
}

bool BlocksAreUniform(const std::vector<unsigned>& pixels, int width) {
    const int height = int(pixels.size()) / width;
    auto at = [&](int x, int y) { return pixels[std::size_t(y) * width + x]; };
    for (int y = 0; y + 1 < height; y += 2)
        for (int x = 0; x + 1 < width; x += 2)
            if (at(x, y) != at(x + 1, y) || at(x, y) != at(x, y + 1) ||
                at(x, y) != at(x + 1, y + 1))
                return false;
    return true;
}

// Runs the program at `scale` (2: as the resource manager asks; 1: VANTREL_SCALE=1 overrides it):
// right-clicks the gauges, picks the info window from the menu, looks, then ends it with Escape
// and Alt+F4. `expect`, when given, is the unscaled run: looks wait until they match it doubled.
Seen RunAt(const TestServer& server, int scale, const Seen* expect) {
    Seen seen;
    if (scale == 1)
        setenv("VANTREL_SCALE", "1", 1);
    else
        unsetenv("VANTREL_SCALE");
    VantrelRun run;
    unsetenv("VANTREL_SCALE");
    Window main = None;
    const int width = (161 + 2 * e2e::FrameWidth) * scale;
    const int height = (104 + 2 * e2e::FrameWidth + e2e::CaptionHeight) * scale;
    // Shown, at its size, and painted: the window background left of the labels.
    EXPECT_TRUE(WaitFor(
        [&] {
            if (main == None)
                main = server.FindWindow(e2e::MainCaption);
            if (main == None || !server.Viewable(main))
                return false;
            seen.Main = server.Geometry(main);
            auto background = server.Pixels(
                raster::Rect::FromSize(seen.Main.Left + (e2e::ClientLeft + 2) * scale,
                                       seen.Main.Top + (e2e::ClientTop + 50) * scale, 10, 10));
            return seen.Main.Width() == width && seen.Main.Height() == height &&
                   e2e::CountOf(background, e2e::ButtonFace) == 100;
        },
        10000))
        << "no main window of " << width << "x" << height << ": " << run.Outcome();
    if (main == None)
        return seen;
    // The sizes go out one request each: look until all four are there, not at a moment.
    WaitFor([&] { return (seen.Icon = IconOf(server, main)).size() >= 4; });

    // The same platform pixel as unscaled, at the far corner of its block.
    raster::Point click{seen.Main.Left + (e2e::ClientLeft + 6) * scale + scale - 1,
                        seen.Main.Top + (e2e::ClientTop + 55) * scale + scale - 1};
    Window menu = e2e::OpenMenu(server, click);
    EXPECT_NE(menu, None) << "no menu opened";
    if (menu == None)
        return seen;
    seen.Menu = server.Geometry(menu);
    seen.MenuPixels = server.Pixels(seen.Menu);
    if (expect)
        WaitFor([&] {
            seen.MenuPixels = server.Pixels(seen.Menu);
            return seen.MenuPixels == Replicated(expect->MenuPixels, expect->Menu.Width());
        });
    e2e::Click(server, e2e::MenuEntryPoint(server, menu, InfoEntry), 1);
    Window info = None;
    EXPECT_TRUE(server.WaitForWindow("Info", info)) << "the info window did not open";
    if (info == None)
        return seen;
    raster::Rect caption;
    auto look = [&] {
        seen.Info = server.Geometry(info);
        seen.InfoPixels = server.Pixels(seen.Info);
        caption = raster::Rect::FromSize(seen.Main.Left, seen.Main.Top, seen.Main.Width(),
                                         (e2e::ClientTop)*scale);
        seen.Caption = server.Pixels(caption);
    };
    // Unscaled: until the info window's caption shows it active and both windows have settled
    // (activation repaints the frames, the captions and the button's focus in presents of their
    // own, which a loaded machine spreads out); scaled: until all matches.
    auto settledSince = std::chrono::steady_clock::now();
    std::vector<unsigned> lastInfo, lastCaption;
    WaitFor(
        [&] {
            look();
            if (expect)
                return seen.InfoPixels == Replicated(expect->InfoPixels, expect->Info.Width()) &&
                       DoubledOutside(seen.Caption, caption, expect->Caption, expect->Main.Width(),
                                      seen.Info);
            auto now = std::chrono::steady_clock::now();
            if (seen.InfoPixels != lastInfo || seen.Caption != lastCaption) {
                lastInfo = seen.InfoPixels;
                lastCaption = seen.Caption;
                settledSince = now;
            }
            // A pixel of the info window's caption bar, from the picture just taken.
            const std::size_t spot = std::size_t(8) * seen.Info.Width() + 30;
            return server.Viewable(info) && spot < seen.InfoPixels.size() &&
                   seen.InfoPixels[spot] == 0x000080 &&
                   now - settledSince >= std::chrono::milliseconds(500);
        },
        10000);
    if (scale == 2) {
        // Every 2 x 2 block of the main window is one colour, the changing figures too.
        EXPECT_TRUE(BlocksAreUniform(server.Pixels(seen.Main), seen.Main.Width()));
    }
    e2e::Key(server, "Escape");
    EXPECT_TRUE(WaitFor([&] { return !server.Viewable(info); })) << "the info window stayed";
    EXPECT_TRUE(e2e::WaitForFocus(server, main)) << "the focus did not come back";
    e2e::Key(server, "alt+F4");
    seen.ExitCode = run.WaitForExit();
    EXPECT_EQ(run.ErrorOutput(), "");
    return seen;
}

TEST(HighDpi, At192DpiTheWindowsAreTheUnscaledOnesDoubled) {
    TestServer server(24, true, {"-dpi", "192"});
    REQUIRE_SERVER(server);
    // What a desktop's settings daemon or xrdb puts there; Xlib reads it when the program connects.
    const std::string resources = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.rgba:\trgb\n";
    XChangeProperty(server.Peer(), server.Root(), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    int(resources.size()));
    XSync(server.Peer(), False);
    unsetenv("GDK_SCALE");

    Seen plain = RunAt(server, 1, nullptr);
    ASSERT_EQ(plain.Main.Width(), 169);
    ASSERT_FALSE(plain.InfoPixels.empty());
    Seen scaled = RunAt(server, 2, &plain);
    ASSERT_FALSE(scaled.InfoPixels.empty());
    EXPECT_EQ(plain.ExitCode, 0);
    EXPECT_EQ(scaled.ExitCode, 0);

    // Exactly twice the size, the same distance from the screen's corner in platform pixels.
    EXPECT_EQ(scaled.Main.Width(), 2 * plain.Main.Width());
    EXPECT_EQ(scaled.Main.Height(), 2 * plain.Main.Height());
    EXPECT_EQ(ScreenWidth - scaled.Main.Right, 2 * (ScreenWidth - plain.Main.Right));
    EXPECT_EQ(ScreenHeight - scaled.Main.Bottom, 2 * (ScreenHeight - plain.Main.Bottom));
    // The menu opened where the click was in platform pixels, at twice its size.
    EXPECT_EQ(scaled.Menu.Left - scaled.Main.Left, 2 * (plain.Menu.Left - plain.Main.Left));
    EXPECT_EQ(scaled.Menu.Top - scaled.Main.Top, 2 * (plain.Menu.Top - plain.Main.Top));
    EXPECT_EQ(scaled.Menu.Width(), 2 * plain.Menu.Width());
    EXPECT_EQ(scaled.Menu.Height(), 2 * plain.Menu.Height());
    EXPECT_EQ(scaled.Info.Width(), 2 * plain.Info.Width());
    EXPECT_EQ(scaled.Info.Height(), 2 * plain.Info.Height());
    // Pixel for pixel, each a 2 x 2 block.
    EXPECT_TRUE(scaled.MenuPixels == Replicated(plain.MenuPixels, plain.Menu.Width()));
    EXPECT_TRUE(scaled.InfoPixels == Replicated(plain.InfoPixels, plain.Info.Width()))
        << FirstDifference(scaled.InfoPixels, scaled.Info.Width(), plain.InfoPixels,
                           plain.Info.Width());
    ASSERT_TRUE(plain.Info.Intersect(plain.Main).IsEmpty())
        << "unscaled, the main window is all there";
    EXPECT_TRUE(DoubledOutside(scaled.Caption,
                               raster::Rect::FromSize(scaled.Main.Left, scaled.Main.Top,
                                                      scaled.Main.Width(), e2e::ClientTop * 2),
                               plain.Caption, plain.Main.Width(), scaled.Info));

    // The icon at twice its sizes: the 16 and the 32 shown by the 32 and the 64 drawn from the
    // picture, the 48 and the 64 replicated.
    std::vector<int> plainSides, scaledSides;
    for (const auto& icon : plain.Icon)
        plainSides.push_back(SideOf(icon));
    for (const auto& icon : scaled.Icon)
        scaledSides.push_back(SideOf(icon));
    ASSERT_EQ(plainSides, (std::vector<int>{16, 32, 48, 64}));
    ASSERT_EQ(scaledSides, (std::vector<int>{32, 64, 96, 128}));
    EXPECT_EQ(scaled.Icon[0], plain.Icon[1]);
    EXPECT_EQ(scaled.Icon[1], plain.Icon[3]);
    EXPECT_EQ(scaled.Icon[2], Replicated(plain.Icon[2], 48));
    EXPECT_EQ(scaled.Icon[3], Replicated(plain.Icon[3], 64));
}

// A value of VANTREL_SCALE that is no scale is said once on standard error and ignored.
TEST(HighDpi, AnInvalidScaleIsReportedAndIgnored) {
    TestServer server(24, false);
    REQUIRE_SERVER(server);
    unsetenv("GDK_SCALE");
    setenv("VANTREL_SCALE", "7", 1);
    VantrelRun run;
    unsetenv("VANTREL_SCALE");
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.Outcome();
    EXPECT_EQ(server.Geometry(main).Width(), 169);
    e2e::Key(server, "alt+F4");
    EXPECT_EQ(run.WaitForExit(), 0);
    EXPECT_EQ(run.ErrorOutput(),
              "vantrel: VANTREL_SCALE=\"7\" is not a scale from 1 to 4; ignored\n");
}

// Whether a window is shown wholly on the screen, and at its size in real pixels.
testing::AssertionResult OnScreenAtSize(const TestServer& server, Window window, int width,
                                        int height, raster::Rect screen) {
    raster::Rect r;
    bool at = WaitFor([&] {
        r = server.Geometry(window);
        return server.Viewable(window) && r.Width() == width && r.Height() == height &&
               r.Intersect(screen) == r;
    });
    if (at)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << r.Width() << "x" << r.Height() << " at " << r.Left << "," << r.Top << ", not "
           << width << "x" << height << " within " << screen.Width() << "x" << screen.Height();
}

// A scale the screen cannot hold (the colour dialog with its mixing pane at 450x326 platform
// pixels is the largest window) is lowered to the largest that fits, said once; every window then
// shows wholly on the screen, and the main window 20 platform pixels in from the work area's
// corner is 20 times the scale real pixels in, also where the screen is no multiple of the scale.
TEST(HighDpi, AScaleTheScreenCannotHoldIsLoweredAndEveryWindowIsOnTheScreen) {
    constexpr int InfoWidth = 399, InfoHeight = 254, DialogWidth = 232, OpenWidth = 450,
                  DialogHeight = 326, Margin = 20;
    constexpr int ColourEntry = 3;
    struct Case {
        const char* Asked;
        int Width, Height;
        int Scale;
        std::string Said;
    } cases[] = {
        {"3", 1024, 768, 2,
         "vantrel: scale 3 from VANTREL_SCALE shows windows of up to 1350x978 on a 1024x768 "
         "screen; scale 2\n"},
        {"4", 1024, 768, 2,
         "vantrel: scale 4 from VANTREL_SCALE shows windows of up to 1800x1304 on a 1024x768 "
         "screen; scale 2\n"},
        {"3", 1400, 1000, 3, ""},
    };
    unsetenv("GDK_SCALE");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("VANTREL_SCALE=") + c.Asked + " on " + std::to_string(c.Width) +
                     "x" + std::to_string(c.Height));
        const std::string size = std::to_string(c.Width) + "x" + std::to_string(c.Height) + "x24";
        TestServer server(24, true, {"-screen", "0", size});
        REQUIRE_SERVER(server);
        const raster::Rect screen{0, 0, c.Width, c.Height};
        ASSERT_EQ(server.Geometry(server.Root()), screen) << "the server has another size";
        const int s = c.Scale;
        setenv("VANTREL_SCALE", c.Asked, 1);
        VantrelRun run;
        unsetenv("VANTREL_SCALE");
        Window main = None;
        ASSERT_TRUE(server.WaitForWindow(e2e::MainCaption, main)) << run.Outcome();
        EXPECT_TRUE(
            OnScreenAtSize(server, main, e2e::OuterWidth * s, e2e::OuterHeight * s, screen));
        raster::Rect at = server.Geometry(main);
        EXPECT_EQ(at.Right, c.Width - Margin * s);
        EXPECT_EQ(at.Bottom, c.Height - Margin * s);

        auto choose = [&](int entry, const char* caption) {
            Window menu = e2e::OpenMenu(server, e2e::At(server, main, (e2e::ClientLeft + 6) * s,
                                                        (e2e::ClientTop + 55) * s));
            if (menu == None)
                return Window(None);
            e2e::Click(server, e2e::MenuEntryPoint(server, menu, entry), 1);
            Window shown = None;
            server.WaitForWindow(caption, shown);
            return shown;
        };
        Window info = choose(InfoEntry, "Info");
        ASSERT_NE(info, None) << "the info window did not open";
        EXPECT_TRUE(OnScreenAtSize(server, info, InfoWidth * s, InfoHeight * s, screen));
        e2e::Key(server, "Escape");
        ASSERT_TRUE(WaitFor([&] { return !server.Viewable(info); })) << "the info window stayed";
        ASSERT_TRUE(e2e::WaitForFocus(server, main)) << "the focus did not come back";

        Window dialog = choose(ColourEntry, "Farbe");
        ASSERT_NE(dialog, None) << "the colour dialog did not open";
        EXPECT_TRUE(OnScreenAtSize(server, dialog, DialogWidth * s, DialogHeight * s, screen));
        ASSERT_TRUE(e2e::WaitForFocus(server, dialog)) << "the dialog did not get the keyboard";
        e2e::Key(server, "alt+d"); // the mixing pane
        EXPECT_TRUE(OnScreenAtSize(server, dialog, OpenWidth * s, DialogHeight * s, screen));
        e2e::Key(server, "Escape");
        ASSERT_TRUE(WaitFor([&] { return !server.Viewable(dialog); })) << "the dialog stayed";
        ASSERT_TRUE(e2e::WaitForFocus(server, main)) << "the focus did not come back";

        e2e::Key(server, "alt+F4");
        EXPECT_EQ(run.WaitForExit(), 0);
        EXPECT_EQ(run.ErrorOutput(), c.Said);
    }
}

} // namespace
