// The non-client area in the platform's look: frames, the caption bar with its system-menu box,
// hit-testing, moving by the caption and the system menu.
#include "platform/win/kernel/System.h"
#include "platform/win/user/UserState.h"

#include <algorithm>

namespace win {

namespace {

// Lays out, draws and hit-tests the frame and caption around a window's client area, and starts
// caption moves and the system menu. Drawing, hit-testing and client rectangles share the same
// frame width and caption height, so a change to either moves all of them together. Rectangles are
// worked out in surface coordinates, with the top-level window's outer corner at 0,0; its Rect is
// added to reach the screen. DefWindowProc calls in here for painting, hit tests and caption
// presses.
constexpr int CaptionBarHeight = 20; // including its bottom line
constexpr int DialogFrameWidth = 4;
constexpr int BorderWidth = 1;
constexpr UINT SystemMenuClose = UINT(SC_CLOSE);

bool HasCaption(DWORD style) {
    // WS_CAPTION is made of two bits, WS_BORDER among them, so both must be set: a plain border is
    // no caption.
    return (style & WS_CAPTION) == WS_CAPTION;
}

int FrameWidthOf(DWORD style, DWORD exStyle) {
    // Tested before WS_BORDER because a captioned style has both bits and must get the 4-pixel
    // frame.
    if ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME))
        return DialogFrameWidth;
    if (style & WS_BORDER)
        return BorderWidth;
    return 0;
}

void Fill(HDC dc, int left, int top, int right, int bottom, int sysColor) {
    RECT r{left, top, right, bottom};
    // Win32 takes a system colour index plus one as a brush; the one keeps index 0 from being a
    // null handle.
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(std::uintptr_t(sysColor + 1)));
}

// The system-menu box: grey, with the platform's dash (a white bar outlined in black).
void DrawSystemMenuBox(HDC dc, int left, int top, int size) {
    // Right and bottom are exclusive. The last column becomes the separator, and the last row is
    // left to the caption's bottom line.
    Fill(dc, left, top, left + size - 1, top + size - 1, COLOR_BTNFACE);
    Fill(dc, left + size - 1, top, left + size, top + size - 1, COLOR_WINDOWFRAME);
    int barLeft = left + 3;
    int barRight = left + size - 4;
    // For size 20 the bar starts 7 rows down and is 4 high, with a white core of 2 rows.
    int barTop = top + (size - 1) / 2 - 2;
    Fill(dc, barLeft, barTop, barRight, barTop + 4, COLOR_WINDOWFRAME);
    Fill(dc, barLeft + 1, barTop + 1, barRight - 1, barTop + 3, COLOR_BTNHIGHLIGHT);
}

} // namespace

Insets NonClientInsets(DWORD style, DWORD exStyle) {
    int f = FrameWidthOf(style, exStyle);
    // Only the top carries the caption: a captioned window gets 4, 24, 4, 4.
    return Insets{f, f + CaptionHeight(style), f, f};
}

int CaptionHeight(DWORD style) {
    return HasCaption(style) ? CaptionBarHeight : 0;
}

raster::Rect WindowRectInSurface(const Window& w) {
    // A child's Rect is relative to its parent's client area, so this recurses through
    // ClientRectInSurface up to the top. A child at 10,10 in a captioned top-level window lands at
    // 14,34.
    if (const Window* p = ParentOf(w)) {
        raster::Rect c = ClientRectInSurface(*p);
        return w.Rect.Offset(c.Left, c.Top);
    }
    return raster::Rect::FromSize(0, 0, w.Rect.Width(), w.Rect.Height());
}

raster::Rect ClientRectInSurface(const Window& w) {
    raster::Rect r = WindowRectInSurface(w);
    Insets in = NonClientInsets(w.Style, w.ExStyle);
    raster::Rect c{r.Left + in.Left, r.Top + in.Top, r.Right - in.Right, r.Bottom - in.Bottom};
    // A window smaller than its frame gets an empty client area, not a negative one: 6 wide gives
    // left 4 and right 2, raised to 4.
    c.Right = std::max(c.Right, c.Left);
    c.Bottom = std::max(c.Bottom, c.Top);
    return c;
}

raster::Rect ClientRectLocal(const Window& w) {
    raster::Rect c = ClientRectInSurface(w);
    return {0, 0, c.Width(), c.Height()};
}

raster::Point SurfaceOriginOnScreen(const Window& w) {
    const Window* t = &w;
    while (const Window* p = ParentOf(*t))
        t = p;
    return {t->Rect.Left, t->Rect.Top};
}

raster::Point ClientOriginOnScreen(const Window& w) {
    raster::Point o = SurfaceOriginOnScreen(w);
    raster::Rect c = ClientRectInSurface(w);
    return {o.X + c.Left, o.Y + c.Top};
}

