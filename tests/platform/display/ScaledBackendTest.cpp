// A scaled screen shows what the unscaled one shows, each pixel as an N x N block, and whatever
// comes back from it is in the platform's pixels again.
#include "platform/display/ScaledBackend.h"
#include "HeadlessTestSupport.h"
#include "tests/support/ReplicatedSurface.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using testsupport::Replicated;

using display::HeadlessBackend;
using display::InputEvent;
using display::ScaledBackend;
using display::SurfaceKind;

raster::Surface Pattern(int width, int height, int seed = 0) {
    raster::Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.Set(x, y, raster::MakePixel((x * 7 + seed) & 0xFF, (y * 5) & 0xFF, (x ^ y) & 0xFF));
    return s;
}

// A screen of `width` x `height` platform pixels shown at `scale`.
struct Scaled {
    Scaled(int scale, int width = 320, int height = 240) {
        auto inner = std::make_unique<HeadlessBackend>(width * scale, height * scale);
        Screen = inner.get();
        Backend = std::make_unique<ScaledBackend>(std::move(inner), scale);
    }
    HeadlessBackend* Screen;
    std::unique_ptr<ScaledBackend> Backend;
};

display::SurfaceId Show(display::Backend& b, SurfaceKind kind, raster::Rect bounds,
                        const raster::Surface& pixels) {
    display::SurfaceParams params;
    params.Kind = kind;
    params.Bounds = bounds;
    auto id = b.CreateSurface(params);
    b.Present(id, pixels, pixels.Bounds());
    b.ShowSurface(id);
    return id;
}

// The same surfaces on an unscaled screen and on screens at 2, 3 and 4: each scaled screen is
// the unscaled one with its pixels replicated, pixel for pixel; also after a present of part of
// a surface and after a surface changed its size.
TEST(ScaledScreen, ShowsTheUnscaledScreenWithEachPixelReplicated) {
    for (int scale : {2, 3, 4}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        HeadlessBackend plain(320, 240);
        Scaled scaled(scale);
        const raster::Rect a = raster::Rect::FromSize(10, 20, 60, 40);
        const raster::Rect b = raster::Rect::FromSize(50, 30, 33, 17);
        for (display::Backend* screen : {static_cast<display::Backend*>(&plain),
                                         static_cast<display::Backend*>(scaled.Backend.get())}) {
            Show(*screen, SurfaceKind::Normal, a, Pattern(60, 40));
            auto top = Show(*screen, SurfaceKind::Topmost, b, Pattern(33, 17, 3));
            raster::Surface changed = Pattern(33, 17, 90);
            screen->Present(top, changed, raster::Rect::FromSize(5, 2, 7, 9));
            screen->MoveSurface(top, raster::Rect::FromSize(100, 60, 21, 13));
            screen->Present(top, Pattern(21, 13, 40), {0, 0, 21, 13});
        }
        EXPECT_EQ(scaled.Screen->Composite().Pixels(),
                  Replicated(plain.Composite(), scale).Pixels());
        EXPECT_EQ(scaled.Screen->StackingOrder().size(), 2u);
    }
}

TEST(ScaledScreen, APresentScalesOnlyTheDirtyRectangle) {
    Scaled scaled(2);
    raster::Surface pixels = Pattern(80, 60);
    auto id =
        Show(*scaled.Backend, SurfaceKind::Normal, raster::Rect::FromSize(5, 5, 80, 60), pixels);
    EXPECT_EQ(scaled.Screen->Find(id)->Params.Bounds, raster::Rect::FromSize(10, 10, 160, 120));
    scaled.Screen->ResetPresentCounters();
    for (int y = 10; y < 13; ++y)
        for (int x = 20; x < 24; ++x)
            pixels.Set(x, y, 0x123456);
    scaled.Backend->Present(id, pixels, {20, 10, 24, 13});
    EXPECT_EQ(scaled.Screen->PresentCount(), 1);
    EXPECT_EQ(scaled.Screen->LastPresented(), (raster::Rect{40, 20, 48, 26}));
    EXPECT_EQ(scaled.Screen->PresentedPixels(), 8 * 6);
    EXPECT_EQ(scaled.Screen->Find(id)->Pixels.Pixels(), Replicated(pixels, 2).Pixels());
    // Nothing dirty, or dirty outside the surface: nothing presented.
    scaled.Backend->Present(id, pixels, {});
    scaled.Backend->Present(id, pixels, {100, 100, 120, 120});
    EXPECT_EQ(scaled.Screen->PresentCount(), 1);
}

