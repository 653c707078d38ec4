/*
 * Feeds simulated pointer, button, key and window manager input into a HeadlessBackend and checks
 * which surface gets each queued event, in what order, and with what coordinates and modifiers.
 * The surface ids returned by MakeSurface are built into the expected strings, which are compared
 * with the text Drain makes of the queue; tests that need single event fields call Wait(Now())
 * instead. Both ways empty the queue, so an expectation covers just what happened since the
 * previous one, and events left over from building a scene have to be drained before the input
 * under test.
 */
#include "HeadlessTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace headless_test;
using display::Button;
using Strings = std::vector<std::string>;

// Describe prints key codes in decimal, so this 27 is the "key 27" of the expected strings.
constexpr unsigned VK_SHIFT = 16;
constexpr unsigned VK_ESCAPE = 27;

// A normal window A, a topmost window T over part of it and a hint H over both.
class PointerScene : public ::testing::Test {
protected:
    // Rectangles exclude their right and bottom edges: A ends at pixel 99 and T at 149. T hides A
    // from (50,50) on, and H lies over both from (80,80). The colour is 0 because the tests of
    // this fixture look at events and order, not at pixels.
    void SetUp() override {
        A = MakeSurface(Screen, SurfaceKind::Normal, {0, 0, 100, 100}, 0);
        T = MakeSurface(Screen, SurfaceKind::Topmost, {50, 50, 150, 150}, 0);
        H = MakeSurface(Screen, SurfaceKind::Hint, {80, 80, 120, 120}, 0);
        // Tests start from an empty queue, whatever building the scene has put there.
        Drain(Screen);
    }
    std::string Id(SurfaceId id) const { return std::to_string(id); }

    HeadlessBackend Screen{640, 480};
    // 0 stands for "no surface", which is also what ActiveSurface returns when nothing is active.
    SurfaceId A = 0, T = 0, H = 0;
};

// The rows run in sequence on one screen, so the order of the table decides which PointerLeft is
// due. Expected positions are the screen point minus the surface's origin: (60,60) on T, which
// starts at (50,50), gives (10,10). (99,49) is A's last column in the last row above T, and
// (150,150) is the first point past T's corner.
TEST_F(PointerScene, MovesGoToTheSurfaceUnderThePointerInItsCoordinates) {
    const struct {
        int X, Y;
        const char* Target; // 'A', 'T' or nothing
        int RelX, RelY;
    } cases[] = {
        {10, 10, "A", 10, 10},
        {99, 49, "A", 99, 49},
        {60, 60, "T", 10, 10},
        {90, 90, "T", 40, 40},
        /* through the hint */ {149, 149, "T", 99, 99},
        {150, 150, "", 0, 0},
        {500, 10, "", 0, 0},
    };
    SurfaceId before = 0;
    for (const auto& c : cases) {
        Screen.MovePointer(c.X, c.Y);
        auto events = Screen.Wait(Screen.Now());
        EXPECT_EQ(Screen.PointerPosition(), (raster::Point{c.X, c.Y}));
        SurfaceId now = *c.Target == 0 ? 0 : *c.Target == 'A' ? A : T;
        // The surface the pointer left hears of it first, where it went (or the desktop) then.
        if (before != 0 && now != before) {
            // An assertion that stops the test, because front() of an empty vector is undefined.
            ASSERT_FALSE(events.empty()) << c.X << "," << c.Y;
            EXPECT_EQ(Describe(events.front()), "PointerLeft " + Id(before));
            // With the leave taken out, the checks below are the same for rows with and without
            // one: a single move, or nothing over the desktop.
            events.erase(events.begin());
        }
        // Set before the desktop rows are skipped, so that (150,150) expects T's leave but
        // (500,10), coming from the desktop, expects none.
        before = now;
        if (now == 0) {
            EXPECT_TRUE(events.empty()) << c.X << "," << c.Y;
            continue;
        }
        ASSERT_EQ(events.size(), 1u) << c.X << "," << c.Y;
        EXPECT_EQ(events[0].EventType, InputEvent::Type::MouseMove);
        EXPECT_EQ(events[0].Surface, now) << c.X << "," << c.Y;
        EXPECT_EQ(events[0].Position, (raster::Point{c.RelX, c.RelY}));
        EXPECT_EQ(events[0].Screen, (raster::Point{c.X, c.Y}));
        EXPECT_EQ(events[0].Modifiers, 0u);
    }
}

