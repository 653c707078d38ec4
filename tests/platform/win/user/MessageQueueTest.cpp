// The message queue: the order of the kinds of messages, quitting, peeking, filters, typing.
#include "UserFixture.h"

namespace {

class MessageQueueTest : public UserFixture {};

TEST_F(MessageQueueTest, PostedThenInputThenPaintThenTimer) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    // Grants the loop 50 of time rather than moving the clock at once. The clock moves when the
    // loop has to wait, and so it ends at 10, when the timer is due.
    Screen->Advance(50);
    // The sources are set up in the reverse of the order expected, timer first and posted messages
    // last, so a queue that simply kept arrival order would fail.
    SetTimer(w, 1, 10, nullptr);
    InvalidateRect(w, nullptr, FALSE);
    Screen->TypeKey('A');
    PostMessage(w, WM_USER, 0, 0);
    PostMessage(w, WM_USER + 1, 0, 0);

    std::vector<UINT> order;
    MSG msg;
    // Stops at six because a further call would wait for the timer's next tick and move the clock
    // past 10.
    while (order.size() < 6 && GetMessage(&msg, nullptr, 0, 0)) {
        order.push_back(msg.message);
        // The paint has to be dispatched so the window can deal with it. WM_PAINT keeps coming
        // back while an area is invalid, and the timer behind it would not get its turn.
        DispatchMessage(&msg);
    }
    std::vector<UINT> expected{WM_USER, WM_USER + 1, WM_KEYDOWN, WM_KEYUP, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(Screen->Now(), 10) << "the loop waited for the timer, no longer";
}

TEST_F(MessageQueueTest, QuitComesAfterWhatWasPostedBeforeIt) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(5);
    PostMessage(w, WM_USER + 1, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // Posting the quit is not enough to set this; it turns true once the loop has taken WM_QUIT
    // out of the queue, as the checks below show.
    EXPECT_FALSE(win::QuitReceived());
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_TRUE(win::QuitReceived());
    EXPECT_EQ(win::QuitCode(), 5);
    // What was posted after it is still there for the next loop.
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1);
    // A filter does not hide it.
    PostQuitMessage(6);
    // WM_QUIT lies outside this range and belongs to no window, yet it ends the filtered loop too.
    // A loop that filters could otherwise run on after the program was told to quit.
    EXPECT_FALSE(GetMessage(&msg, w, WM_USER, WM_USER + 1));
    EXPECT_EQ(msg.wParam, 6u);
}

TEST_F(MessageQueueTest, PeekingLetsNoTimePassAndCanLeaveTheMessage) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    Screen->Advance(1000);
    SetTimer(w, 1, 100, nullptr);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // The timer needs 100 and 1000 are available, but a peek does not wait, so the clock stays at
    // 0 and the timer does not fire.
    EXPECT_EQ(Screen->Now(), 0);

    PostMessage(w, WM_USER, 7, 0);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueueTest, FiltersPickByWindowAndRange) {
    HWND a = TopLevel(10, 10, 200, 150);
    HWND b = TopLevel(300, 10, 200, 150);
    HWND bChild = Child(b, 0, 0, 10, 10);
    Pump();
    // The wParam values 1, 2 and 3 tag the messages in posting order, so each check can tell which
    // one was taken. A minimum and maximum of 0 means no range filter.
    PostMessage(a, WM_USER, 1, 0);
    PostMessage(bChild, WM_USER + 5, 2, 0);
    PostMessage(b, WM_USER, 3, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u) << "a child's message counts for its parent";
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    // Message 3 is still queued, but for b, so a filter on a must find nothing and must not use it
    // up.
    EXPECT_FALSE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(MessageQueueTest, APaintFilteredForOneWindowSkipsTheOthers) {
    HWND a = TopLevel(10, 10, 200, 150);
    HWND b = TopLevel(300, 10, 200, 150);
    HWND bChild = Child(b, 0, 0, 20, 20);
    Pump();
    SetActiveWindow(a); // a is on top, so it would be painted first
    InvalidateRect(a, nullptr, FALSE);
    InvalidateRect(bChild, nullptr, FALSE);
    MSG msg;
    // PM_NOREMOVE and no dispatch, so both windows are still invalid when the second peek asks
    // without a filter and gets a.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, bChild);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, a);
}

TEST_F(MessageQueueTest, TranslateMessageTypesCharacters) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    struct Case {
        const char* Name;
        unsigned Vk;
        unsigned Modifiers;
        // UTF-8 text that comes with the key. When it is empty, the character follows from the key
        // code and Shift, as in 'B' giving 'b' or 'B'. When present it is decoded to code points:
        // C3 A4 becomes 0xE4, and "e" with CC 81 becomes two messages, 'e' and 0x301.
        std::string Text;
        std::vector<Logged> Expected; // message and character only
    } cases[] = {
        {"letter with text", 'A', 0, "a", {{nullptr, WM_CHAR, 'a', 0}}},
        {"letter without text", 'B', 0, "", {{nullptr, WM_CHAR, 'b', 0}}},
        {"shifted letter", 'B', display::ModShift, "", {{nullptr, WM_CHAR, 'B', 0}}},
        {"umlaut", 0, 0, "\xC3\xA4", {{nullptr, WM_CHAR, 0xE4, 0}}},
        {"two characters",
         0,
         0,
         "e\xCC\x81",
         {{nullptr, WM_CHAR, 'e', 0}, {nullptr, WM_CHAR, 0x301, 0}}},
        {"escape", VK_ESCAPE, 0, "", {{nullptr, WM_CHAR, 0x1B, 0}}},
        {"return", VK_RETURN, 0, "", {{nullptr, WM_CHAR, '\r', 0}}},
        {"with alt", 'X', display::ModAlt, "x", {{nullptr, WM_SYSCHAR, 'x', 0}}},
        {"function key", VK_F1, 0, "", {}},
        {"arrow", VK_LEFT, 0, "", {}},
    };
    for (const Case& c : cases) {
        Screen->TypeKey(c.Vk, c.Modifiers, c.Text);
        // The typed keys are still waiting in the queue, so clearing here drops the previous case
        // without losing anything of this one.
        Log().clear();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        std::vector<Logged> chars;
        for (const Logged& l : Log())
            if (l.Message == WM_CHAR || l.Message == WM_SYSCHAR)
                chars.push_back(l);
        // Fatal, because the loop below indexes both lists with the same i.
        ASSERT_EQ(chars.size(), c.Expected.size()) << c.Name;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            EXPECT_EQ(chars[i].Message, c.Expected[i].Message) << c.Name;
            EXPECT_EQ(chars[i].WParam, c.Expected[i].WParam) << c.Name;
            EXPECT_EQ(chars[i].Hwnd, w) << c.Name;
        }
        // The character comes right after its key press.
        std::vector<UINT> seq =
            MessagesAmong({WM_KEYDOWN, WM_SYSKEYDOWN, WM_CHAR, WM_SYSCHAR, WM_KEYUP, WM_SYSKEYUP});
        // seq[0] is the key press. TranslateMessage posts the character, and posted messages go
        // ahead of input, so it overtakes the key release that is already waiting.
        if (!c.Expected.empty()) {
            ASSERT_GE(seq.size(), 2u) << c.Name;
            EXPECT_TRUE(seq[1] == WM_CHAR || seq[1] == WM_SYSCHAR) << c.Name;
        }
    }
}

