// Message boxes: what they show, how they are answered, what they do to the program's other
// windows while they are up, and that they leave nothing behind.
#include "ModalFixture.h"

#include "platform/win/kernel/Heaps.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using display::Button;

// Pixels hold red in the high byte, the reverse of a COLORREF, where 0xFF0000 would be blue. The
// icon test compares for exact equality, so a blended edge pixel does not count as red.
constexpr raster::Pixel Red = 0xFF0000;
constexpr raster::Pixel White = 0xFFFFFF;

// The one open box; fails the test when there is not exactly one.
win::OpenMessageBox TheBox() {
    auto boxes = win::OpenMessageBoxes();
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The caller therefore goes on after a failure: with an empty box when none
    // is open, with the last and so innermost one when there are several.
    EXPECT_EQ(boxes.size(), 1u);
    return boxes.empty() ? win::OpenMessageBox{} : boxes.back();
}
RECT ButtonRect(int id) {
    win::OpenMessageBox box = TheBox();
    for (const auto& [buttonId, r] : box.Buttons)
        if (buttonId == id)
            return r;
    // A missing button is recorded as a failure, but the caller still gets an empty rectangle and
    // the script step runs on with it.
    ADD_FAILURE() << "the box has no button " << id;
    return RECT{};
}
RECT BoxRect() {
    RECT r{};
    GetWindowRect(TheBox().Window, &r);
    return r;
}

class MessageBoxTest : public ModalFixture {};

// The key is captured by value because the step runs long after this call has returned, from
// inside the loop of a MessageBox that is still up.
ScriptStep Key(unsigned vk) {
    return [vk](display::HeadlessBackend& s) { s.TypeKey(vk); };
}
// The button is looked up when the step runs, not when it is built. The answer table builds its
// steps before any box exists, so the rectangle could not be found earlier.
ScriptStep ClickOn(int id) {
    return [id](display::HeadlessBackend& s) {
        POINT p = Centre(ButtonRect(id));
        s.Click(p.x, p.y, Button::Left);
    };
}

// Runs three kinds of box on two screen origins, six boxes in all. The null caption must come out
// as "Fehler", both in the box's record and as the title of the real window.
TEST_F(MessageBoxTest, ShowsTextCaptionAndTypeCentredOnTheScreen) {
    struct Case {
        const char* Caption;
        const char* ShownCaption;
        UINT Type;
        std::size_t Buttons;
    } cases[] = {
        {"Vantrel", "Vantrel", MB_OK | MB_ICONSTOP, 1},
        {nullptr, "Fehler", MB_OKCANCEL, 2},
        {"Anwendungsfehler", "Anwendungsfehler", MB_OK | MB_ICONEXCLAMATION, 1},
    };
    // With docks at the left and top edges the screen begins left of and above (0, 0).
    const raster::Point origins[] = {{0, 0}, {-40, -30}};
    for (const Case& c : cases)
        for (raster::Point origin : origins) {
            SCOPED_TRACE(std::string(c.ShownCaption) + " on a screen at " +
                         std::to_string(origin.X) + "," + std::to_string(origin.Y));
            Screen->SetScreenOrigin(origin);
            win::OpenMessageBox seen;
            RECT r{};
            char title[64] = {};
            // MessageBox blocks until it is answered and its window is gone afterwards, so
            // everything about the open box is copied out in this first step. The Return key of
            // the second step then lets the call come back.
            Script({[&](display::HeadlessBackend&) {
                        seen = TheBox();
                        GetWindowRect(seen.Window, &r);
                        GetWindowText(seen.Window, title, sizeof title);
                    },
                    Key(VK_RETURN)});
            EXPECT_EQ(MessageBox(Owner, "Nicht genügend Timer verfügbar.", c.Caption, c.Type),
                      IDOK);
            EXPECT_EQ(seen.Text, "Nicht genügend Timer verfügbar.");
            EXPECT_EQ(seen.Caption, c.ShownCaption);
            EXPECT_STREQ(title, c.ShownCaption);
            EXPECT_EQ(seen.Type, c.Type);
            EXPECT_EQ(seen.Buttons.size(), c.Buttons);
            // Compares doubled centres to stay in whole numbers. The screen runs from origin.X to
            // origin.X + ScreenWidth, and those edges add up to 2 * origin.X + ScreenWidth. The
            // tolerance of 1 covers an odd remainder: a box 101 wide on a screen 640 wide can sit
            // at 269 to 370, which adds up to 639.
            EXPECT_LE(std::abs((r.left + r.right) - (2 * origin.X + ScreenWidth)), 1);
            EXPECT_LE(std::abs((r.top + r.bottom) - (2 * origin.Y + ScreenHeight)), 1);
            EXPECT_FALSE(IsWindow(seen.Window));
            EXPECT_TRUE(win::OpenMessageBoxes().empty());
        }
}

