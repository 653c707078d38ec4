// The program on a screen at scale 2 shows what it shows unscaled, pixel for pixel with each pixel
// replicated, and a click anywhere in a pixel's block does what a click on that pixel does: the
// menu opens at the same place, its entry opens the info window. The largest window it shows is
// the one the scale is chosen by.
#include "app/Desktop.h"
#include "app/VantrelProgram.h"
#include "platform/host/FakeMachine.h"
#include "platform/vcl/forms/Application.h"
#include "testing/HeadlessSystem.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/ReplicatedSurface.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using testsupport::Replicated;

using display::HeadlessBackend;
using display::SurfaceKind;

constexpr int ScreenWidth = 640, ScreenHeight = 480;
constexpr int MenuEntries = 7, InfoEntry = 5;
constexpr unsigned VkEscape = 27;

struct Looks {
    std::vector<raster::Surface> Screens; // the main window, its menu, the info window
    std::vector<raster::Rect> Windows;    // of each, in platform pixels
    int ExitCode = -1;
};

// The top shown surface of `kind` (any but pop-ups and hints: none), other than `besides`, and its
// bounds in platform pixels.
display::SurfaceId TopOf(const HeadlessBackend& screen, std::optional<SurfaceKind> kind,
                         raster::Rect& bounds, int scale, display::SurfaceId besides = 0) {
    auto shown = screen.StackingOrder();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const auto* s = screen.Find(*it);
        SurfaceKind k = s->Params.Kind;
        bool wanted = kind ? k == *kind : k != SurfaceKind::PopupMenu && k != SurfaceKind::Hint;
        if (!wanted || *it == besides)
            continue;
        raster::Rect b = s->Params.Bounds;
        bounds = {b.Left / scale, b.Top / scale, b.Right / scale, b.Bottom / scale};
        return *it;
    }
    return 0;
}

// Clicks the platform pixel `at` in the bottom-right screen pixel of its block.
void Click(HeadlessBackend& screen, raster::Point at, int scale, display::Button button) {
    screen.Click(at.X * scale + scale - 1, at.Y * scale + scale - 1, button);
}

Looks RunAt(int scale) {
    Looks looks;
    win::HeadlessSystem system({.Width = ScreenWidth, .Height = ScreenHeight, .Scale = scale});
    HeadlessBackend* screen = &system.Screen();
    int step = 0;
    display::SurfaceId main = 0;
    screen->SetIdleHandler([&](HeadlessBackend& s) {
        raster::Rect r;
        switch (step++) {
        case 0: // the main window, painted: open its menu over the gauges
            main = TopOf(s, SurfaceKind::Topmost, r, scale);
            if (!main)
                return false;
            looks.Windows.push_back(r);
            looks.Screens.push_back(s.Composite());
            Click(s, {r.Left + 10, r.Top + 79}, scale, display::Button::Right);
            return true;
        case 1: // the menu: choose the info window
            if (!TopOf(s, SurfaceKind::PopupMenu, r, scale))
                return false;
            looks.Windows.push_back(r);
            looks.Screens.push_back(s.Composite());
            Click(s,
                  {r.Left + r.Width() / 2,
                   r.Top + r.Height() * (2 * InfoEntry + 1) / (2 * MenuEntries)},
                  scale, display::Button::Left);
            return true;
        case 2: // the info window: close it, then the program
            if (!TopOf(s, std::nullopt, r, scale, main))
                return false;
            looks.Windows.push_back(r);
            looks.Screens.push_back(s.Composite());
            s.TypeKey(VkEscape);
            return true;
        case 3:
            s.Close(main);
            return true;
        default:
            return false;
        }
    });
    try {
        looks.ExitCode = RunApplication(VantrelProgram);
    } catch (const display::HeadlessStall&) {
    }
    return looks;
}

TEST(ScaledProgram, ShowsTheUnscaledPixelsReplicatedAndTakesClicksAsThere) {
    Looks plain = RunAt(1);
    Looks scaled = RunAt(2);
    ASSERT_EQ(plain.Screens.size(), 3u) << "the unscaled run did not reach the info window";
    ASSERT_EQ(scaled.Screens.size(), 3u) << "the scaled run did not reach the info window";
    EXPECT_EQ(plain.ExitCode, 0);
    EXPECT_EQ(scaled.ExitCode, 0);
    const char* names[] = {"main window", "menu", "info window"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(scaled.Windows[i], plain.Windows[i]);
        EXPECT_TRUE(scaled.Screens[i].Pixels() == Replicated(plain.Screens[i], 2).Pixels());
    }
    // The main window at the bottom right of the screen, in platform pixels.
    EXPECT_EQ(plain.Windows[0].Width(), 169);
    EXPECT_EQ(plain.Windows[0].Height(), 132);
}

// The size the backend lowers a scale by (app/Desktop.h) is the largest the program's windows
// take: every window it shows fits in it, and one of them as wide and one as high; so no window
// outgrows the screen at the chosen scale, and no scale is lowered that would fit.
TEST(ScaledProgram, TheLargestWindowIsTheSizeTheScaleIsChosenBy) {
    driver::WorkDirectory work;
    ASSERT_TRUE(work.Made());
    driver::ProgramDriver program(std::make_unique<host::FakeMachine>(), 1024, 768);
    int widest = 0, highest = 0;
    std::vector<std::string> seen;
    auto measure = [&](const char* what) {
        program.Then([&, what](HeadlessBackend& s) {
            for (display::SurfaceId id : s.StackingOrder()) {
                const auto& params = s.Find(id)->Params;
                if (params.Kind == SurfaceKind::PopupMenu || params.Kind == SurfaceKind::Hint)
                    continue;
                widest = std::max(widest, params.Bounds.Width());
                highest = std::max(highest, params.Bounds.Height());
            }
            seen.push_back(what);
            return false;
        });
    };
    measure("main window");
    program.Menu("&Quelt-Info");
    measure("info window");
    program.Key(VkEscape);
    program.Menu("&Farbe");
    measure("colour dialog");
    program.Then([&](HeadlessBackend& s) {
        auto dialog = TColorDialog::OpenDialog();
        if (!dialog)
            return false;
        TRect r = dialog->DefineButton;
        s.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return true;
    });
    program.Then([&](HeadlessBackend&) {
        auto dialog = TColorDialog::OpenDialog();
        if (dialog && dialog->MixingPaneOpen)
            seen.push_back("mixing pane");
        return false;
    });
    measure("colour dialog with its mixing pane");
    program.CancelColourDialog();
    program.SetRefill([](driver::ProgramDriver& d) {
        d.Menu("&Ende");
        return false;
    });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Failures(), std::vector<std::string>{});
    EXPECT_EQ(seen,
              (std::vector<std::string>{"main window", "info window", "colour dialog",
                                        "mixing pane", "colour dialog with its mixing pane"}));
    EXPECT_EQ(widest, win::LargestWindowWidth);
    EXPECT_EQ(highest, win::LargestWindowHeight);
}

} // namespace
