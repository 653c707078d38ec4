// The X11 backend at scale 2: a surface shows with each pixel a 2 x 2 block, with or without the
// memory the server shares, a present of part of it changes just that part, and a click comes
// back in platform pixels.
#include "tests/support/X11Fixture.h"

#include <cstdlib>

using display::SurfaceKind;
using x11test::TestServer;
using x11test::WaitFor;
using x11test::X11Fixture;

namespace {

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
        setenv("VANTREL_SCALE", "2", 1);
        const bool connected = f.Connect();
        unsetenv("VANTREL_SCALE");
        ASSERT_TRUE(connected) << f.Error;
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

} // namespace
