// Painting: which windows are painted in which order, erasing, clipping by children and
// siblings, update regions, and what reaches the screen when.
#include "UserFixture.h"

#include "platform/win/kernel/Heaps.h"

#include <algorithm>

namespace {

// Each window paints its whole client area in its own colour.
UserFixture::Behaviour FillWith(COLORREF colour) {
    // The colour is captured by value because the returned handler outlives this call.
    return [colour](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Claiming that the background is erased keeps the class brush out of the picture, so each
        // pixel found later comes from a WM_PAINT fill.
        if (m == WM_ERASEBKGND)
            return 1;
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH b = CreateSolidBrush(colour);
        RECT r{-1000, -1000, 1000, 1000}; // more than the window: the clip must hold it
        FillRect(dc, &r, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        return 0;
    };
}

// Gives v.size() when the window is not in the list. Callers compare with size() to tell whether
// it was painted at all.
std::size_t IndexOf(const std::vector<HWND>& v, HWND h) {
    return std::size_t(std::find(v.begin(), v.end(), h) - v.begin());
}

// The tests invalidate windows, let Pump() deliver WM_PAINT, and then look at the order of
// messages in the log or at pixels on the screen. Several share the tree from MakeTree(), whose
// handles are null until it is called.
class PaintTest : public UserFixture {
public:
    // A top-level window T (client at 104, 124) with children A and B (B later, overlapping A)
    // and A1 inside A.
    void MakeTree() {
        T = TopLevel(100, 100, 300, 240);
        A = Child(T, 10, 10, 120, 100);
        A1 = Child(A, 5, 5, 30, 30);
        // In T's client area A covers (10, 10) to (130, 110) and B covers (80, 60) to (200, 160),
        // so they share (80, 60) to (130, 110). B is created later and lies on top there.
        B = Child(T, 80, 60, 120, 100);
        // The first paints are done and forgotten here, so a test sees only the painting it asks
        // for.
        Pump();
        Log().clear();
    }
    raster::Pixel ClientPixel(HWND parentClientOf, int x, int y) {
        // The position counts from the given window's client area. For T, whose client area starts
        // at (104, 124), the point (20, 20) is read at (124, 144) on the screen.
        POINT p{x, y};
        ClientToScreen(parentClientOf, &p);
        return ScreenPixel(p.x, p.y);
    }
    HWND T = nullptr, A = nullptr, A1 = nullptr, B = nullptr;
};

TEST_F(PaintTest, ParentsArePaintedBeforeTheirChildrenWhateverTheOrderOfInvalidation) {
    MakeTree();
    struct Case {
        const char* Name;
        // Pointers to members let the table name windows of the tree by field; the handle is
        // looked up through this when the case runs.
        std::vector<HWND PaintTest::*> Invalidated;
    } cases[] = {
        {"children first", {&PaintTest::A1, &PaintTest::B, &PaintTest::A, &PaintTest::T}},
        {"parent first", {&PaintTest::T, &PaintTest::A, &PaintTest::A1, &PaintTest::B}},
        {"grandchild and top only", {&PaintTest::A1, &PaintTest::T}},
    };
    for (const Case& c : cases) {
        Log().clear();
        for (auto member : c.Invalidated)
            InvalidateRect(this->*member, nullptr, TRUE);
        Pump();
        std::vector<HWND> order = WindowsThatGot(WM_PAINT);
        EXPECT_EQ(order.size(), c.Invalidated.size()) << c.Name << ": each painted once";
        // Every painted ancestor of a window was painted before it.
        for (auto member : c.Invalidated) {
            HWND w = this->*member;
            // Climbs from the window to its top-level ancestor and stops there, because T has no
            // WS_CHILD style.
            for (HWND up = w; GetWindowLongPtr(up, GWL_STYLE) & WS_CHILD;) {
                up = GetParent(up);
                // An ancestor that was not invalidated is not in the list and sets no order. In
                // the third case A is skipped, and A1 is compared with T alone.
                if (IndexOf(order, up) < order.size()) {
                    EXPECT_LT(IndexOf(order, up), IndexOf(order, w)) << c.Name;
                }
            }
        }
    }
}

TEST_F(PaintTest, EraseFlagDecidesWhetherTheBackgroundIsErased) {
    struct Case {
        const char* Name;
        const char* Class;
        std::vector<BOOL> Erase; // one InvalidateRect per entry, on different parts
        bool ErasedExpected;
        BOOL FEraseExpected; // what BeginPaint reports
    } cases[] = {
        {"no erase", LogClass, {FALSE}, false, FALSE},
        {"erase with a brush", LogClass, {TRUE}, true, FALSE},
        {"one erase among several", LogClass, {FALSE, TRUE, FALSE}, true, FALSE},
        {"erase without a brush is left to WM_PAINT", BareClass, {TRUE}, true, TRUE},
    };
    for (const Case& c : cases) {
        HWND w = CreateWindowEx(0, c.Class, "", WS_POPUP, 10, 10, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
        ShowWindow(w, SW_SHOWNA);
        Pump();
        Log().clear();
        // The value -1 is neither TRUE nor FALSE, so the check on fErase also fails when no
        // WM_PAINT arrives.
        BOOL fErase = -1;
        // Only WM_PAINT is taken over. WM_ERASEBKGND goes on to its usual handling, where the
        // class brush decides whether the erasing succeeds.
        Behaviours()[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT)
                return std::nullopt;
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            fErase = ps.fErase;
            EndPaint(h, &ps);
            return 0;
        };
        for (std::size_t i = 0; i < c.Erase.size(); ++i) {
            // Each entry gets its own 10-pixel square: x 0 to 10, 10 to 20, 20 to 30. The parts do
            // not overlap, yet a single TRUE among them is enough for the whole update region to
            // be erased.
            RECT r{int(i) * 10, 0, int(i) * 10 + 10, 10};
            InvalidateRect(w, &r, c.Erase[i]);
        }
        Pump();
        EXPECT_EQ(LogOf(WM_ERASEBKGND, w).size(), c.ErasedExpected ? 1u : 0u) << c.Name;
        // Erasing is part of BeginPaint, not of the invalidation.
        EXPECT_EQ(MessagesAmong({WM_ERASEBKGND, WM_PAINT}).front(), WM_PAINT) << c.Name;
        // fErase tells the painter that erasing is still to be done. It is FALSE when the brush
        // did the work or no erase was asked for, and TRUE for the class without a brush, even
        // though WM_ERASEBKGND was sent.
        EXPECT_EQ(fErase, c.FEraseExpected) << c.Name;
        DestroyWindow(w);
    }
}

TEST_F(PaintTest, ChildrenClipTheirParentAndLaterSiblingsClipEarlierOnes) {
    MakeTree();
    const COLORREF colours[] = {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0)};
    // The order matches the colours above: T blue, A red, A1 green, B yellow.
    HWND windows[] = {T, A, A1, B};
    for (int i = 0; i < 4; ++i) {
        Behaviours()[windows[i]] = FillWith(colours[i]);
        InvalidateRect(windows[i], nullptr, TRUE);
    }
    Pump();
    struct Probe {
        const char* What;
        int X, Y; // client coordinates of T
        COLORREF Expected;
    } probes[] = {
        {"parent alone", 250, 200, colours[0]}, {"A alone", 20, 100, colours[1]},
        {"A1 inside A", 20, 20, colours[2]},    {"A under B: B is later", 100, 80, colours[3]},
        {"B alone", 190, 150, colours[3]},
    };
    auto check = [&](const char* after) {
        // The telling probe is (100, 80), which lies in both A and B and must show B's yellow.
        // Likewise (20, 20) lies in T, A and A1 and must show A1's green.
        for (const Probe& p : probes)
            EXPECT_EQ(ClientPixel(T, p.X, p.Y), PixelOf(p.Expected)) << p.What << " " << after;
    };
    check("after the first paint");
    // Each window painted again alone must stay inside what of it is visible.
    for (HWND w : windows) {
        // Repainting one window alone is the harder test. When all are painted, a later window
        // hides what an earlier one drew too far; here nothing repaints the neighbours afterwards.
        InvalidateRect(w, nullptr, TRUE);
        Pump();
        check("after a repaint");
    }
    // A context from GetDC has the same clip.
    HDC dc = GetDC(A);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    // Far larger than A on each side, so only the context's clip keeps the black out of B, A1 and
    // T.
    RECT all{-1000, -1000, 1000, 1000};
    FillRect(dc, &all, black);
    DeleteObject(black);
    ReleaseDC(A, dc);
    Pump();
    EXPECT_EQ(ClientPixel(T, 100, 80), PixelOf(colours[3])) << "GetDC of A drew over B";
    EXPECT_EQ(ClientPixel(T, 20, 20), PixelOf(colours[2])) << "GetDC of A drew over A1";
    // Without this check the two above would also pass if the fill had drawn nothing at all.
    EXPECT_EQ(ClientPixel(T, 20, 100), PixelOf(RGB(0, 0, 0))) << "GetDC of A drew nothing";
}

TEST_F(PaintTest, HiddenWindowsAreNotInvalidated) {
    HWND shown = TopLevel(10, 10, 200, 150);
    // The style leaves out WS_VISIBLE, so this child is hidden under a visible parent. The last
    // window below is the reverse: it is hidden only because its parent is.
    HWND hiddenChild = Child(shown, 5, 5, 50, 50, WS_CHILD);
    HWND hiddenTop = TopLevel(300, 10, 200, 150, WS_POPUP, 0, "", false);
    HWND childOfHidden = Child(hiddenTop, 5, 5, 50, 50);
    Pump();
    Log().clear();
    for (HWND w : {hiddenChild, hiddenTop, childOfHidden}) {
        // The call still reports success for a hidden window; it just records no update region, as
        // the next check shows.
        EXPECT_TRUE(InvalidateRect(w, nullptr, TRUE));
        RECT r;
        EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
    }
    Pump();
    EXPECT_TRUE(LogOf(WM_PAINT).empty());
}

TEST_F(PaintTest, DefaultPaintValidatesAndValidateRectPreventsPainting) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    Log().clear();
    InvalidateRect(w, nullptr, FALSE);
    Pump(); // the default WM_PAINT validates: a second WM_PAINT would loop for ever
    EXPECT_EQ(LogOf(WM_PAINT, w).size(), 1u);
    MSG msg;
    // WM_PAINT keeps being produced while a window has an update region, so an empty queue shows
    // that the default handling cleared it.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));