TEST_F(PointerScene, ClickRaisesAndActivatesAndHoldsThePointerUntilRelease) {
    Screen.MovePointer(10, 10);
    // The press queues Activate ahead of its ButtonDown, so A is told it is active before it sees
    // the click.
    Screen.PressButton(Button::Left);
    Screen.MovePointer(300, 200); // dragged off the window: still A's
    Screen.PressButton(Button::Right);
    // The right button is still down, so A keeps the pointer and gets the second ButtonUp as well,
    // although (300,200) lies outside it. The hold ends with the last button released, not with
    // the one that began it.
    Screen.ReleaseButton(Button::Left);
    Screen.ReleaseButton(Button::Right);
    Screen.MovePointer(310, 200); // released: nobody's
    auto events = Screen.Wait(Screen.Now());
    EXPECT_EQ(Describe(events),
              (Strings{"MouseMove " + Id(A) + " (10,10)", "Activate " + Id(A),
                       "ButtonDown " + Id(A) + " (10,10)", "MouseMove " + Id(A) + " (300,200)",
                       "ButtonDown " + Id(A) + " (300,200)", "ButtonUp " + Id(A) + " (300,200)",
                       "ButtonUp " + Id(A) + " (300,200)"}));
    // The checks above let the test run on after a failure; the indices below need seven events.
    ASSERT_EQ(events.size(), 7u);
    using display::ModLeftButton, display::ModRightButton;
    // A press already counts its own button as held; a release no longer does.
    EXPECT_EQ(events[2].Modifiers, unsigned(ModLeftButton));
    EXPECT_EQ(events[3].Modifiers, unsigned(ModLeftButton));
    EXPECT_EQ(events[4].Modifiers, unsigned(ModLeftButton | ModRightButton));
    EXPECT_EQ(events[4].MouseButton, Button::Right);
    EXPECT_EQ(events[5].Modifiers, unsigned(ModRightButton));
    EXPECT_EQ(events[6].Modifiers, 0u);
    EXPECT_EQ(Screen.ActiveSurface(), A);
}

TEST_F(PointerScene, ClickingSwitchesActivationAndRaises) {
    // Shown after A, so b starts above it. The click at (5,5) misses b, which begins at (20,20),
    // and lifts A over it, but not over T or H, which are in higher layers.
    SurfaceId b = MakeSurface(Screen, SurfaceKind::Normal, {20, 20, 60, 60}, 0);
    Screen.Click(5, 5);
    EXPECT_EQ(Screen.StackingOrder(), (std::vector<SurfaceId>{b, A, T, H}));
    Drain(Screen);
    Screen.MovePointer(30, 30); // A covers b there now
    EXPECT_EQ(Drain(Screen), Strings{"MouseMove " + Id(A) + " (30,30)"});

    // Queues the first two events of the list below; A still has the pointer, hence its
    // PointerLeft only when the click moves on to T.
    Screen.ActivateSurface(b);
    Screen.Click(90, 90, Button::Right); // through the hint onto the topmost window
    EXPECT_EQ(
        Drain(Screen),
        (Strings{"Deactivate " + Id(A), "Activate " + Id(b), "PointerLeft " + Id(A),
                 "MouseMove " + Id(T) + " (40,40)", "Deactivate " + Id(b), "Activate " + Id(T),
                 "ButtonDown " + Id(T) + " (40,40)", "ButtonUp " + Id(T) + " (40,40)"}));
    EXPECT_EQ(Screen.ActiveSurface(), T);

    Screen.Click(400, 400); // the desktop: only the leaving, activation stays
    EXPECT_EQ(Drain(Screen), Strings{"PointerLeft " + Id(T)});
    EXPECT_EQ(Screen.ActiveSurface(), T);
}

