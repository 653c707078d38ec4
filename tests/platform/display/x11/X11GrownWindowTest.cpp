// A window that another client (a manager such as matchbox, which fills the screen with every
// window) makes larger than its surface: the picture shows once at the top-left and the rest in
// the surface's face colour, kept by the server like the rest of the window, and the input
// there is told as past the surface, not dropped.
#include "tests/support/X11Fixture.h" // first: gtest must come before Xlib

using display::InputEvent;
using display::SurfaceKind;
using x11test::Collect;
using x11test::WaitFor;
using x11test::X11Fixture;

namespace {

constexpr raster::Pixel Face = 0x336699; // not the default: the surface's own must show

raster::Surface Picture(int width, int height) {
    raster::Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.Set(x, y, raster::MakePixel(x * 2, y * 3, 0x40));
    return s;
}

// What a window of `size` shows of `picture`: the picture once, the rest in the face.
std::vector<unsigned> PictureOnce(const raster::Surface& picture, raster::Rect size) {
    std::vector<unsigned> out;
    for (int y = 0; y < size.Height(); ++y)
        for (int x = 0; x < size.Width(); ++x)
            out.push_back(x < picture.Width() && y < picture.Height() ? picture.At(x, y) : Face);
    return out;
}

struct Grown : X11Fixture {
    Grown() : X11Fixture({.Tools = {"xdotool"}}) {}

    const raster::Rect Bounds = raster::Rect::FromSize(50, 40, 100, 80);
    const raster::Rect Real = raster::Rect::FromSize(50, 40, 400, 300);
    const raster::Surface Pixels = Picture(100, 80);
    display::SurfaceId Id = 0;
    Window Win = None;

    // Shown and presented, then made larger by another client.
    bool Make() {
        display::SurfaceParams params{SurfaceKind::Normal, Bounds, 0, "grown", ""};
        params.Face = Face;
        Id = Backend->CreateSurface(params);
        Backend->Present(Id, Pixels, Pixels.Bounds());
        Win = Show(Id, "grown");
        if (Win == None)
            return false;
        XResizeWindow(Server.Peer(), Win, unsigned(Real.Width()), unsigned(Real.Height()));
        XSync(Server.Peer(), False);
        return Pump([&] { return Server.Pixels(Real) == PictureOnce(Pixels, Real); });
    }

    // The press and the release that xdotool's `args` make.
    std::pair<const InputEvent*, const InputEvent*> Buttons(std::vector<std::string> args) {
        FEvents = Xdotool(std::move(args), [&](const std::vector<InputEvent>& e) {
            return x11test::Has(e, InputEvent::Type::ButtonUp, Id);
        });
        return {x11test::Find(FEvents, InputEvent::Type::ButtonDown, Id),
                x11test::Find(FEvents, InputEvent::Type::ButtonUp, Id)};
    }

private:
    std::vector<InputEvent> FEvents;
};

TEST(X11GrownWindow, ThePictureShowsOnceAndTheRestInTheFace) {
    Grown f;
    X11_REQUIRE_BACKEND(f);
    ASSERT_TRUE(f.Make()) << "the grown window does not show its picture once in its face";
    // Uncovered, it comes back from the server alone, past the picture too.
    Window cover = f.Server.CreateForeignWindow(raster::Rect::FromSize(100, 60, 300, 200), "cover");
    ASSERT_NE(f.Server.Pixels(f.Real), PictureOnce(f.Pixels, f.Real)); // really covered
    XDestroyWindow(f.Server.Peer(), cover);
    XSync(f.Server.Peer(), False);
    EXPECT_TRUE(WaitFor([&] { return f.Server.Pixels(f.Real) == PictureOnce(f.Pixels, f.Real); }));
    // The picture changes where it is, and nowhere else.
    raster::Surface changed = f.Pixels;
    for (int x = 0; x < 100; ++x)
        changed.Set(x, 79, 0xFF0000);
    f.Backend->Present(f.Id, changed, raster::Rect{0, 79, 100, 80});
    f.Sync();
    EXPECT_EQ(f.Server.Pixels(f.Real), PictureOnce(changed, f.Real));
}

// Where the window was grown the input is marked as past the surface; a press or release off the
// real window (the button held while dragging out) is not, also after a forged configure event
// has claimed a larger size.
TEST(X11GrownWindow, InputOnTheGrownPartIsMarked) {
    Grown f;
    X11_REQUIRE_BACKEND(f);
    ASSERT_TRUE(f.Make());
    auto at = [&](int x, int y) {
        return std::vector<std::string>{"mousemove", "--sync", std::to_string(50 + x),
                                        std::to_string(40 + y)};
    };
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* Name;
        std::vector<std::string> Args;
        raster::Point Down, Up; // window coordinates
        bool DownBeyond, UpBeyond;
    } cases[] = {
        // Each starts elsewhere than the one before ends: a move to where the pointer is never
        // syncs.
        {"past the picture",
         join(at(300, 200), {"click", "3"}),
         {300, 200},
         {300, 200},
         true,
         true},
        {"on the picture", join(at(10, 10), {"click", "1"}), {10, 10}, {10, 10}, false, false},
        {"from the picture past it",
         join(join(at(20, 10), {"mousedown", "1"}), join(at(350, 10), {"mouseup", "1"})),
         {20, 10},
         {350, 10},
         false,
         true},
        {"off the real window",
         join(join(at(30, 10), {"mousedown", "1"}), join(at(450, 10), {"mouseup", "1"})),
         {30, 10},
         {450, 10},
         false,
         false},
    };
    for (bool forged : {false, true}) {
        if (forged) {
            XEvent e{};
            e.xconfigure.type = ConfigureNotify;
            e.xconfigure.event = e.xconfigure.window = f.Win;
            e.xconfigure.x = 50;
            e.xconfigure.y = 40;
            e.xconfigure.width = 1000;
            e.xconfigure.height = 700;
            XSendEvent(f.Server.Peer(), f.Win, False, StructureNotifyMask, &e);
            XSync(f.Server.Peer(), False);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (forged ? ", after a forged size" : ""));
            auto [down, up] = f.Buttons(c.Args);
            ASSERT_NE(down, nullptr);
            ASSERT_NE(up, nullptr);
            EXPECT_EQ(down->Position, c.Down);
            EXPECT_EQ(down->Beyond, c.DownBeyond);
            EXPECT_EQ(up->Position, c.Up);
            EXPECT_EQ(up->Beyond, c.UpBeyond);
        }
    }
}

} // namespace