LRESULT HitTest(Window& w, POINT screen) {
    raster::Point o = SurfaceOriginOnScreen(w);
    raster::Point p{screen.x - o.X, screen.y - o.Y};
    raster::Rect outer = WindowRectInSurface(w);
    if (!outer.Contains(p))
        return HTNOWHERE;
    if (ClientRectInSurface(w).Contains(p))
        return HTCLIENT;
    int caption = CaptionHeight(w.Style);
    if (caption) {
        Insets in = NonClientInsets(w.Style, w.ExStyle);
        // The top inset includes the caption, so taking it off again leaves the frame width: the
        // bar spans rows 4 to 23 of the window.
        raster::Rect bar{outer.Left + in.Left, outer.Top + in.Top - caption, outer.Right - in.Right,
                         outer.Top + in.Top};
        if (bar.Contains(p)) {
            // The box is as wide as the caption is high, matching the size DrawNonClient draws it
            // with.
            if ((w.Style & WS_SYSMENU) && p.X < bar.Left + caption)
                return HTSYSMENU;
            return HTCAPTION;
        }
    }
    return HTBORDER;
}

void DrawNonClient(Window& w) {
    Insets in = NonClientInsets(w.Style, w.ExStyle);
    if (in.Left == 0 && in.Top == 0)
        return;
    raster::Region frame = VisibleRegion(w, false);
    // The client area is cut out because the dialog face fill below covers the whole window
    // rectangle.
    frame.Subtract(ClientRectInSurface(w));
    if (frame.IsEmpty())
        return;
    HDC dc = MakeWindowDC(w, false, &frame);
    if (!dc)
        return;
    int width = w.Rect.Width();
    int height = w.Rect.Height();
    int f = FrameWidthOf(w.Style, w.ExStyle);
    if (f == BorderWidth) {
        RECT all{0, 0, width, height};
        FrameRect(dc, &all, reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOWFRAME + 1)));
    } else if (f == DialogFrameWidth) {
        // Black outline, a light and a dark edge, then the face colour up to the inside.
        Fill(dc, 0, 0, width, height, COLOR_BTNFACE);
        RECT all{0, 0, width, height};
        FrameRect(dc, &all, reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOWFRAME + 1)));
        Fill(dc, 1, 1, width - 1, 2, COLOR_BTNHIGHLIGHT);
        Fill(dc, 1, 1, 2, height - 1, COLOR_BTNHIGHLIGHT);
        // The dark edges come after the light ones and so own the corners where the two meet.
        Fill(dc, 1, height - 2, width - 1, height - 1, COLOR_BTNSHADOW);
        Fill(dc, width - 2, 1, width - 1, height - 1, COLOR_BTNSHADOW);
    }
    int caption = CaptionHeight(w.Style);
    if (caption) {
        int left = f;
        int right = width - f;
        int top = f;
        bool active = w.CaptionActive;
        Fill(dc, left, top, right, top + caption - 1,
             active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        Fill(dc, left, top + caption - 1, right, top + caption, COLOR_WINDOWFRAME);
        int textLeft = left;
        if (w.Style & WS_SYSMENU) {
            DrawSystemMenuBox(dc, left, top, caption);
            textLeft += caption;
        }
        if (!w.Text.empty()) {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
            RECT text{textLeft, top, right, top + caption - 1};
            // A title too long for the bar would otherwise run over the system-menu box and the
            // frame.
            IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
            DrawText(dc, w.Text.c_str(), -1, &text,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    ReleaseWindowDC(dc);
}

void StartCaptionMove(Window& w, POINT screen) {
    Window& top = TopLevelOf(w);
    // If the display takes over the move, neither Moving nor the capture is set; new positions
    // then arrive as Moved events.
    if (Backend().BeginSystemMove(top.Surface, {screen.x, screen.y}))
        return;
    // The grab offset keeps the same spot under the pointer: a press at 130,110 on a window at
    // 100,100 stores 30,10, and the pointer at 150,120 then puts the window at 120,110.
    User().Moving = CaptionMove{top.Handle, {screen.x - top.Rect.Left, screen.y - top.Rect.Top}};
    SetCapture(top.Handle);
}

void OpenSystemMenu(Window& w) {
    // The menu runs while other messages are handled, which may destroy the window; afterwards
    // only the handle is used, and checked first.
    HWND hwnd = w.Handle;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return;
    // The literal is split because a hex escape takes in every hex digit that follows, and the
    // next letter is one.
    AppendMenu(menu, MF_STRING, SystemMenuClose,
               "&Schlie\xC3\x9F"
               "en\tAlt+F4");
    // Below the system-menu box.
    raster::Point o = SurfaceOriginOnScreen(w);
    raster::Rect outer = WindowRectInSurface(w);
    Insets in = NonClientInsets(w.Style, w.ExStyle);
    int x = o.X + outer.Left + in.Left;
    int y = o.Y + outer.Top + in.Top;
    // TPM_RETURNCMD hands back the chosen id, or 0 if nothing was chosen, so the close command is
    // sent from here.
    UINT command = UINT(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD, x, y,
                                       0, hwnd, nullptr));
    DestroyMenu(menu);
    if (command == SystemMenuClose && IsWindow(hwnd))
        SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

} // namespace win