TEST_F(PointerScene, ShownPopupMenuGrabsPointerAndKeys) {
    // With A active, the keys typed below would go to A if no menu were shown.
    Screen.ActivateSurface(A);
    SurfaceId menu = MakeSurface(Screen, SurfaceKind::PopupMenu, {200, 200, 260, 260}, 0);
    Drain(Screen);

    // Positions stay relative to the menu's origin even outside it, so they can be negative: 10 -
    // 200 = -190.
    Screen.Click(10, 10); // over A, but the menu has the pointer
    Screen.MovePointer(210, 220);
    Screen.TypeKey(VK_ESCAPE);
    EXPECT_EQ(
        Drain(Screen),
        (Strings{"MouseMove " + Id(menu) + " (-190,-190)",
                 "ButtonDown " + Id(menu) + " (-190,-190)", "ButtonUp " + Id(menu) + " (-190,-190)",
                 "MouseMove " + Id(menu) + " (10,20)", "KeyDown " + Id(menu) + " key 27",
                 "KeyUp " + Id(menu) + " key 27"}));
    EXPECT_EQ(Screen.ActiveSurface(), A); // a menu click changes no activation

    // A second (sub)menu: the pointer goes to the menu under it, else to the top one.
    SurfaceId sub = MakeSurface(Screen, SurfaceKind::PopupMenu, {260, 200, 300, 240}, 0);
    // The menus touch without overlapping: x = 260 is the first column of the second and just past
    // the first. (210,210) is on the first, although the second was shown later.
    Screen.MovePointer(210, 210);
    // Under neither menu, so the one on top gets the move: 0 - 260 = -260 and 0 - 200 = -200. The
    // key that follows goes to that menu too.
    Screen.MovePointer(0, 0);
    Screen.TypeKey(VK_ESCAPE);
    EXPECT_EQ(Drain(Screen),
              (Strings{"MouseMove " + Id(menu) + " (10,10)", "PointerLeft " + Id(menu),
                       "MouseMove " + Id(sub) + " (-260,-200)", "KeyDown " + Id(sub) + " key 27",
                       "KeyUp " + Id(sub) + " key 27"}));

    // One menu is hidden and the other destroyed; both have to let go of the grab before input
    // reaches A again. No Activate is expected for the click, as A was active throughout.
    Screen.HideSurface(sub);
    Screen.DestroySurface(menu);
    Screen.Click(10, 10);
    Screen.TypeKey(VK_ESCAPE);
    EXPECT_EQ(Drain(Screen),
              (Strings{"MouseMove " + Id(A) + " (10,10)", "ButtonDown " + Id(A) + " (10,10)",
                       "ButtonUp " + Id(A) + " (10,10)", "KeyDown " + Id(A) + " key 27",
                       "KeyUp " + Id(A) + " key 27"}));
}

TEST_F(PointerScene, HiddenSurfaceLosesThePointerGrab) {
    Screen.MovePointer(10, 10);
    Screen.PressButton(Button::Left);
    // The left button is still down, so A holds the pointer until this call.
    Screen.HideSurface(A);
    Drain(Screen);
    Screen.MovePointer(60, 60);
    // T gets the release without having had the press: once the grab is gone, the surface under
    // the pointer is the target.
    Screen.ReleaseButton(Button::Left);
    EXPECT_EQ(Drain(Screen),
              (Strings{"MouseMove " + Id(T) + " (10,10)", "ButtonUp " + Id(T) + " (10,10)"}));
}

TEST(HeadlessKeys, GoToTheActiveSurfaceWithHeldModifiers) {
    HeadlessBackend screen(640, 480);
    SurfaceId a = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, 0);
    screen.TypeKey(VK_ESCAPE); // nothing active: the key goes to no window of ours
    EXPECT_TRUE(Drain(screen).empty());

    screen.ActivateSurface(a);
    Drain(screen);
    screen.PressKey(VK_SHIFT);
    // Control is passed for this one press and joins the held Shift. It is not remembered: the
    // release of 'A' and HeldModifiers below show 0.
    screen.PressKey('A', display::ModControl, "A");
    screen.ReleaseKey(VK_SHIFT);
    screen.ReleaseKey('A');
    auto events = screen.Wait(screen.Now());
    ASSERT_EQ(events.size(), 4u);
    // A modifier key's own press already counts it as held, and its release no longer does, as
    // with the buttons.
    EXPECT_EQ(events[0].Modifiers, unsigned(display::ModShift));
    EXPECT_EQ(events[1].Modifiers, unsigned(display::ModShift | display::ModControl));
    EXPECT_EQ(events[1].Text, "A");
    EXPECT_EQ(events[1].Surface, a);
    EXPECT_EQ(events[2].Modifiers, 0u);
    EXPECT_EQ(events[3].Modifiers, 0u);
    EXPECT_EQ(screen.HeldModifiers(), 0u);

    // Activation leaves for a window that is not ours, so a Deactivate comes without an Activate,
    // and the key after it is dropped.
    screen.ActivateForeign();
    screen.TypeKey(VK_ESCAPE);
    EXPECT_EQ(Drain(screen), Strings{"Deactivate " + std::to_string(a)});
    EXPECT_EQ(screen.ActiveSurface(), 0u);
}