    RECT part{10, 10, 50, 30};
    InvalidateRect(w, &part, FALSE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &part));
    // Validating exactly the invalid part leaves nothing over, so the Pump() below has no WM_PAINT
    // to deliver.
    ValidateRect(w, &part);
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    Log().clear();
    Pump();
    EXPECT_TRUE(LogOf(WM_PAINT).empty());
}

TEST_F(PaintTest, BeginPaintReportsAndClipsToTheUpdateRegion) {
    HWND w = TopLevel(10, 10, 200, 150);
    Behaviours()[w] = FillWith(RGB(0, 0, 255));
    InvalidateRect(w, nullptr, TRUE);
    // The whole client area is painted blue first, so that pixels the second, partial paint must
    // leave alone can be recognised.
    Pump();
    RECT rcPaint{};
    Behaviours()[w] = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        rcPaint = ps.rcPaint;
        RECT all{0, 0, 1000, 1000};
        // A system colour's index plus one may stand in for a brush handle. Such a brush is not
        // created and needs no DeleteObject.
        FillRect(dc, &all, reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOWFRAME + 1)));
        EndPaint(h, &ps);
        return 0;
    };
    RECT part{20, 20, 40, 30};
    // No erase is asked for, so the handler's fill is the only drawing in this second paint.
    InvalidateRect(w, &part, FALSE);
    Pump();
    EXPECT_TRUE(EqualRect(&rcPaint, &part));
    POINT inside{25, 25}, outside{60, 60};
    ClientToScreen(w, &inside);
    ClientToScreen(w, &outside);
    EXPECT_EQ(ScreenPixel(inside.x, inside.y), 0x000000u);
    // (60, 60) lies outside the part {20, 20, 40, 30} but inside the rectangle filled, so it stays
    // blue only if BeginPaint clips. Screen pixels hold red in the high byte and blue in the low
    // one, the reverse of a COLORREF.
    EXPECT_EQ(ScreenPixel(outside.x, outside.y), 0x0000FFu);
}

