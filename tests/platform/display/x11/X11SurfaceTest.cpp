// Surfaces as X windows: where they appear, which pixels they show, what they tell the manager.
#include "tests/support/X11Fixture.h"

#include <algorithm>
#include <functional>

using display::SurfaceKind;
using display::SurfaceParams;
using x11test::TestServer;
using x11test::WaitFor;
using x11test::X11Fixture;

namespace {

raster::Pixel Pattern(int x, int y) {
    return raster::MakePixel(x * 3, y * 2, (x + y) & 0xFF);
}

raster::Surface PatternSurface(int width, int height) {
    raster::Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.Set(x, y, Pattern(x, y));
    return s;
}

const char* KindName(SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::Normal:
        return "normal";
    case SurfaceKind::Topmost:
        return "topmost";
    case SurfaceKind::Dialog:
        return "dialog";
    case SurfaceKind::PopupMenu:
        return "pop-up menu";
    case SurfaceKind::Hint:
        return "hint";
    }
    return "?";
}

TEST(X11Surface, AppearsAtItsPositionWithItsPixels) {
    const raster::Rect bounds = raster::Rect::FromSize(100, 50, 160, 120);
    const raster::Surface pixels = PatternSurface(160, 120);
    for (bool wm : {false, true}) {
        for (SurfaceKind kind : {SurfaceKind::Normal, SurfaceKind::Topmost, SurfaceKind::PopupMenu,
                                 SurfaceKind::Hint}) {
            SCOPED_TRACE(std::string(KindName(kind)) +
                         (wm ? " under openbox" : " without manager"));
            X11Fixture f({.WindowManager = wm});
            X11_REQUIRE_BACKEND(f);
            auto id = f.Backend->CreateSurface({kind, bounds, 0, "appears", "Vantrel"});
            f.Backend->Present(id, pixels, pixels.Bounds()); // before the first map
            f.Backend->ShowSurface(id);
            f.Sync();
            Window w = None;
            ASSERT_TRUE(f.Server.WaitForWindow("appears", w));
            EXPECT_TRUE(WaitFor([&] { return f.Server.Viewable(w); }));
            EXPECT_TRUE(WaitFor([&] { return f.Server.Geometry(w) == bounds; }))
                << f.Server.Geometry(w).Left << "," << f.Server.Geometry(w).Top;
            EXPECT_TRUE(
                WaitFor([&] { return f.Server.Pixels(bounds) == x11test::PixelsOf(pixels); }));
            f.Backend->HideSurface(id);
        }
    }
}

// When the default visual is not TrueColor, the windows get a TrueColor visual of their own (and
// its colormap); the pixels are the same.
TEST(X11Surface, ShowsItsPixelsOnAnotherDefaultVisual) {
    X11Fixture f({.ServerOptions = {"-cc", "5"}, .Connect = false}); // DirectColor by default
    X11_REQUIRE_SERVER(f);
    TestServer& server = f.Server;
    XVisualInfo tmpl{};
    tmpl.visualid = XVisualIDFromVisual(DefaultVisual(server.Peer(), 0));
    int n = 0;
    XVisualInfo* info = XGetVisualInfo(server.Peer(), VisualIDMask, &tmpl, &n);
    ASSERT_NE(info, nullptr);
    int defaultClass = info->c_class;
    XFree(info);
    ASSERT_EQ(defaultClass, DirectColor) << "the server ignored -cc";

    ASSERT_TRUE(f.Connect()) << f.Error;
    auto& backend = f.Backend;
    EXPECT_EQ(backend->PaletteSize(), 0);
    const raster::Rect bounds = raster::Rect::FromSize(30, 40, 64, 48);
    const raster::Surface pixels = PatternSurface(64, 48);
    auto id = backend->CreateSurface({SurfaceKind::Normal, bounds, 0, "visual", ""});
    backend->ShowSurface(id);
    backend->Present(id, pixels, pixels.Bounds());
    backend->PointerPosition();
    EXPECT_EQ(server.Pixels(bounds), x11test::PixelsOf(pixels));
}

