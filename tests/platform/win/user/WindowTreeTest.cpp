// The window tree: creation and its failures, destruction order, stale handles, z-order,
// placement, surfaces on the display, coordinates, texts and the heap figures.
#include "UserFixture.h"

#include "platform/win/kernel/Heaps.h"
#include "platform/win/user/UserApplication.h"

#include <cstring>
#include <stdexcept>

namespace {

class WindowTreeTest : public UserFixture {};

// One class records what WM_CREATE receives and another refuses it. Between them they cover the
// successful path and three failures: an unknown class, a child without a parent, and a procedure
// that returns -1. The last two checks make sure that the refused window leaves neither a heap
// charge nor a surface.
TEST_F(WindowTreeTest, CreationPassesTheCreateStructAndFailsCleanly) {
    CREATESTRUCT seen;
    std::string seenName, seenClass;
    int param = 42;
    HWND created;
    WNDCLASS wc;
    wc.lpszClassName = "Recorder";
    // The window procedure must convert to a plain function pointer, so its lambda may not
    // capture. These statics lead it to the locals of the test.
    static CREATESTRUCT* out;
    static std::string *outName, *outClass;
    out = &seen;
    outName = &seenName;
    outClass = &seenClass;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        // The structure and both strings are copied while the message is being handled, so the
        // checks below do not depend on how long the pointers inside it stay valid.
        if (m == WM_CREATE) {
            *out = *reinterpret_cast<CREATESTRUCT*>(lp);
            *outName = out->lpszName;
            *outClass = out->lpszClass;
        }
        return DefWindowProc(h, m, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(&wc));
    EXPECT_FALSE(RegisterClass(&wc)) << "a class is registered once";
    created = CreateWindowEx(WS_EX_TOPMOST, "recorder", "Titel", WS_POPUP | WS_BORDER, 10, 20, 30,
                             40, nullptr, nullptr, nullptr, &param);
    ASSERT_NE(created, nullptr) << "class names ignore case";
    EXPECT_EQ(seen.lpCreateParams, &param);
    EXPECT_EQ(seen.x, 10);
    EXPECT_EQ(seen.y, 20);
    EXPECT_EQ(seen.cx, 30);
    EXPECT_EQ(seen.cy, 40);
    EXPECT_EQ(seen.style, WS_POPUP | WS_BORDER);
    EXPECT_EQ(seen.dwExStyle, DWORD(WS_EX_TOPMOST));
    EXPECT_EQ(seenName, "Titel");
    // The window is told the class name as the caller spelled it, not as it was registered with a
    // capital R.
    EXPECT_EQ(seenClass, "recorder");

    std::size_t user = win::HeapUsed(win::Heap::User);
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr),
              nullptr);
    EXPECT_EQ(
        CreateWindowEx(0, LogClass, "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr)
        << "a child needs a parent";
    WNDCLASS refuser;
    refuser.lpszClassName = "Refuser";
    refuser.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        return m == WM_CREATE ? -1 : DefWindowProc(h, m, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(&refuser));
    // The figure is read after the class was registered, so whatever registration costs is not
    // mistaken for a leak of the refused window.
    user = win::HeapUsed(win::Heap::User);
    std::size_t surfaces = Screen->StackingOrder().size();
    // WS_VISIBLE is requested on purpose: a window that is refused during WM_CREATE must not leave
    // a surface behind even when it was meant to appear at once.
    EXPECT_EQ(CreateWindowEx(0, "Refuser", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                             nullptr, nullptr, nullptr),
              nullptr)
        << "WM_CREATE said no";
    EXPECT_EQ(win::HeapUsed(win::Heap::User), user) << "failures charge nothing";
    EXPECT_EQ(Screen->StackingOrder().size(), surfaces);
}

// Windows are created until one is refused. The limit of 2000 merely ends the loop if the heap
// does not run out, and the assertion after it then fails.
TEST_F(WindowTreeTest, AFullUserHeapRefusesNewWindows) {
    std::vector<HWND> made;
    for (int i = 0; i < 2000; ++i) {
        HWND w = CreateWindowEx(0, LogClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
        if (!w)
            break;
        made.push_back(w);
    }
    ASSERT_LT(made.size(), 2000u) << "the heap must run out";
    EXPECT_LT(win::HeapFreePercent(win::Heap::User), 1u);
    // The refused creation must not add a surface, so the stacking order is counted on both sides
    // of it.
    std::size_t before = Screen->StackingOrder().size();
    EXPECT_EQ(
        CreateWindowEx(0, LogClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(Screen->StackingOrder().size(), before);
    for (HWND w : made)
        DestroyWindow(w);
    // With the windows destroyed there has to be room again, which shows that their charges were
    // returned.
    EXPECT_NE(
        CreateWindowEx(0, LogClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
        nullptr);
}

// Windows owned by the one destroyed go first, then its children from the top of the z-order down,
// each after its own children. Here b was created after a and lies above it, giving owned, b, a1,
// a, top. WM_NCDESTROY follows WM_DESTROY for one window before the next window begins.
TEST_F(WindowTreeTest, DestructionGoesChildrenFirstAndEachGetsBothMessages) {
    HWND top = TopLevel(10, 10, 200, 150);
    HWND a = Child(top, 0, 0, 50, 50);
    HWND a1 = Child(a, 0, 0, 10, 10);
    HWND b = Child(top, 60, 0, 50, 50);
    // Because the style is WS_POPUP, not WS_CHILD, the window passed as parent becomes the owner.
    HWND owned =
        CreateWindowEx(0, LogClass, "", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    // Timer, focus and capture are placed on descendants, so the checks at the end show that
    // destroying the top window releases them for the whole tree.
    SetTimer(a1, 1, 100, nullptr);
    SetFocus(a1);
    SetCapture(b);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> seen;
    // The log is read without a Pump because both messages are sent during DestroyWindow and not
    // queued.
    for (const Logged& l : Log())
        if (l.Message == WM_DESTROY || l.Message == WM_NCDESTROY)
            seen.emplace_back(l.Hwnd, l.Message);
    std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {b, WM_DESTROY}, {b, WM_NCDESTROY},
        {a1, WM_DESTROY},    {a1, WM_NCDESTROY},    {a, WM_DESTROY}, {a, WM_NCDESTROY},
        {top, WM_DESTROY},   {top, WM_NCDESTROY},
    };
    EXPECT_EQ(seen, expected);
    for (HWND w : {top, a, a1, b, owned})
        EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(win::NextTimerDeadline(), std::nullopt);
    // Two surfaces existed, one for the top window and one for the owned window, and both must be
    // gone.
    EXPECT_TRUE(Screen->StackingOrder().empty());
}

// Calls on a destroyed window's handle must fail with the neutral result of their type: FALSE,
// null or 0. A new window is created first so that a call which looked only at the slot would hit
// it and be noticed at the end.
TEST_F(WindowTreeTest, AStaleHandleIsRejectedEverywhere) {
    HWND w = TopLevel(10, 10, 200, 150);
    HWND parent = TopLevel(300, 10, 200, 150);
    DestroyWindow(w);
    HWND fresh = TopLevel(10, 10, 200, 150); // may reuse the slot, never the handle
    ASSERT_NE(fresh, w);
    RECT r;
    POINT p{1, 1};
    char buf[8];
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_FALSE(ShowWindow(w, SW_SHOW));
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_FALSE(EnableWindow(w, FALSE));
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_FALSE(MoveWindow(w, 0, 0, 1, 1, TRUE));
    EXPECT_FALSE(SetWindowPos(w, HWND_TOP, 0, 0, 1, 1, 0));
    EXPECT_FALSE(GetWindowRect(w, &r));
    EXPECT_FALSE(GetClientRect(w, &r));
    EXPECT_FALSE(ClientToScreen(w, &p));
    EXPECT_FALSE(ScreenToClient(w, &p));
    EXPECT_EQ(MapWindowPoints(w, nullptr, &p, 1), 0);
    EXPECT_EQ(GetParent(w), nullptr);
    // The new parent is a live window, so the null result can only come from the stale child
    // handle.
    EXPECT_EQ(SetParent(w, parent), nullptr);
    EXPECT_EQ(GetWindow(w, GW_HWNDNEXT), nullptr);
    EXPECT_FALSE(SetWindowText(w, "x"));
    EXPECT_EQ(GetWindowText(w, buf, sizeof buf), 0);
    // The buffer was not initialised, so this shows that the failed call still stores an empty,
    // terminated string.
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(GetWindowTextLength(w), 0);
    EXPECT_EQ(GetWindowLongPtr(w, GWL_STYLE), 0);
    EXPECT_EQ(SetWindowLongPtr(w, GWLP_USERDATA, 5), 0);
    EXPECT_EQ(GetDC(w), nullptr);
    EXPECT_EQ(GetWindowDC(w), nullptr);
    EXPECT_FALSE(InvalidateRect(w, nullptr, TRUE));
    EXPECT_FALSE(ValidateRect(w, nullptr));
    EXPECT_FALSE(UpdateWindow(w));
    EXPECT_FALSE(RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE));
    PAINTSTRUCT ps;
    EXPECT_EQ(BeginPaint(w, &ps), nullptr);
    EXPECT_EQ(SetCapture(w), nullptr);
    EXPECT_EQ(SetFocus(w), nullptr);
    EXPECT_EQ(SetActiveWindow(w), nullptr);
    EXPECT_EQ(SetTimer(w, 1, 10, nullptr), 0u);
    EXPECT_EQ(ChildWindowFromPointEx(w, p, CWP_ALL), nullptr);
    // For a live window the default handling of WM_CLOSE destroys it. Here it must do nothing, and
    // the new window has to survive.
    EXPECT_EQ(DefWindowProc(w, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(fresh)) << "nothing reached the slot's new window";
    EXPECT_TRUE(IsWindowEnabled(fresh));
}

// The three children cover the same 50 by 50 area, so the z-order alone decides which one a point
// hits. The test first rearranges them, then hides and disables the upper ones so that the search
// has to go deeper.
TEST_F(WindowTreeTest, ZOrderOfChildren) {
    HWND top = TopLevel(10, 10, 300, 200);
    HWND a = Child(top, 0, 0, 50, 50);
    HWND b = Child(top, 0, 0, 50, 50);
    HWND c = Child(top, 0, 0, 50, 50);
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the list runs from top
    // to bottom.
    auto order = [&] {
        std::vector<HWND> out;
        for (HWND w = GetWindow(top, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            out.push_back(w);
        return out;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{c, b, a})) << "later ones are above";
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), c);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), c);
    // SWP_NOMOVE and SWP_NOSIZE make the call ignore the four zeros. Without them the child would
    // shrink to nothing and the point checks below would fail.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, c, b})) << "just below the one named";
    POINT p{10, 10};
    EXPECT_EQ(ChildWindowFromPointEx(top, p, CWP_ALL), a);
    ShowWindow(a, SW_HIDE);
    // Hidden windows still count under CWP_ALL. They are passed over only when CWP_SKIPINVISIBLE
    // is given.
    EXPECT_EQ(ChildWindowFromPointEx(top, p, CWP_ALL), a);
    EXPECT_EQ(ChildWindowFromPointEx(top, p, CWP_SKIPINVISIBLE), c);
    EnableWindow(c, FALSE);
    EXPECT_EQ(ChildWindowFromPointEx(top, p, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED), b);
    // A point inside the client area that hits no child yields the parent itself, while a point
    // outside the client area yields null.
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{200, 100}, CWP_ALL), top);
    EXPECT_EQ(ChildWindowFromPointEx(top, POINT{-1, 5}, CWP_ALL), nullptr);
}