struct AnswerCase {
    // Becomes the suffix of the test's name, so it has to be unique within the table and may hold
    // just letters, digits and underscores.
    const char* Name;
    UINT Type;
    // Played in order while the box is up. The last step has to answer the box, or MessageBox has
    // nothing left that would end it.
    std::vector<ScriptStep> Steps;
    int Expected;
};

class MessageBoxAnswerTest : public MessageBoxTest,
                             public ::testing::WithParamInterface<AnswerCase> {};

const AnswerCase AnswerCases[] = {
    {"EnterIsOk", MB_OK, {Key(VK_RETURN)}, IDOK},
    {"EnterIsTheDefaultOk", MB_OKCANCEL, {Key(VK_RETURN)}, IDOK},
    {"EscapeIsCancel", MB_OKCANCEL, {Key(VK_ESCAPE)}, IDCANCEL},
    {"EscapeWithoutCancelIsOk", MB_OK, {Key(VK_ESCAPE)}, IDOK},
    {"SpacePressesTheFocusedButton", MB_OKCANCEL, {Key(VK_TAB), Key(VK_SPACE)}, IDCANCEL},
    {"TabMovesTheDefaultToo", MB_OKCANCEL, {Key(VK_TAB), Key(VK_RETURN)}, IDCANCEL},
    {"TabWrapsAround", MB_OKCANCEL, {Key(VK_TAB), Key(VK_TAB), Key(VK_RETURN)}, IDOK},
    {"ClickOnOk", MB_OK, {ClickOn(IDOK)}, IDOK},
    {"ClickOnCancel", MB_OKCANCEL, {ClickOn(IDCANCEL)}, IDCANCEL},
    {"ReleaseOffTheButtonPressesNothing",
     MB_OKCANCEL,
     {[](display::HeadlessBackend& s) {
          // Press and release are separate steps, so the box handles the press, and takes the
          // focus to Cancel, before the pointer moves away.
          POINT p = Centre(ButtonRect(IDCANCEL));
          s.MovePointer(p.x, p.y);
          s.PressButton(Button::Left);
      },
      [](display::HeadlessBackend& s) {
          RECT box = BoxRect();
          // A point just inside the box's left edge, away from Cancel, so the release still lands
          // on the box but not on the button that was pressed.
          s.MovePointer(box.left + 2, box.top + 30);
          s.ReleaseButton(Button::Left);
      },
      // Still open, with the focus on Cancel from the press: Tab wraps it to OK. A release
      // that pressed Cancel would have answered IDCANCEL.
      Key(VK_TAB), Key(VK_RETURN)},
     IDOK},
    {"ClosingTheWindowIsCancel",
     MB_OKCANCEL,
     {[](display::HeadlessBackend& s) {
         POINT p = Centre(BoxRect());
         // Asks the backend for the surface under the middle of the box and closes that, the way a
         // user closes a window from outside the program. No key or button is involved.
         s.Close(s.SurfaceAt(raster::Point{p.x, p.y}));
     }},
     IDCANCEL},
    {"AltF4IsCancel",
     MB_OKCANCEL,
     {[](display::HeadlessBackend& s) { s.TypeKey(VK_F4, display::ModAlt); }},
     IDCANCEL},
    {"AltF4WithoutCancelIsOk",
     MB_OK,
     {[](display::HeadlessBackend& s) { s.TypeKey(VK_F4, display::ModAlt); }},
     IDOK},
    {"PressedFromTheScript",
     MB_OKCANCEL,
     {[](display::HeadlessBackend&) {
         EXPECT_TRUE(win::PressMessageBoxButton(TheBox().Window, IDCANCEL));
     }},
     IDCANCEL},
};

