// The X11 backend at scale 2: a surface shows with each pixel a 2 x 2 block, with or without the
// memory the server shares, a present of part of it changes just that part, and a click comes
// back in platform pixels. Between docks that leave a work area of no multiple of the scale, a
// window in from any edge is in by the scale times as much.
#include "tests/support/X11Fixture.h"

#include <cstdlib>

using display::SurfaceKind;
using x11test::TestServer;
using x11test::WaitFor;
using x11test::X11Fixture;

namespace {

// Connects the fixture's backend with VANTREL_SCALE set to `scale`, for that connection only.
bool ConnectAtScale(X11Fixture& f, const char* scale) {
    setenv("VANTREL_SCALE", scale, 1);
    const bool connected = f.Connect();
    unsetenv("VANTREL_SCALE");
    return connected;
}

raster::Surface Pattern(int width, int height, int seed) {
    raster::Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.Set(x, y, raster::MakePixel((x * 9 + seed) & 0xFF, (y * 7) & 0xFF, (x ^ y) & 0xFF));
    return s;
}

std::vector<unsigned> Doubled(const raster::Surface& s) {
    std::vector<unsigned> out;
    for (int y = 0; y < 2 * s.Height(); ++y)
        for (int x = 0; x < 2 * s.Width(); ++x)
            out.push_back(s.At(x / 2, y / 2));
    return out;
}

TEST(X11Scaled, ShowsEachPixelAsABlockAndMapsClicksBack) {
    struct Case {
        const char* Name;
        std::vector<std::string> Options;
    } cases[] = {
        {"with MIT-SHM", {}},
        {"without MIT-SHM", {"-extension", "MIT-SHM"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        X11Fixture f({.ServerOptions = c.Options, .Connect = false});
        X11_REQUIRE_SERVER(f);
        TestServer& server = f.Server;
        ASSERT_TRUE(ConnectAtScale(f, "2")) << f.Error;
        auto& backend = f.Backend;
        EXPECT_EQ(backend->ScreenRect(), (raster::Rect{0, 0, 512, 384}));

        raster::Surface pixels = Pattern(60, 40, 0);
        auto id = backend->CreateSurface(
            {SurfaceKind::Normal, raster::Rect::FromSize(20, 30, 60, 40), 0, "scaled", ""});
        backend->Present(id, pixels, pixels.Bounds());
        backend->ShowSurface(id);
        backend->Wait(backend->Now());
        Window w = None;
        ASSERT_TRUE(server.WaitForWindow("scaled", w));
        const raster::Rect onScreen = raster::Rect::FromSize(40, 60, 120, 80);
        EXPECT_TRUE(WaitFor([&] { return server.Geometry(w) == onScreen; }));
        EXPECT_TRUE(WaitFor([&] { return server.Pixels(onScreen) == Doubled(pixels); }));

        // Part of it changes: that part shows the new pixels, the rest the old ones.
        raster::Surface changed = Pattern(60, 40, 100);
        const raster::Rect dirty{7, 5, 19, 16};
        for (int y = dirty.Top; y < dirty.Bottom; ++y)
            for (int x = dirty.Left; x < dirty.Right; ++x)
                pixels.Set(x, y, changed.At(x, y));
        changed = pixels;
        for (int y = 0; y < 40; ++y)
            changed.Set(30, y, 0x00FF00); // painted, not presented
        backend->Present(id, changed, dirty);
        backend->Wait(backend->Now());
        EXPECT_TRUE(WaitFor([&] { return server.Pixels(onScreen) == Doubled(pixels); }));

        server.Run({"xdotool", "mousemove", "--sync", "91", "103", "click", "1"});
        auto events = x11test::Collect(*backend, [](const auto& all) {
            return x11test::Has(all, display::InputEvent::Type::ButtonUp);
        });
        bool found = false;
        for (const auto& e : events)
            if (e.EventType == display::InputEvent::Type::ButtonDown) {
                found = true;
                EXPECT_EQ(e.Position, (raster::Point{25, 21}));
                EXPECT_EQ(e.Screen, (raster::Point{45, 51}));
            }
        EXPECT_TRUE(found) << "no click came";
    }
}

// Docks on all four edges leave the real work area 40,29-993,742 (953x713, no multiple of 2, 3 or
// 4): windows 20 platform pixels in from its top-left and its bottom-right corner show 20 times the
// scale real pixels in from the real corners, and a click on a window's last real pixel is on its
// last platform pixel.
TEST(X11Scaled, WindowsInFromTheWorkAreasCornersAreInByTheScaleTimesAsMuch) {
    constexpr int K = 20, Width = 50, Height = 40;
    const raster::Rect work{40, 29, 993, 742};
    for (const char* scale : {"2", "3", "4"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        const int s = std::atoi(scale);
        X11Fixture f({.Connect = false});
        X11_REQUIRE_SERVER(f);
        TestServer& server = f.Server;
        server.CreateDock(raster::Rect::FromSize(0, 0, 1024, 29),
                          {0, 0, 29, 0, 0, 0, 0, 0, 0, 1023, 0, 0});
        server.CreateDock(raster::Rect::FromSize(0, 742, 1024, 26),
                          {0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0, 1023});
        server.CreateDock(raster::Rect::FromSize(0, 29, 40, 713),
                          {40, 0, 0, 0, 29, 741, 0, 0, 0, 0, 0, 0});
        server.CreateDock(raster::Rect::FromSize(993, 29, 31, 713),
                          {0, 31, 0, 0, 0, 0, 29, 741, 0, 0, 0, 0});
        ASSERT_TRUE(ConnectAtScale(f, scale)) << f.Error;
        auto& backend = f.Backend;
        const raster::Rect platform = backend->WorkArea();
        ASSERT_EQ(platform, (raster::Rect{0, 0, 953 / s, 713 / s}));

        struct Corner {
            const char* Name;
            raster::Rect Bounds; // in platform pixels
            raster::Point Real;  // the real top-left it shows at
        } corners[] = {
            {"top left",
             raster::Rect::FromSize(K, K, Width, Height),
             {work.Left + K * s, work.Top + K * s}},
            {"bottom right",
             raster::Rect::FromSize(platform.Right - K - Width, platform.Bottom - K - Height, Width,
                                    Height),
             {work.Right - (K + Width) * s, work.Bottom - (K + Height) * s}},
        };
        for (const Corner& c : corners) {
            SCOPED_TRACE(c.Name);
            auto id = backend->CreateSurface({SurfaceKind::Topmost, c.Bounds, 0, c.Name, ""});
            backend->Present(id, Pattern(Width, Height, 5), {0, 0, Width, Height});
            backend->ShowSurface(id);
            backend->Wait(backend->Now());
            Window w = None;
            ASSERT_TRUE(server.WaitForWindow(c.Name, w));
            const raster::Rect real =
                raster::Rect::FromSize(c.Real.X, c.Real.Y, Width * s, Height * s);
            EXPECT_TRUE(WaitFor([&] { return server.Geometry(w) == real; }))
                << server.Geometry(w).Left << "," << server.Geometry(w).Top;

            server.Run({"xdotool", "mousemove", "--sync", std::to_string(real.Right - 1),
                        std::to_string(real.Bottom - 1), "click", "1"});
            auto events = x11test::Collect(*backend, [&](const auto& all) {
                return x11test::Has(all, display::InputEvent::Type::ButtonUp, id);
            });
            bool found = false;
            for (const auto& e : events)
                if (e.EventType == display::InputEvent::Type::ButtonDown && e.Surface == id) {
                    found = true;
                    EXPECT_EQ(e.Position, (raster::Point{Width - 1, Height - 1}));
                    EXPECT_EQ(e.Screen, (raster::Point{c.Bounds.Right - 1, c.Bounds.Bottom - 1}));
                }
            EXPECT_TRUE(found) << "no click came";
            backend->DestroySurface(id);
        }
    }
}

} // namespace