// The rectangles overlap in pairs so that each point tests one rule. (150, 150) lies in both back
// and front, and activation decides. (520, 60) lies in both topmost and overlapping, and the layer
// decides although overlapping came later. (460, 60) is covered by overlapping alone.
TEST_F(WindowTreeTest, WindowFromPointFindsTheDeepestShownWindow) {
    HWND back = TopLevel(0, 0, 300, 300);
    HWND front = TopLevel(100, 100, 300, 300);
    HWND child = Child(front, 10, 10, 50, 50);
    HWND topmost = TopLevel(500, 0, 100, 100, WS_POPUP, WS_EX_TOPMOST);
    SetActiveWindow(back); // raised, but a topmost window stays above it
    HWND overlapping = TopLevel(450, 50, 100, 100);
    struct Case {
        POINT At;
        HWND Expected;
    } cases[] = {
        {{50, 50}, back},    {{150, 150}, back}, // activated, so raised above front
        {{350, 350}, front}, {{520, 60}, topmost}, {{460, 60}, overlapping}, {{630, 470}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.At), c.Expected) << c.At.x << "," << c.At.y;
    // The front window's client area starts at (104, 124), so the point below is (119, 139), five
    // pixels into the child. It also lies within back, which is why front has to be raised first.
    SetActiveWindow(front);
    EXPECT_EQ(WindowFromPoint(POINT{104 + 10 + 5, 124 + 10 + 5}), child);
}