TEST_F(PaintTest, OnlyWhatChangedIsPresentedOncePerWindow) {
    HWND w = TopLevel(10, 10, 200, 150);
    HWND a = Child(w, 0, 0, 50, 50);
    HWND b = Child(w, 100, 60, 50, 50);
    Behaviours()[a] = FillWith(RGB(255, 0, 0));
    Behaviours()[b] = FillWith(RGB(0, 255, 0));
    Pump();
    Screen->ResetPresentCounters();
    // With no window invalid, a further round of the message loop must not present anything.
    Pump();
    EXPECT_EQ(Screen->PresentCount(), 0) << "nothing changed";

    InvalidateRect(a, nullptr, FALSE);
    InvalidateRect(b, nullptr, FALSE);
    Pump();
    // Both children are painted before the window is presented, and the rectangle below is the box
    // around the two: its right edge is 4 + 100 + 50 = 154 and its bottom edge 24 + 60 + 50 = 134.
    EXPECT_EQ(Screen->PresentCount(), 1) << "one present for the window";
    // Surface coordinates: client origin (4, 24); a at (0, 0), b at (100, 60), 50 x 50 each.
    EXPECT_EQ(Screen->LastPresented(), (raster::Rect{4, 24, 154, 134}));
}

TEST_F(PaintTest, AWindowIsPaintedCompletelyBeforeItIsFirstShown) {
    HWND w = TopLevel(50, 50, 200, 150, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, "Neu", false);
    // Starts as true so that the test fails if ShowWindow returns without having painted.
    bool visibleWhilePainting = true;
    Behaviours()[w] = [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
        if (m == WM_PAINT)
            visibleWhilePainting = Screen->IsVisible(SurfaceOf(h));
        // The visibility is noted first, then the message goes to an ordinary fill handler, made
        // anew for each message.
        return FillWith(RGB(255, 0, 0))(h, m, wp, lp);
    };
    // The checks follow without a Pump(), so frame, caption and client area must all be drawn
    // inside this call.
    ShowWindow(w, SW_SHOW);
    // No message loop yet: the first frame on the screen is already complete.
    EXPECT_FALSE(visibleWhilePainting);
    EXPECT_EQ(ScreenPixel(50, 50), 0x000000u) << "frame";
    EXPECT_EQ(ScreenPixel(240, 58), 0x000080u) << "active caption";
    EXPECT_EQ(ScreenPixel(150, 150), 0xFF0000u) << "client";
}