TEST(X11Surface, PresentSendsOnlyTheDirtyRectangle) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    const raster::Rect bounds = raster::Rect::FromSize(10, 10, 100, 80);
    auto id = f.Backend->CreateSurface({SurfaceKind::Normal, bounds, 0, "dirty", ""});
    raster::Surface pixels(100, 80, 0xFF0000);
    f.Backend->ShowSurface(id);
    f.Sync();
    // Before anything is presented the window shows the button face, not garbage.
    EXPECT_EQ(f.Server.Pixels(bounds), std::vector<unsigned>(100 * 80, 0xC0C0C0));
    f.Backend->Present(id, pixels, pixels.Bounds());
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            pixels.Set(x, y, 0x0000FF);
    const raster::Rect dirty = raster::Rect::FromSize(10, 20, 40, 30);
    f.Backend->Present(id, pixels, dirty);
    // A dirty rectangle reaching past the surface is cut, not sent out of bounds.
    f.Backend->Present(id, pixels, raster::Rect{90, 70, 500, 500});
    f.Sync();
    std::vector<unsigned> screen = f.Server.Pixels(bounds);
    ASSERT_EQ(screen.size(), 100u * 80u);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x) {
            bool inDirty = dirty.Contains(raster::Point{x, y}) || (x >= 90 && y >= 70);
            ASSERT_EQ(screen[y * 100 + x], inDirty ? 0x0000FFu : 0xFF0000u) << x << "," << y;
        }
}

TEST(X11Surface, UncoveredPixelsComeBackWithoutPresenting) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    const raster::Rect bounds = raster::Rect::FromSize(200, 200, 120, 90);
    const raster::Surface pixels = PatternSurface(120, 90);
    auto id = f.Backend->CreateSurface({SurfaceKind::Normal, bounds, 0, "uncovered", ""});
    f.Backend->ShowSurface(id);
    f.Backend->Present(id, pixels, pixels.Bounds());
    f.Sync();
    Window cover = f.Server.CreateForeignWindow(raster::Rect::FromSize(150, 220, 100, 50), "cover");
    ASSERT_NE(f.Server.Pixels(bounds), x11test::PixelsOf(pixels)); // really covered
    XDestroyWindow(f.Server.Peer(), cover);
    XSync(f.Server.Peer(), False);
    auto events = x11test::Collect(*f.Backend, [&](const std::vector<display::InputEvent>& e) {
        return x11test::Has(e, x11test::ExposeEvent, id);
    });
    EXPECT_TRUE(x11test::Has(events, x11test::ExposeEvent, id));
    EXPECT_EQ(f.Server.Pixels(bounds), x11test::PixelsOf(pixels));
}