TEST_P(MessageBoxAnswerTest, ReturnsTheButtonPressed) {
    const AnswerCase& c = GetParam();
    Script(c.Steps);
    EXPECT_EQ(MessageBox(Owner, "Frage", "Vantrel", c.Type), c.Expected);
    EXPECT_TRUE(win::OpenMessageBoxes().empty());
    // With the idle handler gone, Pump just works off what is still queued. A key that had slipped
    // past the box to the owner would be delivered here and show up in the check below.
    Screen->SetIdleHandler(nullptr);
    Pump();
    EXPECT_TRUE(ReceivedOf(WM_KEYDOWN).empty()) << "the owner got none of the box's keys";
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxAnswerTest, ::testing::ValuesIn(AnswerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MessageBoxTest, AScriptCannotPressAButtonTheBoxDoesNotHave) {
    // Both flags start as the opposite of what is expected, so the test also fails if the step
    // never runs.
    bool cancel = true;
    bool stale = true;
    Script({[&](display::HeadlessBackend&) {
        cancel = win::PressMessageBoxButton(TheBox().Window, IDCANCEL);
        // Owner is a live window but not a message box, so the call must refuse it even though the
        // box that is up does have an OK button.
        stale = win::PressMessageBoxButton(Owner, IDOK);
        // The refused presses leave the box open; this one answers it, and without it MessageBox
        // would go on waiting.
        win::PressMessageBoxButton(TheBox().Window, IDOK);
    }});
    EXPECT_EQ(MessageBox(Owner, "Nur OK", "Vantrel", MB_OK), IDOK);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(stale);
}

TEST_F(MessageBoxTest, OtherWindowsAreDisabledWhileItIsUpAndEnabledAfter) {
    // Neither extra window is owned by Owner or is its child. That second is disabled all the same
    // shows that the box blocks the program's other top-level windows, not just the one passed to
    // it.
    HWND second = CreateWindowEx(0, "ModalFixtureOwner", "Zweites", WS_POPUP | WS_CAPTION, 350, 250,
                                 100, 80, nullptr, nullptr, nullptr, nullptr);
    HWND alreadyDisabled = CreateWindowEx(0, "ModalFixtureOwner", "Aus", WS_POPUP, 350, 50, 50, 50,
                                          nullptr, nullptr, nullptr, nullptr);
    ShowWindow(second, SW_SHOW);
    ShowWindow(alreadyDisabled, SW_SHOW);
    // Disabled before the box opens. The box must remember which windows it disabled itself;
    // enabling everything at the end would wrongly switch this one on.
    EnableWindow(alreadyDisabled, FALSE);
    // Showing the other windows may have activated one of them. Owner has to be active before the
    // box opens for the last check to mean that activation came back to it.
    SetActiveWindow(Owner);
    bool ownerEnabled = true, secondEnabled = true, boxEnabled = false;
    Script({[&](display::HeadlessBackend& s) {
                ownerEnabled = IsWindowEnabled(Owner);
                secondEnabled = IsWindowEnabled(second);
                boxEnabled = IsWindowEnabled(TheBox().Window);
                // A click on the disabled owner does nothing; the box stays.
                s.Click(20, 100, Button::Left);
            },
            [](display::HeadlessBackend&) { win::PressMessageBoxButton(TheBox().Window, IDOK); }});
    // Drops what arrived during the setup, so a WM_LBUTTONDOWN found later can only come from the
    // click made while the box was up.
    Received().clear();
    EXPECT_EQ(MessageBox(Owner, "Modal", "Vantrel", MB_OK), IDOK);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_FALSE(secondEnabled);
    EXPECT_TRUE(boxEnabled);
    EXPECT_TRUE(ReceivedOf(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(IsWindowEnabled(Owner));
    EXPECT_TRUE(IsWindowEnabled(second));
    EXPECT_FALSE(IsWindowEnabled(alreadyDisabled)) << "left as it was";
    EXPECT_EQ(GetActiveWindow(), Owner);
}

TEST_F(MessageBoxTest, TimersAndPaintsOfOtherWindowsGoOn) {
    SetTimer(Owner, 1, 100, nullptr);
    Script({[this](display::HeadlessBackend& s) {
                // Cleared inside the script, once the box is up, so paints and ticks from before
                // it opened are not counted.
                Received().clear();
                InvalidateRect(Owner, nullptr, TRUE);
                // The timer is due at 100, 200 and 300 within these 350, which makes exactly three
                // ticks; the fourth would need 400. The box stays open meanwhile, since its Return
                // key is a later step.
                s.Advance(350);
            },
            Key(VK_RETURN)});
    EXPECT_EQ(MessageBox(Owner, "Zeit", "Vantrel", MB_OK), IDOK);
    EXPECT_EQ(ReceivedOf(WM_TIMER).size(), 3u);
    EXPECT_FALSE(ReceivedOf(WM_PAINT).empty());
    KillTimer(Owner, 1);
}

TEST_F(MessageBoxTest, ABoxOpenedFromABoxIsInnermostAndDisablesTheOuter) {
    // Opens the inner box from the owner's own message handling, which at that moment is being run
    // by the outer box's loop. The two calls are therefore nested, and the inner one has to return
    // first.
    OnMessage() = [](HWND hwnd, UINT msg, WPARAM) {
        if (msg == WM_USER)
            MessageBox(hwnd, "Innen", "Vantrel", MB_OK);
    };
    std::vector<std::string> texts;
    bool outerEnabled = true;
    // Posts instead of calling MessageBox directly, so the step can return and the outer loop
    // delivers the message. The owner is disabled by then, which stops input but not posted
    // messages.
    Script({[this](display::HeadlessBackend&) { PostMessage(Owner, WM_USER, 0, 0); },
            [&](display::HeadlessBackend& s) {
                // TheBox would fail here because two boxes are open. The list runs from the
                // outermost to the innermost, so front() is "Aussen" and back() is "Innen".
                auto boxes = win::OpenMessageBoxes();
                for (const auto& b : boxes)
                    texts.push_back(b.Text);
                outerEnabled = IsWindowEnabled(boxes.front().Window);
                s.TypeKey(VK_RETURN);
            },
            [&](display::HeadlessBackend& s) {
                // By now the inner box has been answered. TheBox checks that one box is left, and
                // it must be enabled again for Escape to reach it and give IDCANCEL.
                EXPECT_TRUE(IsWindowEnabled(TheBox().Window));
                s.TypeKey(VK_ESCAPE);
            }});
    EXPECT_EQ(MessageBox(Owner, "Aussen", "Vantrel", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(texts, (std::vector<std::string>{"Aussen", "Innen"}));
    EXPECT_FALSE(outerEnabled);
}

TEST_F(MessageBoxTest, QuitEndsTheBoxWithCancelAndIsPostedAgain) {
    Script({[](display::HeadlessBackend&) { PostQuitMessage(4); }});
    // IDCANCEL comes back although an MB_OK box has no Cancel button. That differs from Escape or
    // Alt+F4 on such a box, which count as OK.
    EXPECT_EQ(MessageBox(Owner, "Ende", "Vantrel", MB_OK), IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(Owner));
    MSG msg;
    // GetMessage returns zero for WM_QUIT. The box's loop took the first one out of the queue, so
    // without posting it again the program's main loop would never learn of the quit, nor of its
    // code 4.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(MessageBoxTest, TheBoxIsSizedToItsText) {
    // Opens a box with the text, measures it while it is up and returns the pair as width first,
    // height second.
    auto heightOf = [&](const char* text) {
        int h = 0;
        int w = 0;
        Script({[&](display::HeadlessBackend&) {
                    RECT r = BoxRect();
                    h = r.bottom - r.top;
                    w = r.right - r.left;
                },
                Key(VK_RETURN)});
        MessageBox(Owner, text, "Vantrel", MB_OK);
        return std::pair{w, h};
    };
    auto one = heightOf("eins");
    // Mixes a bare line feed with a carriage return and line feed. Each must count as one break,
    // giving three lines; a "\r\n" taken as two breaks would make the box 15 pixels too tall.
    auto three = heightOf("eins\nzwei\r\ndrei");
    EXPECT_EQ(three.second - one.second, 2 * 15) << "two more lines of the fixed test face";
    std::string longText;
    // Makes 1000 characters with a space after each word, so there are places to wrap.
    for (int i = 0; i < 200; ++i)
        longText += "Wort ";
    auto wrapped = heightOf(longText.c_str());
    EXPECT_LE(wrapped.first, ScreenWidth);
    EXPECT_GT(wrapped.second, three.second) << "a long text is wrapped onto many lines";
}

TEST_F(MessageBoxTest, AHugeTextOrCaptionKeepsTheBoxAndItsButtonsOnTheScreen) {
    // At 15 pixels a line, these 200 lines would ask for 3000 pixels of height. The caption below
    // tests the other direction with 300 wide letters and no space to break at.
    std::string lines;
    for (int i = 0; i < 200; ++i)
        lines += "Zeile\n";
    std::string caption(300, 'W');
    struct Case {
        const char* Text;
        const char* Caption;
    } cases[] = {{lines.c_str(), "Vantrel"}, {"kurz", caption.c_str()}};
    for (const Case& c : cases) {
        RECT box{};
        std::vector<RECT> buttons;
        Script({[&](display::HeadlessBackend&) {
                    box = BoxRect();
                    for (const auto& [id, r] : TheBox().Buttons)
                        buttons.push_back(r);
                },
                Key(VK_ESCAPE)});
        EXPECT_EQ(MessageBox(Owner, c.Text, c.Caption, MB_OKCANCEL), IDCANCEL);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, ScreenWidth);
        EXPECT_LE(box.bottom, ScreenHeight);
        // Fatal, because with no buttons collected the loop below would pass without checking
        // anything.
        ASSERT_EQ(buttons.size(), 2u);
        for (const RECT& r : buttons) {
            EXPECT_GE(r.left, box.left);
            EXPECT_LE(r.right, box.right);
            EXPECT_LE(r.bottom, box.bottom);
        }
    }
}

TEST_F(MessageBoxTest, TheStopIconIsARedDiscWithAWhiteCross) {
    auto redBounds = [](display::HeadlessBackend& s, const RECT& box) {
        // Starts inside out, with left and top at the far edges and right and bottom at the near
        // ones, so the first red pixel sets all four sides. Right and bottom are exclusive: red
        // from x = 10 to 35 gives 10 and 36, a width of 26. With no red the count is 0 and the
        // rectangle stays inverted.
        RECT found{box.right, box.bottom, box.left, box.top};
        int count = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (s.PixelAt(x, y) == Red) {
                    ++count;
                    found.left = std::min<LONG>(found.left, x);
                    found.top = std::min<LONG>(found.top, y);
                    found.right = std::max<LONG>(found.right, x + 1);
                    found.bottom = std::max<LONG>(found.bottom, y + 1);
                }
        return std::pair{count, found};
    };
    // First shows that a box without an icon has no pure red anywhere, so the red counted in the
    // second box must belong to the icon. Starting at -1 tells a step that did not run from a real
    // count of 0.
    int plainRed = -1;
    Script({[&](display::HeadlessBackend& s) { plainRed = redBounds(s, BoxRect()).first; },
            Key(VK_RETURN)});
    MessageBox(Owner, "Ohne Bild", "Vantrel", MB_OK);
    EXPECT_EQ(plainRed, 0);

    int red = 0;
    RECT disc{};
    raster::Pixel centre = 0;
    Script({[&](display::HeadlessBackend& s) {
                auto [count, bounds] = redBounds(s, BoxRect());
                red = count;
                disc = bounds;
                POINT c = Centre(bounds);
                centre = s.PixelAt(c.x, c.y);
            },
            Key(VK_RETURN)});
    MessageBox(Owner, "Mit Bild", "Vantrel", MB_OK | MB_ICONSTOP);
    // A full disc 26 across covers about 530 pixels and one 32 across about 800. A floor of 400
    // leaves room for the white cross but rejects a mere outline.
    EXPECT_GT(red, 400);
    EXPECT_LE(disc.right - disc.left, 32);
    EXPECT_LE(disc.bottom - disc.top, 32);
    EXPECT_GE(disc.right - disc.left, 26);
    EXPECT_EQ(centre, White) << "the cross meets in the middle";
}

TEST_F(MessageBoxTest, HeapFiguresAreBackAfterManyBoxes) {
    // The first box registers the class of message boxes, which stays registered.
    Script({Key(VK_RETURN)});
    MessageBox(Owner, "Erstes Mal", "Vantrel", MB_OK);
    // The baseline is taken after a box without an icon, so anything the stop icon left behind in
    // the loop below would show as well.
    std::size_t user = win::HeapUsed(win::Heap::User);
    std::size_t gdi = win::HeapUsed(win::Heap::Gdi);
    UINT system = GetFreeSystemResources(GFSR_SYSTEMRESOURCES);
    int answered = 0;
    // Stands in for a script, since the same answer is needed for every box. It returns true when
    // it has typed a key and false when no box is open and it has nothing to offer.
    Screen->SetIdleHandler([&](display::HeadlessBackend& s) {
        if (win::OpenMessageBoxes().empty())
            return false;
        ++answered;
        // Odd boxes are answered with Return and even ones with Escape, so both ways out are
        // checked for leftovers.
        s.TypeKey(answered % 2 ? VK_RETURN : VK_ESCAPE);
        return true;
    });
    for (int i = 0; i < 100; ++i)
        MessageBox(Owner, "Noch einmal", "Vantrel", MB_OKCANCEL | MB_ICONSTOP);
    // Exactly one answer per box. A higher count would mean that some box ignored its first key.
    EXPECT_EQ(answered, 100);
    EXPECT_EQ(win::HeapUsed(win::Heap::User), user);
    EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), gdi);
    EXPECT_EQ(GetFreeSystemResources(GFSR_SYSTEMRESOURCES), system);
}

TEST_F(MessageBoxTest, AWindowlessBoxWorksToo) {
    Script({Key(VK_ESCAPE)});
    // Both the owner and the caption are null; the box must still open, take the key and leave the
    // program's existing window enabled.
    EXPECT_EQ(MessageBox(nullptr, "Ohne Besitzer", nullptr, MB_OKCANCEL), IDCANCEL);
    EXPECT_TRUE(IsWindowEnabled(Owner));
}

TEST_F(MessageBoxTest, AnExceptionThroughTheLoopLeavesTheWindowsEnabled) {
    OnMessage() = [](HWND hwnd, UINT msg, WPARAM) {
        if (msg == WM_TIMER) {
            // Stopped before the throw, because the exception leaves the handler at once and a
            // live timer could throw again later.
            KillTimer(hwnd, 5);
            throw std::runtime_error("Zeitgeber");
        }
    };
    SetTimer(Owner, 5, 10, nullptr);
    // Makes the timer fall due while the box is waiting, so the exception travels out through the
    // box's own loop. Enabling the owner and closing the box then depend on cleanup during
    // unwinding, as no normal return happens.
    Script({[](display::HeadlessBackend& s) { s.Advance(10); }});
    EXPECT_THROW(MessageBox(Owner, "Gleich", "Vantrel", MB_OK), std::runtime_error);
    EXPECT_TRUE(win::OpenMessageBoxes().empty());
    EXPECT_TRUE(IsWindowEnabled(Owner));
}

} // namespace