// Pointer positions are divided towards minus infinity: every screen pixel of a platform pixel's
// block is on that pixel, also left of and above a surface (where a pop-up menu's grab reports
// negative positions).
TEST(ScaledScreen, PointerPositionsComeBackInPlatformPixels) {
    Scaled scaled(2);
    auto window = Show(*scaled.Backend, SurfaceKind::Normal, raster::Rect::FromSize(10, 10, 50, 40),
                       Pattern(50, 40));
    for (raster::Point at : {raster::Point{50, 60}, raster::Point{51, 61}}) {
        scaled.Screen->Click(at.X, at.Y, display::Button::Right);
        auto events = scaled.Backend->Wait(scaled.Backend->Now());
        ASSERT_GE(events.size(), 2u);
        for (const InputEvent& e : events) {
            if (e.EventType != InputEvent::Type::ButtonDown &&
                e.EventType != InputEvent::Type::ButtonUp)
                continue;
            EXPECT_EQ(e.Surface, window);
            EXPECT_EQ(e.Position, (raster::Point{15, 20}));
            EXPECT_EQ(e.Screen, (raster::Point{25, 30}));
            EXPECT_EQ(e.MouseButton, display::Button::Right);
        }
        EXPECT_EQ(scaled.Backend->PointerPosition(), (raster::Point{25, 30}));
    }

    auto menu = Show(*scaled.Backend, SurfaceKind::PopupMenu,
                     raster::Rect::FromSize(40, 40, 30, 30), Pattern(30, 30));
    scaled.Screen->MovePointer(79, 200); // one screen pixel left of the menu
    auto events = scaled.Backend->Wait(scaled.Backend->Now());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Surface, menu);
    EXPECT_EQ(events[0].Position, (raster::Point{-1, 60}));
    EXPECT_EQ(events[0].Screen, (raster::Point{39, 100}));
}

// The screen and the work area are rounded inwards, so that what the platform takes for them,
// shown at the scale, lies within the real ones; also where the far edge of the platform's pixels
// is put out to the real work area's.
TEST(ScaledScreen, TheScreenAndTheWorkAreaComeBackRoundedInwards) {
    struct Case {
        int Scale;
        raster::Rect Work;
        raster::Rect Expected;
        raster::Rect Screen;
    } cases[] = {
        {2, {0, 0, 2560, 1600}, {0, 0, 1280, 800}, {0, 0, 1280, 800}},
        {2, {41, 31, 1005, 749}, {21, 16, 502, 374}, {0, 0, 1279, 799}},
        {3, {40, 30, 1004, 748}, {14, 10, 334, 249}, {0, 0, 852, 533}},
        {4, {-6, -3, 1024, 768}, {-1, 0, 256, 192}, {0, 0, 640, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Scale));
        auto inner = std::make_unique<HeadlessBackend>(2560, 1600);
        HeadlessBackend* screen = inner.get();
        ScaledBackend scaled(std::move(inner), c.Scale);
        screen->SetWorkArea(c.Work);
        EXPECT_EQ(scaled.WorkArea(), c.Expected);
        EXPECT_EQ(scaled.ScreenRect(), c.Screen);
        // Each platform area, and the real one it lies in.
        const std::pair<raster::Rect, raster::Rect> areas[] = {
            {scaled.WorkArea(), c.Work}, {scaled.ScreenRect(), screen->ScreenRect()}};
        for (const auto& [area, within] : areas) {
            const raster::Rect real = scaled.Up(area);
            EXPECT_EQ(real.Intersect(within), real) << "shown beyond the real area";
        }
    }
}

// A window placed k platform pixels in from an edge of the work area shows k * scale real pixels
// in from the real edge, at the far edges too where the real work area is no multiple of the
// scale; told back (a move by the manager to where it is, the pointer on it), it is where it was
// put.
TEST(ScaledScreen, AWindowKPixelsInFromAnEdgeIsKTimesTheScaleInFromTheRealEdge) {
    constexpr int K = 20, Width = 169, Height = 132;
    struct Case {
        int Scale;
        int ScreenWidth, ScreenHeight;
    } cases[] = {
        {2, 1024, 768},  {2, 1025, 767}, {3, 1024, 768}, {3, 1366, 769},
        {3, 1280, 1025}, {4, 1024, 768}, {4, 1023, 767}, {4, 1922, 1081},
    };
    for (const Case& c : cases) {
        for (bool far : {false, true}) {
            SCOPED_TRACE(std::to_string(c.ScreenWidth) + "x" + std::to_string(c.ScreenHeight) +
                         " at " + std::to_string(c.Scale) +
                         (far ? ", bottom right" : ", top left"));
            auto inner = std::make_unique<HeadlessBackend>(c.ScreenWidth, c.ScreenHeight);
            HeadlessBackend* screen = inner.get();
            ScaledBackend scaled(std::move(inner), c.Scale);
            const raster::Rect work = scaled.WorkArea();
            const raster::Rect placed =
                far ? raster::Rect::FromSize(work.Right - K - Width, work.Bottom - K - Height,
                                             Width, Height)
                    : raster::Rect::FromSize(work.Left + K, work.Top + K, Width, Height);
            auto id = Show(scaled, SurfaceKind::Topmost, placed, Pattern(Width, Height));
            const raster::Rect real = screen->Find(id)->Params.Bounds;
            const int in = K * c.Scale;
            if (far) {
                EXPECT_EQ(real.Right, c.ScreenWidth - in);
                EXPECT_EQ(real.Bottom, c.ScreenHeight - in);
            } else {
                EXPECT_EQ(real.Left, in);
                EXPECT_EQ(real.Top, in);
            }
            EXPECT_EQ(real.Width(), Width * c.Scale);
            EXPECT_EQ(real.Height(), Height * c.Scale);

            // The pointer on its last real pixel: on its last platform pixel, on the screen too.
            screen->Click(real.Right - 1, real.Bottom - 1);
            bool clicked = false;
            for (const InputEvent& e : scaled.Wait(scaled.Now())) {
                if (e.EventType != InputEvent::Type::ButtonDown)
                    continue;
                clicked = true;
                EXPECT_EQ(e.Position, (raster::Point{Width - 1, Height - 1}));
                EXPECT_EQ(e.Screen, (raster::Point{placed.Right - 1, placed.Bottom - 1}));
            }
            EXPECT_TRUE(clicked) << "no click came";
            EXPECT_EQ(scaled.PointerPosition(),
                      (raster::Point{placed.Right - 1, placed.Bottom - 1}));

            // Moved by the manager a real pixel away and back: where it was put.
            screen->WindowManagerMove(id, {real.Left + 1, real.Top});
            scaled.Wait(scaled.Now());
            screen->WindowManagerMove(id, {real.Left, real.Top});
            auto events = scaled.Wait(scaled.Now());
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].Screen, (raster::Point{placed.Left, placed.Top}));
            scaled.MoveSurface(id, placed.Offset(1, 1));
            scaled.MoveSurface(id, placed);
            EXPECT_EQ(screen->Find(id)->Params.Bounds, real) << "not where it was";
        }
    }
}