TEST(X11Surface, MoveAndResize) {
    for (bool wm : {false, true}) {
        SCOPED_TRACE(wm ? "under openbox" : "without manager");
        X11Fixture f({.WindowManager = wm});
        X11_REQUIRE_BACKEND(f);
        const raster::Rect first = raster::Rect::FromSize(50, 60, 100, 70);
        auto id = f.Backend->CreateSurface({SurfaceKind::Topmost, first, 0, "moving", ""});
        const raster::Surface pixels = PatternSurface(100, 70);
        f.Backend->Present(id, pixels, pixels.Bounds());
        f.Backend->ShowSurface(id);
        f.Sync();
        Window w = None;
        ASSERT_TRUE(f.Server.WaitForWindow("moving", w));
        ASSERT_TRUE(WaitFor([&] { return f.Server.Geometry(w) == first; }));

        const raster::Rect moved = raster::Rect::FromSize(300, 200, 100, 70);
        f.Backend->MoveSurface(id, moved);
        f.Sync();
        EXPECT_TRUE(WaitFor([&] { return f.Server.Geometry(w) == moved; }));
        EXPECT_TRUE(WaitFor([&] { return f.Server.Pixels(moved) == x11test::PixelsOf(pixels); }));

        const raster::Rect larger = raster::Rect::FromSize(320, 210, 140, 90);
        f.Backend->MoveSurface(id, larger);
        f.Sync();
        EXPECT_TRUE(WaitFor([&] { return f.Server.Geometry(w) == larger; }))
            << f.Server.Geometry(w).Width() << "x" << f.Server.Geometry(w).Height();
        XSizeHints hints{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(f.Server.Peer(), w, &hints, &supplied));
        EXPECT_EQ(hints.min_width, 140);
        EXPECT_EQ(hints.max_width, 140);
        EXPECT_EQ(hints.min_height, 90);
        EXPECT_EQ(hints.max_height, 90);
        // What was shown before is kept where it still fits, until the caller presents anew;
        // the new part is button face.
        EXPECT_TRUE(WaitFor([&] {
            return f.Server.Pixels(raster::Rect::FromSize(320, 210, 100, 70)) ==
                   x11test::PixelsOf(pixels);
        }));
        EXPECT_EQ(f.Server.Pixels(raster::Rect::FromSize(420, 210, 40, 90)),
                  std::vector<unsigned>(40 * 90, 0xC0C0C0));
        // A burst of moves, a turn each: a manager confirms each one late, after later ones were
        // asked for.
        raster::Rect last = larger;
        for (int i = 1; i <= 10; ++i) {
            last = larger.Offset(i * 7, i * 3);
            f.Backend->MoveSurface(id, last);
            f.Backend->Wait(f.Backend->Now());
        }
        f.Sync();
        EXPECT_TRUE(WaitFor([&] { return f.Server.Geometry(w) == last; }));
        // No Moved events for moves the caller made itself.
        std::vector<display::InputEvent> events;
        display::Millis until = f.Backend->Now() + 300;
        while (f.Backend->Now() < until)
            for (auto& e : f.Backend->Wait(until))
                events.push_back(e);
        for (auto& e : events)
            if (e.EventType == display::InputEvent::Type::Moved)
                ADD_FAILURE() << "moved to " << e.Screen.X << "," << e.Screen.Y;
    }
}

// Where the tests of moves put their window first.
const raster::Rect Start = raster::Rect::FromSize(50, 60, 100, 70);

// The moves and sizes the program makes in one turn (a menu command sets Top, then Left) reach
// the server as one request of the last place, with one write of the hints, when the backend
// waits. Counted from another client: without a manager each request the server carries out
// tells every client that listens of it.
TEST(X11Surface, TheMovesOfOneTurnAreOneRequest) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    auto id = f.Backend->CreateSurface({SurfaceKind::Topmost, Start, 0, "placed once", ""});
    const Window w = f.Show(id, "placed once");
    ASSERT_NE(w, None);
    x11test::RequestCounter requests(f.Server, w);
    struct Case {
        const char* What;
        std::vector<raster::Rect> Steps;
        int Requests; // configure requests, and as many writes of the hints
    };
    const Case cases[] = {
        {"Top, then Left", {Start.Offset(0, 500), Start.Offset(800, 500)}, 1},
        {"moved, then sized", {Start.Offset(400, 0), raster::Rect::FromSize(450, 60, 140, 90)}, 1},
        {"away and back", {Start.Offset(300, 300), Start}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        f.Backend->MoveSurface(id, Start);
        f.Sync();
        ASSERT_TRUE(WaitFor([&] { return f.Server.Geometry(w) == Start; }));
        requests.Take();
        for (const raster::Rect& step : c.Steps)
            f.Backend->MoveSurface(id, step);
        f.Sync();
        EXPECT_EQ(f.Server.Geometry(w), c.Steps.back());
        const x11test::RequestCounter::Counts seen = requests.Take();
        EXPECT_EQ(seen.Configures, c.Requests);
        EXPECT_EQ(seen.HintWrites, c.Requests);
    }
}