TEST_F(MessageQueueTest, AKeyMessageMadeByTheProgramTypesNoOldText) {
    HWND w = TopLevel(10, 10, 200, 150);
    for (int i = 0; i < 300; ++i) // around the table of key texts and more
        Screen->TypeKey(0, 0, "\xC3\xBC");
    Pump();
    MSG msg;
    // A key press built by hand, with no typed text behind it. F1 gives no character of its own,
    // so a WM_CHAR here could only be an "ü" left over from the 300 keys before.
    msg.hwnd = w;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F1;
    msg.lParam = 1;
    EXPECT_FALSE(TranslateMessage(&msg));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
}

TEST_F(MessageQueueTest, MessagesForGoneWindowsGoNowhere) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    // Posted while the window still exists, so the message is already queued when the window goes.
    // This checks dropping it on the way out, while the calls further down check refusing it on
    // the way in.
    PostMessage(w, WM_USER, 0, 0);
    DestroyWindow(w);
    Log().clear();
    Pump();
    EXPECT_TRUE(LogOf(WM_USER).empty());
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    MSG msg;
    msg.hwnd = w;
    msg.message = WM_USER;
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_TRUE(LogOf(WM_USER).empty());
    // A message without a window is still delivered to the loop.
    EXPECT_TRUE(PostMessage(nullptr, WM_USER + 2, 0, 0));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2);
}

TEST_F(MessageQueueTest, SendMessageCallsTheWindowAtOnce) {
    HWND w = TopLevel(10, 10, 200, 150);
    // Answers WM_USER with twice its wParam, so 21 gives 42, and returns nullopt for everything
    // else. SendMessage hands that result straight back with no message loop running.
    Behaviours()[w] = [](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            return LRESULT(wp * 2);
        return std::nullopt;
    };
    EXPECT_EQ(SendMessage(w, WM_USER, 21, 0), 42);
    EXPECT_EQ(CallWindowProc(nullptr, w, WM_USER, 21, 0), 0) << "no procedure: the default";
}

TEST_F(MessageQueueTest, WaitMessageReturnsWhenSomethingIsThere) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    Screen->Advance(500);
    SetTimer(w, 1, 300, nullptr);
    // Waits until the timer is due at 300 and leaves the rest of the 500 unused. It does not take
    // the message, which is why the peek below still finds WM_TIMER.
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(Screen->Now(), 300);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
}

TEST_F(MessageQueueTest, WithNothingToDoTheHeadlessLoopStallsLoudly) {
    TopLevel(10, 10, 200, 150);
    Pump();
    MSG msg;
    // No message, timer or script could ever end this wait. The headless backend throws, so a test
    // that forgot its input fails instead of hanging.
    EXPECT_THROW(GetMessage(&msg, nullptr, 0, 0), display::HeadlessStall);
}

TEST_F(MessageQueueTest, PostingFromTheTestScriptEndsTheWait) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    // Runs when GetMessage finds nothing to deliver. It removes itself so that it acts once, and
    // returns true to make the loop look at the queue again, where it finds the new message.
    Screen->SetIdleHandler([w](display::HeadlessBackend& s) {
        s.SetIdleHandler(nullptr);
        PostMessage(w, WM_USER, 9, 0);
        return true;
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(msg.wParam, 9u);
}

} // namespace