// A dialog is stacked in its owner's layer: over a normal window raised after it when its owner
// is topmost, under a topmost window when its owner is not.
TEST_F(WindowTreeTest, ADialogIsStackedInItsOwnersLayer) {
    auto dialogOf = [](HWND owner, int x, int y) {
        HWND d = CreateWindowEx(0, LogClass, "Dialog", WS_POPUP | WS_CAPTION, x, y, 100, 100, owner,
                                nullptr, nullptr, nullptr);
        // The dialog is shown without being activated, so the outcome rests on its layer and not
        // on a change of activation.
        ShowWindow(d, SW_SHOWNA);
        return d;
    };
    HWND topmostOwner = TopLevel(0, 0, 50, 50, WS_POPUP, WS_EX_TOPMOST);
    HWND ofTopmost = dialogOf(topmostOwner, 100, 0);
    HWND normalOwner = TopLevel(0, 300, 50, 50);
    HWND topmost = TopLevel(300, 0, 100, 100, WS_POPUP, WS_EX_TOPMOST);
    HWND ofNormal = dialogOf(normalOwner, 320, 20);
    // This window covers 120 to 220 across and 20 to 120 down. The point (150, 50) lies both in it
    // and in the topmost owner's dialog, and the dialog must win although this window is newer.
    TopLevel(120, 20, 100, 100); // normal, raised last
    EXPECT_EQ(WindowFromPoint(POINT{150, 50}), ofTopmost) << "over the normal window";
    EXPECT_EQ(WindowFromPoint(POINT{350, 50}), topmost) << "over the dialog of a normal window";
    // The check before would also pass if this dialog had not been created, so its existence is
    // confirmed separately.
    EXPECT_NE(ofNormal, nullptr);
}

