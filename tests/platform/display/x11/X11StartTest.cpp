// Opening the display, and what the backend reads of the screen.
#include "tests/platform/display/x11/X11Monitors.h"
#include "tests/support/X11Fixture.h"

#include <algorithm>

#include <sys/stat.h>

using x11test::TestServer;
using x11test::X11Fixture;

namespace {

TEST(X11Start, FailsWithAMessageNamingTheDisplay) {
    struct Case {
        const char* What;
        std::optional<std::string> Display; // nullopt: DISPLAY unset
        std::string Expected;               // part of the message
    };
    std::string unused = x11test::UnusedDisplay();
    const Case cases[] = {
        {"unset", std::nullopt, "DISPLAY"},
        {"empty", std::string(), "DISPLAY"},
        {"no server", unused, "DISPLAY=" + unused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Display)
            setenv("DISPLAY", c.Display->c_str(), 1);
        else
            unsetenv("DISPLAY");
        std::string error;
        EXPECT_EQ(display::CreateX11Backend(error), nullptr);
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
}

TEST(X11Start, RefusesADisplayWithoutTrueColor) {
    X11Fixture f({.Depth = 8});
    X11_REQUIRE_SERVER(f);
    EXPECT_EQ(f.Backend, nullptr);
    EXPECT_NE(f.Error.find("TrueColor"), std::string::npos) << f.Error;
    EXPECT_NE(f.Error.find(f.Server.Name()), std::string::npos) << f.Error;
}

// A 16-bit server that also offers a 32-bit TrueColor visual, as Xvfb does, is drawn on through
// that visual: a red window reads back as the root's own 5-6-5 red.
TEST(X11Start, SixteenBitDisplayIsDrawnThroughAThirtyTwoBitVisual) {
    X11Fixture f({.Depth = 16});
    X11_REQUIRE_BACKEND(f);
    TestServer& server = f.Server;
    auto& backend = f.Backend;
    EXPECT_EQ(backend->PaletteSize(), 0);
    display::SurfaceParams params;
    params.Bounds = raster::Rect::FromSize(100, 100, 40, 30);
    display::SurfaceId id = backend->CreateSurface(params);
    raster::Surface red(40, 30, raster::MakePixel(255, 0, 0));
    backend->Present(id, red, red.Bounds());
    backend->ShowSurface(id);
    const unsigned red565 = 0xF800;
    EXPECT_TRUE(x11test::WaitFor([&] {
        backend->Wait(backend->Now());
        auto pixels = server.Pixels(raster::Rect::FromSize(110, 110, 4, 4));
        return std::count(pixels.begin(), pixels.end(), red565) == 16;
    }));
}

TEST(X11Start, TrueColorDisplayHasNoPalette) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    EXPECT_EQ(f.Backend->PaletteSize(), 0);
    EXPECT_EQ(f.Backend->BitsPerPixel(), 24);
}

// The screen is the primary monitor; the work area is what the window manager publishes,
// cut to that monitor, unless what it publishes makes no sense. The platform's coordinates
// start at the work area's top-left.
TEST(X11Start, ScreenRectAndWorkArea) {
    struct Case {
        const char* What;
        std::optional<raster::Rect> Monitor;  // a RandR monitor to set up as primary
        std::vector<unsigned long> WorkAreas; // _NET_WORKAREA, empty: none published
        unsigned long CurrentDesktop;
        raster::Rect Screen, Work;
    };
    const Case cases[] = {
        {"whole screen", std::nullopt, {}, 0, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"panel at the bottom",
         std::nullopt,
         {0, 0, 1024, 740},
         0,
         {0, 0, 1024, 768},
         {0, 0, 1024, 740}},
        {"current desktop's area",
         std::nullopt,
         {0, 0, 1024, 740, 0, 30, 1024, 738},
         1,
         {0, 0, 1024, 768},
         {0, 30, 1024, 768}},
        {"right half is the primary monitor",
         raster::Rect{512, 0, 1024, 768},
         {0, 0, 1024, 740},
         0,
         {512, 0, 1024, 768},
         {512, 0, 1024, 740}},
        {"work area elsewhere",
         raster::Rect{512, 0, 1024, 768},
         {0, 0, 400, 740},
         0,
         {512, 0, 1024, 768},
         {512, 0, 1024, 768}},
        // Widths that overflow once added to the origin.
        {"huge work area",
         std::nullopt,
         {0x7FFFFFFF, 0, 0x7FFFFFFF, 768},
         0,
         {0, 0, 1024, 768},
         {0, 0, 1024, 768}},
        {"negative work area",
         std::nullopt,
         {0xFFFFFF00, 0xFFFFFF00, 1024, 768},
         0,
         {0, 0, 1024, 768},
         {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        X11Fixture f({.Connect = false});
        X11_REQUIRE_SERVER(f);
        TestServer& server = f.Server;
        Display* peer = server.Peer();
        if (c.Monitor)
            x11test::SetMonitor(server, "TEST-PRIMARY", *c.Monitor, true);
        if (!c.WorkAreas.empty()) {
            XChangeProperty(peer, server.Root(), server.Intern("_NET_WORKAREA"), XA_CARDINAL, 32,
                            PropModeReplace,
                            reinterpret_cast<const unsigned char*>(c.WorkAreas.data()),
                            int(c.WorkAreas.size()));
            XChangeProperty(peer, server.Root(), server.Intern("_NET_CURRENT_DESKTOP"), XA_CARDINAL,
                            32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&c.CurrentDesktop), 1);
        }
        XSync(peer, False);

        ASSERT_TRUE(f.Connect()) << f.Error;
        auto& backend = f.Backend;
        EXPECT_EQ(backend->ScreenRect(), c.Screen.Offset(-c.Work.Left, -c.Work.Top));
        EXPECT_EQ(backend->WorkArea(), c.Work.Offset(-c.Work.Left, -c.Work.Top));
    }
}

// The kept monitor and work area follow changes made while the program runs, once the events
// telling of them have been read.
TEST(X11Start, ScreenRectAndWorkAreaFollowChanges) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    TestServer& server = f.Server;
    auto& backend = f.Backend;
    ASSERT_EQ(backend->WorkArea(), (raster::Rect{0, 0, 1024, 768}));
    Display* peer = server.Peer();
    auto settle = [&] {
        XSync(peer, False);
        for (int i = 0; i < 5; ++i)
            backend->Wait(backend->Now() + 20);
    };

    std::vector<unsigned long> area = {0, 0, 1024, 700};
    XChangeProperty(peer, server.Root(), server.Intern("_NET_WORKAREA"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(area.data()), 4);
    settle();
    EXPECT_EQ(backend->WorkArea(), (raster::Rect{0, 0, 1024, 700}));

    x11test::SetMonitor(server, "TEST-LEFT", raster::Rect{0, 0, 512, 768}, true);
    settle();
    EXPECT_EQ(backend->ScreenRect(), (raster::Rect{0, 0, 512, 768}));
    EXPECT_EQ(backend->WorkArea(), (raster::Rect{0, 0, 512, 700}));
}

} // namespace