TEST_F(PaintTest, MovingOrHidingAChildRepaintsWhatItUncovers) {
    MakeTree();
    Behaviours()[T] = FillWith(RGB(0, 0, 255));
    Behaviours()[B] = FillWith(RGB(255, 255, 0));
    InvalidateRect(T, nullptr, TRUE);
    InvalidateRect(B, nullptr, TRUE);
    Pump();
    // Hiding A also takes A1 off the screen. At (20, 20), where A1 lay inside A, T must now paint.
    ShowWindow(A, SW_HIDE);
    // B goes from (80, 60) to (150, 100), so it now covers up to (270, 200). The probe (90, 70)
    // was under the old place only, and (200, 150) is under the new place only, since the old one
    // ended before x = 200.
    MoveWindow(B, 150, 100, 120, 100, TRUE);
    Pump();
    EXPECT_EQ(ClientPixel(T, 20, 20), 0x0000FFu) << "where A was";
    EXPECT_EQ(ClientPixel(T, 90, 70), 0x0000FFu) << "where B was";
    EXPECT_EQ(ClientPixel(T, 200, 150), 0xFFFF00u) << "where B is";
}

// A sibling lying over a bordered child's frame hides or moves away: the frame it uncovers is
// drawn again, not only the client area.
TEST_F(PaintTest, TheFrameASiblingUncoversIsRepainted) {
    struct Case {
        const char* Name;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // window as an argument.
        void (*Uncover)(HWND);
    } cases[] = {
        {"hidden", [](HWND b) { ShowWindow(b, SW_HIDE); }},
        {"moved away", [](HWND b) { MoveWindow(b, 200, 150, 40, 40, TRUE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case builds its own windows, since uncovering changes the layout. Destroying t at
        // the end takes its children with it.
        HWND t = TopLevel(100, 100, 300, 240);
        // A at (10, 10) with a border; B covers its left frame column from y 30 to 60.
        HWND a = Child(t, 10, 10, 100, 80, WS_CHILD | WS_VISIBLE | WS_BORDER);
        // Created after A, so it lies on top. It spans x 0 to 40 and y 30 to 60, and A's one-pixel
        // left border is the column x = 10.
        HWND b = Child(t, 0, 30, 40, 30);
        Behaviours()[t] = FillWith(RGB(0, 0, 255));
        Behaviours()[a] = FillWith(RGB(255, 0, 0));
        Behaviours()[b] = FillWith(RGB(255, 255, 0));
        Pump();
        // These two must hold first: if B did not cover the border, or A had none, the checks
        // after uncovering would prove nothing.
        ASSERT_EQ(ClientPixel(t, 10, 40), 0xFFFF00u) << "B lies over A's frame";
        ASSERT_EQ(ClientPixel(t, 10, 20), 0x000000u) << "A's frame";
        c.Uncover(b);
        Pump();
        EXPECT_EQ(ClientPixel(t, 10, 40), 0x000000u) << "the left frame B covered";
        EXPECT_EQ(ClientPixel(t, 11, 40), 0xFF0000u) << "A's client";
        // At x = 5 the point was under B but is left of A, so T itself has to repaint it.
        EXPECT_EQ(ClientPixel(t, 5, 40), 0x0000FFu) << "T's client";
        DestroyWindow(t);
    }
}

TEST_F(PaintTest, RedrawWindowFlags) {
    MakeTree();
    struct Case {
        const char* Name;
        UINT Flags;
        std::vector<HWND PaintTest::*> PaintedAtOnce; // before RedrawWindow returns
        bool FramePainted;
        bool ErasedExpected;
    } cases[] = {
        {"invalidate only", RDW_INVALIDATE, {}, false, false},
        {"update now", RDW_INVALIDATE | RDW_UPDATENOW, {&PaintTest::T}, false, false},
        {"with children",
         RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN,
         {&PaintTest::T, &PaintTest::A, &PaintTest::A1, &PaintTest::B},
         false,
         false},
        {"erase and frame",
         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW,
         {&PaintTest::T},
         true,
         true},
        {"no erase wins",
         RDW_INVALIDATE | RDW_ERASE | RDW_NOERASE | RDW_UPDATENOW,
         {&PaintTest::T},
         false,
         false},
    };
    for (const Case& c : cases) {
        Log().clear();
        // With neither a rectangle nor a region given, the whole of T is meant.
        RedrawWindow(T, nullptr, nullptr, c.Flags);
        // Read before any Pump(), so the list holds only what was painted inside RedrawWindow.
        // Without RDW_UPDATENOW it must be empty.
        std::vector<HWND> painted = WindowsThatGot(WM_PAINT);
        // The equal count, together with finding each expected window below, shows that no other
        // window was painted.
        EXPECT_EQ(painted.size(), c.PaintedAtOnce.size()) << c.Name;
        for (auto member : c.PaintedAtOnce)
            EXPECT_LT(IndexOf(painted, this->*member), painted.size()) << c.Name;
        EXPECT_EQ(!LogOf(WM_NCPAINT, T).empty(), c.FramePainted) << c.Name;
        EXPECT_EQ(!LogOf(WM_ERASEBKGND, T).empty(), c.ErasedExpected) << c.Name;
        // Delivers what a case left pending, such as the WM_PAINT of "invalidate only", so that it
        // does not count for the next case.
        Pump();
    }
    InvalidateRect(T, nullptr, TRUE);
    RedrawWindow(T, nullptr, nullptr, RDW_VALIDATE);
    // Cleared after the validation, so a WM_PAINT found below can only come from an update region
    // that was left over.
    Log().clear();
    Pump();
    EXPECT_TRUE(LogOf(WM_PAINT).empty()) << "validated";
}

TEST_F(PaintTest, DeviceContextsAreGivenBackToTheHeap) {
    HWND w = TopLevel(10, 10, 200, 150);
    Pump();
    // The level is taken after the first paint, so that whatever the window's own setup uses is
    // already counted in it.
    std::size_t gdi = win::HeapUsed(win::Heap::Gdi);
    for (int i = 0; i < 1000; ++i) {
        // Odd rounds take a client context and even rounds a whole-window one, so both kinds are
        // given back 500 times.
        HDC dc = i % 2 ? GetDC(w) : GetWindowDC(w);
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(ReleaseDC(w, dc), 1);
        // The repaint brings the BeginPaint and EndPaint pair into each round as well, so a
        // context lost there would also raise the heap level.
        InvalidateRect(w, nullptr, TRUE);
        Pump();
    }
    EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), gdi);
    EXPECT_EQ(ReleaseDC(w, nullptr), 0);
}

} // namespace