// The surface kind follows from styles and ownership together. An owned pop-up becomes a dialog
// while an owned overlapped window stays normal, and the pop-up menu style outranks the topmost
// style given with it.
TEST_F(WindowTreeTest, TopLevelWindowsBecomeSurfacesOfTheirKind) {
    HWND owner = TopLevel(0, 0, 100, 100);
    struct Case {
        const char* Name;
        DWORD Style;
        DWORD ExStyle;
        bool Owned;
        display::SurfaceKind Kind;
    } cases[] = {
        {"normal", WS_POPUP | WS_CAPTION, 0, false, display::SurfaceKind::Normal},
        {"topmost", WS_POPUP, WS_EX_TOPMOST, false, display::SurfaceKind::Topmost},
        {"hint", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, false, display::SurfaceKind::Hint},
        {"dialog", WS_POPUP | WS_CAPTION, 0, true, display::SurfaceKind::Dialog},
        {"owned overlapped window", WS_OVERLAPPED | WS_CAPTION, 0, true,
         display::SurfaceKind::Normal},
        {"pop-up menu", WS_POPUP, WS_EX_POPUPMENU | WS_EX_TOPMOST, false,
         display::SurfaceKind::PopupMenu},
    };
    for (const Case& c : cases) {
        HWND w = CreateWindowEx(c.ExStyle, LogClass, c.Name, c.Style, 20, 30, 120, 80,
                                c.Owned ? owner : nullptr, nullptr, nullptr, nullptr);
        const auto* s = Screen->Find(SurfaceOf(w));
        ASSERT_NE(s, nullptr) << c.Name;
        EXPECT_EQ(s->Params.Kind, c.Kind) << c.Name;
        // Bounds hold edges, not a size: 20 + 120 = 140 and 30 + 80 = 110.
        EXPECT_EQ(s->Params.Bounds, (raster::Rect{20, 30, 140, 110})) << c.Name;
        EXPECT_EQ(s->Params.Title, c.Name);
        // The display is told of an owner only for a dialog. The owned overlapped window reports
        // none there, although GetParent still returns its owner.
        EXPECT_EQ(s->Params.Owner, c.Kind == display::SurfaceKind::Dialog ? SurfaceOf(owner) : 0u)
            << c.Name;
        EXPECT_FALSE(s->Visible) << c.Name << ": hidden until shown";
        EXPECT_EQ(GetParent(w), c.Owned ? owner : nullptr) << c.Name;
        DestroyWindow(w);
        EXPECT_EQ(Screen->Find(SurfaceOf(w)), nullptr);
    }
    HWND child = Child(owner, 0, 0, 10, 10);
    EXPECT_EQ(SurfaceOf(child), 0u) << "children draw into their top-level window's surface";
}