// The platform's moves go out at the scale; a move by the window manager comes back divided. A
// window the manager left between two platform pixels stays there until the platform moves it
// elsewhere.
TEST(ScaledScreen, MovesGoOutScaledAndComeBackDivided) {
    Scaled scaled(2);
    auto id = Show(*scaled.Backend, SurfaceKind::Normal, raster::Rect::FromSize(10, 10, 50, 40),
                   Pattern(50, 40));
    scaled.Backend->MoveSurface(id, raster::Rect::FromSize(30, 20, 50, 40));
    EXPECT_EQ(scaled.Screen->Find(id)->Params.Bounds, raster::Rect::FromSize(60, 40, 100, 80));

    scaled.Screen->WindowManagerMove(id, {101, 51});
    auto events = scaled.Backend->Wait(scaled.Backend->Now());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].EventType, InputEvent::Type::Moved);
    EXPECT_EQ(events[0].Screen, (raster::Point{50, 25}));
    scaled.Backend->MoveSurface(id, raster::Rect::FromSize(50, 25, 50, 40));
    EXPECT_EQ(scaled.Screen->Find(id)->Params.Bounds.Left, 101) << "moved by half a pixel";
    scaled.Backend->MoveSurface(id, raster::Rect::FromSize(51, 25, 50, 40));
    EXPECT_EQ(scaled.Screen->Find(id)->Params.Bounds, raster::Rect::FromSize(102, 50, 100, 80));
}

// An icon's double is shown where the scale is even (replicated at 4); without one, or at an odd
// scale, its pixels are replicated.
TEST(ScaledScreen, IconsShowTheirDoubleOrTheirPixelsReplicated) {
    const raster::Surface small = Pattern(16, 16), twice = Pattern(32, 32, 77),
                          other = Pattern(8, 8);
    const std::vector<display::IconImage> icon{
        {std::make_shared<raster::Surface>(small), std::make_shared<raster::Surface>(twice)},
        {std::make_shared<raster::Surface>(other), nullptr}};
    struct Case {
        int Scale;
        raster::Surface First, Second;
    } cases[] = {
        {2, twice, Replicated(other, 2)},
        {3, Replicated(small, 3), Replicated(other, 3)},
        {4, Replicated(twice, 2), Replicated(other, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Scale));
        Scaled scaled(c.Scale);
        auto id = Show(*scaled.Backend, SurfaceKind::Normal, {0, 0, 20, 20}, Pattern(20, 20));
        scaled.Backend->SetIcon(id, icon);
        const auto& shown = scaled.Screen->Find(id)->Icon;
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].Pixels(), c.First.Pixels());
        EXPECT_EQ(shown[1].Pixels(), c.Second.Pixels());
    }
}

TEST(ScaledScreen, ScaleOneIsTheBackendItself) {
    auto inner = std::make_unique<HeadlessBackend>(100, 100);
    display::Backend* raw = inner.get();
    auto same = display::WithScale(std::move(inner), 1);
    EXPECT_EQ(same.get(), raw);
    EXPECT_EQ(&display::Unscaled(*same), raw);
    auto scaled = display::WithScale(std::move(same), 2);
    EXPECT_NE(scaled.get(), raw);
    EXPECT_EQ(&display::Unscaled(*scaled), raw);
}

} // namespace