TEST(HeadlessKeys, TypeTextGivesKeysAndText) {
    HeadlessBackend screen(640, 480);
    SurfaceId a = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, 0);
    screen.ActivateSurface(a);
    Drain(screen);
    // \xC3\xA4 is one character in UTF-8 and arrives as one key with both bytes in Text. Letters
    // carry their upper case code as Key; that character and '-' come with Key 0.
    screen.TypeText("aZ1 \xC3\xA4-");
    const struct {
        unsigned Key;
        unsigned Modifiers;
        const char* Text;
    } expected[] = {{'A', 0, "a"},      {'Z', display::ModShift, "Z"},
                    {'1', 0, "1"},      {' ', 0, " "},
                    {0, 0, "\xC3\xA4"}, {0, 0, "-"}};
    auto events = screen.Wait(screen.Now());
    // Six characters make twelve events, a press and a release each. The capital's Shift shows up
    // only in Modifiers, without key events of its own.
    ASSERT_EQ(events.size(), 2 * std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const InputEvent& down = events[2 * i];
        EXPECT_EQ(down.EventType, InputEvent::Type::KeyDown) << i;
        EXPECT_EQ(down.Key, expected[i].Key) << i;
        EXPECT_EQ(down.Modifiers, expected[i].Modifiers) << i;
        EXPECT_EQ(down.Text, expected[i].Text) << i;
        EXPECT_EQ(events[2 * i + 1].EventType, InputEvent::Type::KeyUp) << i;
    }
}

TEST(HeadlessActivation, QueuesEventsForEveryChange) {
    HeadlessBackend screen(640, 480);
    SurfaceId a = MakeSurface(screen, SurfaceKind::Normal, {0, 0, 10, 10}, 0);
    SurfaceId b = MakeSurface(screen, SurfaceKind::Topmost, {0, 0, 10, 10}, 0);
    SurfaceId d = MakeSurface(screen, SurfaceKind::Dialog, {0, 0, 10, 10}, 0, true, a);
    SurfaceId hint = MakeSurface(screen, SurfaceKind::Hint, {0, 0, 10, 10}, 0);
    SurfaceId menu = MakeSurface(screen, SurfaceKind::PopupMenu, {0, 0, 10, 10}, 0);
    auto id = [](SurfaceId s) { return std::to_string(s); };
    EXPECT_EQ(screen.ActiveSurface(), 0u);

    screen.ActivateSurface(a);
    screen.ActivateSurface(a);    // already active: nothing
    screen.ActivateSurface(hint); // hints and menus never become active
    screen.ActivateSurface(menu);
    // An id no surface has is ignored.
    screen.ActivateSurface(999);
    EXPECT_EQ(Drain(screen), Strings{"Activate " + id(a)});

    screen.ActivateSurface(d);
    screen.HideSurface(d); // the active dialog goes: its owner gets activation back
    EXPECT_EQ(Drain(screen), (Strings{"Deactivate " + id(a), "Activate " + id(d),
                                      "Deactivate " + id(d), "Activate " + id(a)}));
    EXPECT_EQ(screen.ActiveSurface(), a);

    // d is hidden by now, and the hint and the menu cannot be active, which leaves b.
    screen.HideSurface(a); // no owner: the top shown surface that can be active
    EXPECT_EQ(Drain(screen), (Strings{"Deactivate " + id(a), "Activate " + id(b)}));

    screen.ActivateForeign();
    screen.ActivateForeign();
    EXPECT_EQ(Drain(screen), Strings{"Deactivate " + id(b)});
    // b is active again, so its destruction below would show a Deactivate if one were queued.
    screen.ActivateSurface(b);
    Drain(screen);

    // A destroyed surface gets no more events: no Deactivate, and what was queued is dropped.
    screen.Close(b);
    screen.DestroySurface(b);
    EXPECT_EQ(Drain(screen), Strings{});
    EXPECT_EQ(screen.ActiveSurface(), 0u); // nothing left that can be active

    screen.ShowSurface(a);
    screen.ActivateSurface(a);
    // The Activate queued just before goes with its surface, so the queue ends up empty.
    screen.DestroySurface(a);
    EXPECT_EQ(screen.ActiveSurface(), 0u);
    EXPECT_EQ(Drain(screen), Strings{});
}

// There is no Drain after MakeSurface, so the exact list also shows that creating, presenting and
// showing a surface queue nothing.
TEST(HeadlessWindowManager, CloseAndMoveAreQueued) {
    HeadlessBackend screen(640, 480);
    SurfaceId a = MakeSurface(screen, SurfaceKind::Normal, {10, 10, 50, 30}, 0x123456);
    screen.Close(a);
    screen.Close(999);
    // Moves the origin only: the 40x20 window keeps its size, which puts its far corner at
    // (140,220), and its pixels go with it.
    screen.WindowManagerMove(a, {100, 200});
    std::string id = std::to_string(a);
    EXPECT_EQ(Drain(screen), (Strings{"Close " + id, "Moved " + id + " to (100,200)"}));
    EXPECT_EQ(screen.Find(a)->Params.Bounds, (raster::Rect{100, 200, 140, 220}));
    EXPECT_EQ(screen.PixelAt(100, 200), 0x123456u);
}

} // namespace