// The application title is taken up when a window is created. The window made earlier keeps its
// own text as its icon title, while the later one gets the application's name there and keeps its
// own caption.
TEST_F(WindowTreeTest, TheApplicationTitleNamesTheTaskEntry) {
    HWND before = TopLevel(0, 0, 50, 50, WS_POPUP, 0, "Erstes");
    win::SetApplicationTitle("Vantrel");
    HWND after = TopLevel(0, 0, 50, 50, WS_POPUP, 0, "Zweites");
    EXPECT_EQ(Screen->Find(SurfaceOf(before))->Params.IconTitle, "Erstes");
    EXPECT_EQ(Screen->Find(SurfaceOf(after))->Params.IconTitle, "Vantrel");
    EXPECT_EQ(Screen->Find(SurfaceOf(after))->Params.Title, "Zweites");
}

// Each window is placed 24 pixels further right and down than the one before. The twelfth sits at
// 288 and ends at 288 + 150 = 438, still within 440. The next would end at 462, so the cascade
// returns to 24.
TEST_F(WindowTreeTest, TheSystemPlacesWindowsInACascade) {
    Screen->SetWorkArea({0, 0, 640, 440});
    std::vector<POINT> placed;
    for (int i = 0; i < 20; ++i) {
        // CW_USEDEFAULT in x alone hands over the whole position, and the 0 passed for y is not
        // used.
        HWND w = CreateWindowEx(0, LogClass, "", WS_POPUP, CW_USEDEFAULT, 0, 200, 150, nullptr,
                                nullptr, nullptr, nullptr);
        RECT r;
        GetWindowRect(w, &r);
        placed.push_back(POINT{r.left, r.top});
        EXPECT_LE(r.bottom, 440) << "inside the work area";
        EXPECT_LE(r.right, 640);
    }
    EXPECT_EQ(placed[0].x, 24);
    EXPECT_EQ(placed[0].y, 24);
    EXPECT_EQ(placed[1].x, 48);
    EXPECT_EQ(placed[1].y, 48);
    // 24 * 12 + 150 > 440: the thirteenth starts over.
    EXPECT_EQ(placed[11].y, 24 * 12);
    EXPECT_EQ(placed[12].x, 24);
    EXPECT_EQ(placed[12].y, 24);
}

