// Retained surfaces in memory the server shares: the window shows exactly the surface's pixels
// whether the server reads them in place or has them sent, and a server that cannot read our
// memory is no fault.
#include "tests/support/X11Fixture.h" // first: gtest must come before Xlib

#include "platform/display/x11/X11SharedPixels.h"

using display::SurfaceKind;
using x11test::TestServer;
using x11test::X11Fixture;

namespace {

void Fill(raster::Surface& s, raster::Rect r, raster::Pixel p) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            s.Set(x, y, p);
}

// One round trip: everything the backend sent has been carried out by the server.
void Sync(display::Backend& backend) {
    backend.Wait(backend.Now());
    backend.PointerPosition();
}

TEST(X11SharedPixels, WindowsShowTheirSurfacesWhereverThePixelsLive) {
    const std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                               "--clear-groups"};
    struct Case {
        const char* Name;
        std::vector<std::string> ServerOptions;
        std::vector<std::string> Launcher;
        bool HasStore; // the server has MIT-SHM
        bool Shares;   // and can map our memory
    } cases[] = {
        {"shared memory", {}, {}, true, true},
        {"a server without MIT-SHM", {"-extension", "MIT-SHM"}, {}, false, false},
        // Our segments are the user's own: a server of another user cannot map them.
        {"a server of another user", {}, asNobody, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Launcher.empty() && (geteuid() != 0 || !x11test::HaveProgram("setpriv"))) {
            std::printf("skipped (needs root and setpriv): %s\n", c.Name);
            continue;
        }
        X11Fixture f({.ServerOptions = c.ServerOptions, .Launcher = c.Launcher});
        if (!f.Server.Ready() && !c.Launcher.empty()) {
            std::printf("skipped (Xvfb did not start as another user): %s\n", c.Name);
            continue;
        }
        X11_REQUIRE_BACKEND(f);
        TestServer& server = f.Server;
        auto& backend = f.Backend;
        auto store = backend->SurfaceStore();
        ASSERT_EQ(store != nullptr, c.HasStore);

        testing::internal::CaptureStderr();
        raster::Rect bounds = raster::Rect::FromSize(10, 10, 100, 80);
        auto id = backend->CreateSurface({SurfaceKind::Normal, bounds, 0, "shared", ""});
        raster::Surface pixels(100, 80, 0xFF0000, store);
        if (store) {
            auto* shared = dynamic_cast<display::X11SharedPixels*>(store.get());
            ASSERT_NE(shared, nullptr);
            EXPECT_EQ(shared->SegmentOf(pixels.Row(0)) != nullptr, c.Shares);
            EXPECT_EQ(shared->Shares(), c.Shares);
        }
        backend->ShowSurface(id);
        backend->Present(id, pixels, pixels.Bounds());
        // The server reads shared pixels when it gets to the request, not when it is made.
        Sync(*backend);

        // Only the dirty rectangle is shown, even when the rest has changed too.
        Fill(pixels, pixels.Bounds(), 0x0000FF);
        const raster::Rect dirty = raster::Rect::FromSize(10, 20, 40, 30);
        backend->Present(id, pixels, dirty);
        backend->Present(id, pixels, raster::Rect{90, 70, 500, 500}); // cut to the surface
        Sync(*backend);
        std::vector<unsigned> screen = server.Pixels(bounds);
        ASSERT_EQ(screen.size(), 100u * 80u);
        int wrong = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                bool inDirty = dirty.Contains(raster::Point{x, y}) || (x >= 90 && y >= 70);
                wrong += screen[y * 100 + x] != (inDirty ? 0x0000FFu : 0xFF0000u);
            }
        EXPECT_EQ(wrong, 0);

        // A larger window gets new pixels; the old ones are let go while the server may still
        // be reading them.
        bounds = raster::Rect::FromSize(10, 10, 300, 200);
        pixels.Resize(300, 200, 0x00FF00);
        Fill(pixels, raster::Rect::FromSize(100, 50, 20, 20), 0x123456);
        backend->MoveSurface(id, bounds);
        backend->Present(id, pixels, pixels.Bounds());
        Sync(*backend);
        EXPECT_EQ(server.Pixels(bounds), x11test::PixelsOf(pixels));

        backend->DestroySurface(id);
        pixels = raster::Surface();
        Sync(*backend);
        // Nothing was reported: a server that cannot map our memory is a set-up, not a fault.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

} // namespace