// A place the backend still holds goes out before the program's next request, so that the server
// sees what the program did in its order: a window moved, then renamed or hidden, is moved
// first, without any wait between.
TEST(X11Surface, APlaceGoesOutBeforeTheNextRequest) {
    struct Case {
        const char* What;
        std::function<void(display::Backend&, display::SurfaceId)> Next;
        int Told; // the event that tells of the next request
    };
    const Case cases[] = {
        {"renamed", [](display::Backend& b, display::SurfaceId id) { b.SetTitle(id, "renamed"); },
         PropertyNotify},
        {"hidden", [](display::Backend& b, display::SurfaceId id) { b.HideSurface(id); },
         UnmapNotify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        X11Fixture f;
        X11_REQUIRE_BACKEND(f);
        auto id = f.Backend->CreateSurface({SurfaceKind::Normal, Start, 0, "ordered", ""});
        const Window w = f.Show(id, "ordered");
        ASSERT_NE(w, None);
        XSelectInput(f.Server.Peer(), w, StructureNotifyMask | PropertyChangeMask);
        XSync(f.Server.Peer(), False);
        f.Backend->MoveSurface(id, Start.Offset(200, 100));
        c.Next(*f.Backend, id);
        std::vector<int> seen; // what the server did, in its order
        XEvent e;
        WaitFor([&] {
            while (
                XCheckWindowEvent(f.Server.Peer(), w, StructureNotifyMask | PropertyChangeMask, &e))
                seen.push_back(e.type);
            return std::find(seen.begin(), seen.end(), c.Told) != seen.end();
        });
        auto configured = std::find(seen.begin(), seen.end(), ConfigureNotify);
        auto told = std::find(seen.begin(), seen.end(), c.Told);
        ASSERT_NE(told, seen.end());
        EXPECT_LT(configured - seen.begin(), told - seen.begin()) << "the move came after";
    }
}

// What a window says about itself, read before it is first mapped (the manager acts on it then).
TEST(X11Surface, PropertiesByKind) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    TestServer& s = f.Server;
    auto owner =
        f.Backend->CreateSurface({SurfaceKind::Normal, {0, 0, 50, 50}, 0, "owner", "Vantrel"});
    f.Sync();
    Window ownerWindow = s.FindWindow("owner");
    ASSERT_NE(ownerWindow, None);

    struct Case {
        SurfaceKind Kind;
        const char* Type;
        bool OverrideRedirect;
        std::vector<const char*> States;
        bool Owned;
    };
    const Case cases[] = {
        {SurfaceKind::Normal, "_NET_WM_WINDOW_TYPE_NORMAL", false, {}, false},
        {SurfaceKind::Topmost, "_NET_WM_WINDOW_TYPE_NORMAL", false, {"_NET_WM_STATE_ABOVE"}, false},
        {SurfaceKind::Dialog, "_NET_WM_WINDOW_TYPE_DIALOG", false, {"_NET_WM_STATE_MODAL"}, true},
        {SurfaceKind::PopupMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU", true, {}, false},
        {SurfaceKind::Hint, "_NET_WM_WINDOW_TYPE_TOOLTIP", true, {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.Kind));
        std::string title = "props " + std::to_string(n++);
        const raster::Rect bounds = raster::Rect::FromSize(40, 30, 161, 124);
        f.Backend->CreateSurface({c.Kind, bounds, c.Owned ? owner : 0, title, "Vantrel"});
        f.Sync();
        Window w = s.FindWindow(title);
        ASSERT_NE(w, None);

        auto type = s.Cardinals(w, s.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM);
        EXPECT_EQ(type, std::vector<unsigned long>{s.Intern(c.Type)});
        XWindowAttributes attrs{};
        XGetWindowAttributes(s.Peer(), w, &attrs);
        EXPECT_EQ(bool(attrs.override_redirect), c.OverrideRedirect);

        XClassHint cls{};
        ASSERT_TRUE(XGetClassHint(s.Peer(), w, &cls));
        EXPECT_STREQ(cls.res_name, "vantrel");
        EXPECT_STREQ(cls.res_class, "Vantrel");
        XFree(cls.res_name);
        XFree(cls.res_class);
        EXPECT_EQ(s.Cardinals(w, s.Intern("_NET_WM_PID"), XA_CARDINAL),
                  std::vector<unsigned long>{static_cast<unsigned long>(getpid())});
        EXPECT_FALSE(s.Text(w, "WM_CLIENT_MACHINE").empty());

        if (c.OverrideRedirect)
            continue; // the manager never sees the rest
        auto states = s.Cardinals(w, s.Intern("_NET_WM_STATE"), XA_ATOM);
        std::vector<unsigned long> expected;
        for (const char* state : c.States)
            expected.push_back(s.Intern(state));
        EXPECT_EQ(states, expected);

        Window transientFor = None;
        XGetTransientForHint(s.Peer(), w, &transientFor);
        EXPECT_EQ(transientFor, c.Owned ? ownerWindow : None);

        Atom* protocols = nullptr;
        int count = 0;
        ASSERT_TRUE(XGetWMProtocols(s.Peer(), w, &protocols, &count));
        EXPECT_NE(std::find(protocols, protocols + count, s.Intern("WM_DELETE_WINDOW")),
                  protocols + count);
        XFree(protocols);

        auto motif = s.Cardinals(w, s.Intern("_MOTIF_WM_HINTS"), s.Intern("_MOTIF_WM_HINTS"));
        ASSERT_EQ(motif.size(), 5u);
        EXPECT_TRUE(motif[0] & 2) << "decorations given";
        EXPECT_EQ(motif[2], 0u) << "no decorations";

        XSizeHints hints{};
        long supplied = 0;
        ASSERT_TRUE(XGetWMNormalHints(s.Peer(), w, &hints, &supplied));
        EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
        EXPECT_EQ(hints.min_width, 161);
        EXPECT_EQ(hints.max_width, 161);
        EXPECT_EQ(hints.min_height, 124);
        EXPECT_EQ(hints.max_height, 124);
        EXPECT_TRUE(hints.flags & USPosition);
        EXPECT_EQ(hints.win_gravity, StaticGravity);
    }
}

TEST(X11Surface, NamesAndIcon) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    TestServer& s = f.Server;
    struct Case {
        const char* What;
        std::string Title, IconTitle;
        std::string WmName, WmIconName, NetIconName; // WM_* are Latin-1
        std::string NetName = {};                    // when not the title
    };
    const Case cases[] = {
        {"plain", "Vantrel 2.0", "Vantrel", "Vantrel 2.0", "Vantrel", "Vantrel"},
        {"umlauts", "Größe", "Übersicht",
         "Gr\xF6\xDF"
         "e",
         "\xDC"
         "bersicht",
         "Übersicht"},
        {"beyond Latin-1", "a – b", "€", "a ? b", "?", "€"},
        {"no icon title", "Vantrel 2.0", "", "Vantrel 2.0", "Vantrel 2.0", "Vantrel 2.0"},
        {"lines of a hint", "gesamter freier\rSpeicher für \rWIndows\r\n", "\tVantrel\r",
         "gesamter freier Speicher f\xFCr WIndows", "Vantrel", "Vantrel",
         "gesamter freier Speicher für WIndows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Created under another name, so that the renaming path is the one looked at.
        auto id = f.Backend->CreateSurface(
            {SurfaceKind::Normal, {0, 0, 20, 20}, 0, "first", c.IconTitle});
        f.Backend->SetTitle(id, c.Title);
        f.Sync();
        Atom type = None;
        Window w = s.FindWindow(c.WmName);
        ASSERT_NE(w, None);
        EXPECT_EQ(s.Text(w, "WM_NAME", &type), c.WmName);
        EXPECT_EQ(type, XA_STRING);
        EXPECT_EQ(s.Text(w, "_NET_WM_NAME", &type), c.NetName.empty() ? c.Title : c.NetName);
        EXPECT_EQ(type, s.Intern("UTF8_STRING"));
        EXPECT_EQ(s.Text(w, "WM_ICON_NAME", &type), c.WmIconName);
        EXPECT_EQ(type, XA_STRING);
        EXPECT_EQ(s.Text(w, "_NET_WM_ICON_NAME", &type), c.NetIconName);
        EXPECT_EQ(type, s.Intern("UTF8_STRING"));
        f.Backend->DestroySurface(id);
    }

    auto id = f.Backend->CreateSurface({SurfaceKind::Normal, {0, 0, 20, 20}, 0, "icon", ""});
    raster::Surface icon(2, 2);
    icon.Set(0, 0, 0x102030);
    icon.Set(1, 0, 0xFFFFFF);
    icon.Set(0, 1, 0x000000);
    icon.Set(1, 1, 0xC0C0C0);
    // Two sizes, one after the other; the double is for scaled screens only.
    f.Backend->SetIcon(id, {{std::make_shared<raster::Surface>(icon),
                             std::make_shared<raster::Surface>(4, 4, 0x0000FF)},
                            {std::make_shared<raster::Surface>(1, 1, 0x00FF00), nullptr}});
    f.Sync();
    Window w = s.FindWindow("icon");
    ASSERT_NE(w, None);
    auto iconData = s.Cardinals(w, s.Intern("_NET_WM_ICON"), XA_CARDINAL);
    for (auto& item : iconData)
        item &= 0xFFFFFFFF; // Xlib widens 32-bit items with their sign
    EXPECT_EQ(iconData, (std::vector<unsigned long>{2, 2, 0xFF102030, 0xFFFFFFFF, 0xFF000000,
                                                    0xFFC0C0C0, 1, 1, 0xFF00FF00}));
    f.Backend->SetIcon(id, {});
    f.Sync();
    EXPECT_TRUE(s.Cardinals(w, s.Intern("_NET_WM_ICON"), XA_CARDINAL).empty());
}

// Docks of another program leave a work area of 24 x 68 at the screen's bottom right corner
// (1000, 700): a window larger than that keeps its caption on the screen wherever the program
// asks for it, and the program is told where it is; a window that fits goes where it is asked.
TEST(X11Surface, AWindowLargerThanTheWorkAreaKeepsItsCaptionOnTheScreen) {
    X11Fixture f;
    X11_REQUIRE_BACKEND(f);
    TestServer& s = f.Server;
    for (const raster::Rect& r : {raster::Rect{0, 0, 1024, 700}, raster::Rect{0, 700, 1000, 768}}) {
        Window dock = XCreateSimpleWindow(s.Peer(), s.Root(), r.Left, r.Top, unsigned(r.Width()),
                                          unsigned(r.Height()), 0, 0, 0x404040);
        // No dock type: a strut alone reserves the edge.
        s.SetStrut(dock, {r.Top == 0 ? 0 : 1000, 0, r.Top == 0 ? 700 : 0, 0, 700, 767, 0, 0, 0,
                          1023, 0, 0});
        XMapWindow(s.Peer(), dock);
    }
    XSync(s.Peer(), False);
    ASSERT_TRUE(f.Pump([&] { return f.Backend->WorkArea().Width() == 24; }))
        << "the docks did not shrink the work area";

    struct Case {
        const char* Name;
        raster::Rect Asked;                // in the platform's coordinates: (0, 0) is 1000, 700
        raster::Point OnScreen;            // the window's corner
        std::optional<raster::Point> Told; // the Moved event, if any
    };
    // "Unten rechts" from the work area: 20 px inside its right edge, a caption above its bottom.
    const raster::Rect bottomRight = raster::Rect::FromSize(24 - 20 - 169, 68 - 20 - 132, 169, 132);
    const Case cases[] = {
        {"larger, at the bottom right", bottomRight, {855, 636}, raster::Point{-145, -64}},
        {"larger, off the screen",
         raster::Rect::FromSize(-1200, -900, 169, 132),
         {855, 636},
         raster::Point{-145, -64}},
        {"small enough, partly outside",
         raster::Rect::FromSize(10, 60, 20, 20),
         {1010, 760},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto id =
            f.Backend->CreateSurface({SurfaceKind::Topmost, bottomRight, 0, c.Name, "Vantrel"});
        f.Backend->MoveSurface(id, c.Asked);
        f.Backend->ShowSurface(id);
        Window w = None;
        ASSERT_TRUE(s.WaitForWindow(c.Name, w));
        raster::Point told{-1, -1};
        auto take = [&] {
            for (const display::InputEvent& e : f.Backend->Wait(f.Backend->Now()))
                if (e.EventType == display::InputEvent::Type::Moved && e.Surface == id)
                    told = e.Screen;
        };
        EXPECT_TRUE(WaitFor([&] {
            take();
            const raster::Rect at = s.Geometry(w);
            return s.Viewable(w) && raster::Point{at.Left, at.Top} == c.OnScreen;
        })) << "at "
            << s.Geometry(w).Left << ", " << s.Geometry(w).Top;
        // Whatever else is to come: the server has sent it once it answers a request.
        f.Backend->PointerPosition();
        take();
        EXPECT_EQ(told, c.Told.value_or(raster::Point{-1, -1}));
        f.Backend->DestroySurface(id);
    }
}

} // namespace