// The top-level frame and caption put the parent's client origin at (104, 74), and the child's
// one-pixel border puts its own client area one further in. The expected numbers below are built
// from these offsets.
TEST_F(WindowTreeTest, PlacementMessagesAndCoordinates) {
    HWND top = TopLevel(100, 50, 300, 200);
    HWND child = Child(top, 10, 20, 80, 60, WS_CHILD | WS_VISIBLE | WS_BORDER);
    WINDOWPOS seen;
    Behaviours()[child] = [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_WINDOWPOSCHANGED)
            seen = *reinterpret_cast<const WINDOWPOS*>(lp);
        return std::nullopt;
    };
    Log().clear();
    MoveWindow(child, 30, 40, 100, 70, TRUE);
    EXPECT_EQ(LogOf(WM_WINDOWPOSCHANGED, child).size(), 1u);
    EXPECT_EQ(seen.hwnd, child);
    // WINDOWPOS carries the outer position relative to the parent's client area, as it was passed
    // in, whereas WM_MOVE reports the client origin, one pixel further in.
    EXPECT_EQ(seen.x, 30);
    EXPECT_EQ(seen.y, 40);
    EXPECT_EQ(seen.cx, 100);
    EXPECT_EQ(seen.cy, 70);
    auto moves = LogOf(WM_MOVE, child);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].LParam), 31) << "client origin in the parent's client area";
    EXPECT_EQ(GET_Y_LPARAM(moves[0].LParam), 41);
    auto sizes = LogOf(WM_SIZE, child);
    ASSERT_EQ(sizes.size(), 1u);
    // WM_SIZE gives the client size, which is the outer size less a border on both sides: 100 - 2
    // = 98 and 70 - 2 = 68.
    EXPECT_EQ(LOWORD(sizes[0].LParam), 98);
    EXPECT_EQ(HIWORD(sizes[0].LParam), 68);
    Log().clear();
    MoveWindow(child, 30, 40, 100, 70, TRUE);
    EXPECT_TRUE(LogOf(WM_MOVE).empty()) << "nothing changed, nothing said";

    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 100 + 4 + 30);
    EXPECT_EQ(r.top, 50 + 24 + 40);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 135);
    EXPECT_EQ(p.y, 115);
    // The point still holds the screen position from the call before, so this takes (135, 115)
    // back to 135 - 104 = 31 and 115 - 74 = 41.
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 31);
    EXPECT_EQ(p.y, 41);
    POINT pts[2] = {{0, 0}, {5, 6}};
    // The points are shifted in place and the shift itself is returned, x in the low word and y in
    // the high word. With a shift of (31, 41) the point (5, 6) becomes (36, 47).
    int packed = MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[1].x, 36);
    EXPECT_EQ(pts[1].y, 47);
    EXPECT_EQ(GET_X_LPARAM(packed), 31);
    EXPECT_EQ(GET_Y_LPARAM(packed), 41);

    // A top-level window's move reaches the display, and its new size is painted whole.
    Pump();
    // The paints owed from creation and from the child's move were delivered by the Pump before,
    // so the counts below belong to the resize alone.
    Log().clear();
    SetWindowPos(top, nullptr, 200, 100, 320, 220, SWP_NOZORDER);
    // The new bounds are on the display before any message is pumped. Only the painting waits for
    // the Pump.
    EXPECT_EQ(Screen->Find(SurfaceOf(top))->Params.Bounds, (raster::Rect{200, 100, 520, 320}));
    Pump();
    EXPECT_EQ(LogOf(WM_NCPAINT, top).size(), 1u);
    EXPECT_EQ(LogOf(WM_PAINT, top).size(), 1u);
    EXPECT_EQ(LogOf(WM_PAINT, child).size(), 1u);
}

// ShowWindow returns whether the window was visible before: FALSE for the first show and TRUE for
// the hide. A child's WS_VISIBLE bit states only its own wish, and IsWindowVisible also requires
// the windows above it to be shown.
TEST_F(WindowTreeTest, ShowingHidingAndItsMessages) {
    HWND top = TopLevel(10, 10, 200, 150, WS_POPUP, 0, "", false);
    HWND child = Child(top, 0, 0, 20, 20);
    EXPECT_FALSE(IsWindowVisible(child)) << "its top-level window is hidden";
    EXPECT_TRUE(GetWindowLongPtr(child, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(ShowWindow(top, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(Screen->IsVisible(SurfaceOf(top)));
    EXPECT_EQ(GetActiveWindow(), nullptr) << "SW_SHOWNA does not activate";
    auto shown = LogOf(WM_SHOWWINDOW, top);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].WParam, WPARAM(TRUE));
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(Screen->IsVisible(SurfaceOf(top)));
    ShowWindow(top, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), top);

    HWND visibleAtOnce = CreateWindowEx(0, LogClass, "", WS_POPUP | WS_VISIBLE, 300, 10, 50, 50,
                                        nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(Screen->IsVisible(SurfaceOf(visibleAtOnce)));
    EXPECT_EQ(LogOf(WM_SHOWWINDOW, visibleAtOnce).size(), 1u) << "shown after WM_CREATE";
}

TEST_F(WindowTreeTest, TextsStylesAndLongs) {
    HWND top = TopLevel(10, 10, 200, 150);
    // For a child window the menu argument carries the control id, so 77 comes back under GWLP_ID.
    HWND child = CreateWindowEx(0, LogClass, "", WS_CHILD, 0, 0, 10, 10, top,
                                reinterpret_cast<HMENU>(std::uintptr_t(77)), nullptr, nullptr);
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_ID), 77);
    // The previous value is returned, which is 0 for a window whose user data was not set before.
    EXPECT_EQ(SetWindowLongPtr(child, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(child, GWLP_USERDATA), 1234);
    EXPECT_EQ(GetWindowLongPtr(top, GWL_STYLE),
              LONG_PTR(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    EXPECT_EQ(GetWindowLongPtr(top, 12345), 0) << "an unknown index";

    // The text is UTF-8 and lengths count bytes: two of its five characters take two bytes each,
    // which makes 7. The literal is split because the final e would otherwise be read as another
    // hex digit of the escape.
    ASSERT_TRUE(SetWindowText(top, "Gr\xC3\xB6\xC3\x9F"
                                   "e"));
    EXPECT_EQ(GetWindowTextLength(top), 7);
    EXPECT_EQ(Screen->Find(SurfaceOf(top))->Params.Title, "Gr\xC3\xB6\xC3\x9F"
                                                          "e");
    char buf[16];
    EXPECT_EQ(GetWindowText(top, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Gr\xC3\xB6\xC3\x9F"
                      "e");
    // Too small a buffer: cut before a character, never inside one.
    EXPECT_EQ(GetWindowText(top, buf, 4), 2);
    // Four bytes leave room for three and the terminator. The third would be the first half of a
    // two-byte character, so the text ends after two.
    EXPECT_STREQ(buf, "Gr");
    // One byte more lets that character fit whole: 2 + 2 = 4 bytes and the terminator.
    EXPECT_EQ(GetWindowText(top, buf, 5), 4);
    EXPECT_STREQ(buf, "Gr\xC3\xB6");

    Pump();
    // Earlier painting is out of the way by now, so the single WM_NCPAINT must come from the
    // change of title.
    Log().clear();
    SetWindowText(top, "Neu");
    Pump();
    EXPECT_EQ(LogOf(WM_NCPAINT, top).size(), 1u) << "the caption shows the new title";
}

TEST_F(WindowTreeTest, ParentsAndOwners) {
    HWND a = TopLevel(10, 10, 200, 150);
    HWND b = TopLevel(300, 10, 200, 150);
    HWND child = Child(a, 0, 0, 20, 20);
    HWND grand = Child(child, 0, 0, 5, 5);
    // The owner is given as a child window on purpose. Ownership must move up to that child's
    // top-level window, which is a.
    HWND owned =
        CreateWindowEx(0, LogClass, "", WS_POPUP, 0, 0, 10, 10, child, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetParent(child), a);
    EXPECT_EQ(GetParent(owned), a) << "a top-level window is owned by a top-level window";
    EXPECT_EQ(GetWindow(owned, GW_OWNER), a);
    EXPECT_EQ(SetParent(child, b), a);
    EXPECT_EQ(GetParent(child), b);
    // The window named as the new parent is itself a descendant of child, so accepting it would
    // close the tree into a loop.
    EXPECT_EQ(SetParent(child, grand), nullptr) << "no window inside itself";
    EXPECT_EQ(SetParent(a, b), nullptr) << "top-level windows keep their surface";
}

// Each round makes a tree with a timer, the focus and a paint, then destroys only its top window.
// The descendants and everything attached to them have to go along, or 200 rounds would add up to
// a visible difference in one of the heaps.
TEST_F(WindowTreeTest, HeapFiguresAreBackAfterCreatingAndDestroyingMany) {
    std::size_t user = win::HeapUsed(win::Heap::User);
    std::size_t gdi = win::HeapUsed(win::Heap::Gdi);
    for (int i = 0; i < 200; ++i) {
        HWND top = TopLevel(10, 10, 200, 150);
        HWND c = Child(top, 0, 0, 50, 50);
        Child(c, 0, 0, 10, 10);
        SetTimer(c, 1, 100, nullptr);
        SetFocus(c);
        Pump();
        // Odd rounds destroy the window directly. Even rounds go through WM_CLOSE and its default
        // handling, so both ways out are held to the same figures.
        if (i % 2)
            DestroyWindow(top);
        else
            SendMessage(top, WM_CLOSE, 0, 0);
    }
    Pump();
    EXPECT_EQ(win::HeapUsed(win::Heap::User), user);
    EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), gdi);
}

// Nothing is destroyed by hand. The shutdown itself has to take down the top window, its child and
// the pop-up it owns, which accounts for three WM_NCDESTROY messages.
TEST_F(WindowTreeTest, ShutDownFreesWhatIsLeftAndAFreshStartWorks) {
    HWND top = TopLevel(10, 10, 200, 150);
    Child(top, 0, 0, 20, 20);
    CreateWindowEx(0, LogClass, "", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    SetTimer(top, 1, 100, nullptr);
    Log().clear();
    win::Shutdown();
    EXPECT_EQ(LogOf(WM_NCDESTROY).size(), 3u);
    Start();
    // The handle from before the restart must not be recognised by the new session, and the old
    // timer must not leave a deadline in it.
    EXPECT_FALSE(IsWindow(top));
    HWND again = TopLevel(10, 10, 200, 150);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(win::NextTimerDeadline(), std::nullopt);
}

// An exception from one window's WM_DESTROY handler must not leave Shutdown. A second window is
// open as well, so the shutdown has more to clear than the one that fails, and afterwards the
// system must count as stopped and be able to start again.
TEST_F(WindowTreeTest, AWindowThatThrowsWhileGoingDoesNotStopTheShutDown) {
    HWND thrower = TopLevel(10, 10, 100, 100);
    HWND other = TopLevel(200, 10, 100, 100);
    Behaviours()[thrower] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY)
            throw std::runtime_error("handler failed");
        return std::nullopt;
    };
    (void)other;
    EXPECT_NO_THROW(win::Shutdown());
    EXPECT_FALSE(win::IsRunning());
    Start();
    EXPECT_NE(TopLevel(10, 10, 100, 100), nullptr);
}

} // namespace
