// The pop-up menu on the screen: a top-level window of the class "#32768" that runs its own modal
// loop until an entry is chosen or the menu is dismissed.
#include "platform/win/Windows.h"
#include "platform/win/kernel/System.h"
#include "platform/win/user/MenuInternals.h"
#include "platform/win/user/MessageBoxes.h"

#include "platform/raster/Font.h"

#include <algorithm>

namespace win {
namespace {

constexpr const char* MenuClassName = "#32768";
constexpr int FrameWidth = 1;
constexpr int CheckColumn = 16; // left of the text: room for the check mark
constexpr int RightMargin = 16;
constexpr int ShortcutGap = 24; // least space between an entry's text and its right-hand part
constexpr int SeparatorHeight = 8;

struct TrackedItem {
    MenuItemData Data;
    MenuLabel Label;
    char32_t AccessKey = 0;
    RECT Rect; // client coordinates of the menu window

    bool IsSeparator() const { return (Data.Flags & MF_SEPARATOR) != 0; }
    bool IsSelectable() const { return !(Data.Flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }
};

struct Tracker {
    HMENU Menu = nullptr;
    HWND Owner = nullptr;
    HWND Window = nullptr;
    HFONT Font = nullptr;
    std::vector<TrackedItem> Items;
    int Hot = -1;
    int Chosen = -1;
    bool Done = false;
};

// Only one pop-up menu is tracked at a time, as on the platform.
Tracker* Current = nullptr;

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void DrawCheckMark(HDC dc, int left, int midY, COLORREF colour) {
    // A tick of two strokes, each two pixels thick: down-right for three columns, then up-right.
    int top = midY - 3;
    for (int x = 0; x <= 6; ++x) {
        int y = x <= 2 ? 2 + x : 4 - (x - 2);
        SetPixel(dc, left + x, top + y, colour);
        SetPixel(dc, left + x, top + y + 1, colour);
    }
}

void Paint(Tracker& t, HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillSolid(dc, client, GetSysColor(COLOR_MENU));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &client, frame);
    DeleteObject(frame);

    HGDIOBJ oldFont = SelectObject(dc, t.Font);
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < t.Items.size(); ++i) {
        const TrackedItem& item = t.Items[i];
        const RECT& r = item.Rect;
        if (item.IsSeparator()) {
            int y = (r.top + r.bottom) / 2 - 1;
            FillSolid(dc, RECT{r.left, y, r.right, y + 1}, GetSysColor(COLOR_BTNSHADOW));
            FillSolid(dc, RECT{r.left, y + 1, r.right, y + 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        COLORREF text = GetSysColor(COLOR_MENUTEXT);
        if (int(i) == t.Hot) {
            FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
            text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (item.Data.Flags & MF_GRAYED) {
            text = GetSysColor(COLOR_GRAYTEXT);
        }
        SetTextColor(dc, text);
        if (item.Data.Flags & MF_CHECKED)
            DrawCheckMark(dc, r.left + (CheckColumn - 7) / 2, (r.top + r.bottom) / 2, text);
        RECT tr{r.left + CheckColumn, r.top, r.right - RightMargin, r.bottom};
        DrawText(dc, item.Label.Left.c_str(), -1, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        if (!item.Label.Right.empty())
            DrawText(dc, item.Label.Right.c_str(), -1, &tr,
                     DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void Cancel(Tracker& t) {
    if (t.Done)
        return;
    t.Done = true;
    t.Chosen = -1;
    // Out of the way at once: whatever takes the input next (a message box opened from a timer
    // handler, say) must not find the menu holding the pointer.
    if (IsWindow(t.Window)) {
        if (GetCapture() == t.Window)
            ReleaseCapture();
        ShowWindow(t.Window, SW_HIDE);
        PostMessage(t.Window, WM_NULL, 0, 0); // wakes the menu's loop
    }
}

LRESULT MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Tracker* t = Current && Current->Window == hwnd ? Current : nullptr;
    switch (msg) {
    case WM_PAINT:
        if (t) {
            Paint(*t, hwnd);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_CAPTURECHANGED:
        if (t && reinterpret_cast<HWND>(lParam) != hwnd)
            Cancel(*t);
        return 0;
    case WM_CANCELMODE:
        if (t)
            Cancel(*t);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void EnsureClass() {
    WNDCLASS wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = MenuWindowProc;
    wc.lpszClassName = MenuClassName;
    RegisterClass(&wc); // fails harmlessly once the class exists
}

// Sizes the entries and returns the client size of the menu window.
SIZE Layout(Tracker& t) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = dc ? SelectObject(dc, t.Font) : nullptr;
    TEXTMETRIC tm;
    if (!dc || !GetTextMetrics(dc, &tm))
        tm.tmHeight = 16;
    int itemHeight = std::max<int>(tm.tmHeight + 4, GetSystemMetrics(SM_CYMENU));
    auto widthOf = [&](const std::string& s, UINT format) {
        if (s.empty() || !dc)
            return 0;
        RECT r{0, 0, 0, 0};
        DrawText(dc, s.c_str(), -1, &r, format | DT_CALCRECT | DT_SINGLELINE);
        return int(r.right - r.left);
    };
    int leftWidth = 0;
    int rightWidth = 0;
    for (TrackedItem& item : t.Items) {
        if (item.IsSeparator())
            continue;
        leftWidth = std::max(leftWidth, widthOf(item.Label.Left, 0));
        rightWidth = std::max(rightWidth, widthOf(item.Label.Right, DT_NOPREFIX));
    }
    if (dc) {
        SelectObject(dc, oldFont);
        DeleteDC(dc);
    }
    int width = 2 * FrameWidth + CheckColumn + leftWidth +
                (rightWidth ? ShortcutGap + rightWidth : 0) + RightMargin;
    int y = FrameWidth;
    for (TrackedItem& item : t.Items) {
        int h = item.IsSeparator() ? SeparatorHeight : itemHeight;
        item.Rect = RECT{FrameWidth, y, width - FrameWidth, y + h};
        y += h;
    }
    return SIZE{width, y + FrameWidth};
}

// The menu's top-left is the given point; where it would leave the screen it opens to the left
// of, or above, the point instead, so the pointer never starts on an entry. The screen's corner
// need not be (0, 0): the platform's origin is the work area's corner.
POINT PlaceOnScreen(int x, int y, SIZE size) {
    const raster::Rect screen = Backend().ScreenRect();
    if (x + size.cx > screen.Right)
        x -= size.cx;
    if (y + size.cy > screen.Bottom)
        y -= size.cy;
    x = std::max(screen.Left, std::min<int>(x, screen.Right - size.cx));
    y = std::max(screen.Top, std::min<int>(y, screen.Bottom - size.cy));
    return POINT{x, y};
}

void SetHot(Tracker& t, int index) {
    if (index == t.Hot)
        return;
    if (t.Hot >= 0)
        InvalidateRect(t.Window, &t.Items[t.Hot].Rect, FALSE);
    t.Hot = index;
    if (index >= 0) {
        InvalidateRect(t.Window, &t.Items[index].Rect, FALSE);
        SendMessage(t.Owner, WM_MENUSELECT,
                    WPARAM(MAKELPARAM(int(t.Items[index].Data.Id), int(t.Items[index].Data.Flags))),
                    reinterpret_cast<LPARAM>(t.Menu));
    }
}

void Choose(Tracker& t, int index) {
    t.Chosen = index;
    t.Done = true;
}

// The next selectable entry from `from` in direction `step` (wrapping), or -1.
int NextSelectable(const Tracker& t, int from, int step) {
    int n = int(t.Items.size());
    for (int k = 1; k <= n; ++k) {
        int i = ((from + step * k) % n + n) % n;
        if (t.Items[i].IsSelectable())
            return i;
    }
    return -1;
}

void PressAccessKey(Tracker& t, char32_t key) {
    key = LowerKey(key);
    std::vector<int> matches;
    for (int i = 0; i < int(t.Items.size()); ++i)
        if (!t.Items[i].IsSeparator() && t.Items[i].AccessKey == key)
            matches.push_back(i);
    std::vector<int> selectable;
    for (int i : matches)
        if (t.Items[i].IsSelectable())
            selectable.push_back(i);
    if (selectable.empty())
        return;
    if (matches.size() == 1) {
        Choose(t, selectable.front());
        return;
    }
    // Several entries share the key: it moves the highlight through them.
    auto next =
        std::find_if(selectable.begin(), selectable.end(), [&](int i) { return i > t.Hot; });
    SetHot(t, next != selectable.end() ? *next : selectable.front());
}

bool IsClientMouse(UINT m) {
    return m >= WM_MOUSEMOVE && m <= WM_MBUTTONDBLCLK;
}
// The non-client mouse messages mirror the client ones, WM_NCMOUSEMOVE standing for
// WM_MOUSEMOVE.
bool IsNonClientMouse(UINT m) {
    return m >= WM_NCMOUSEMOVE && m <= WM_NCMOUSEMOVE + (WM_MBUTTONDBLCLK - WM_MOUSEMOVE);
}
bool IsKeyboard(UINT m) {
    return m >= WM_KEYDOWN && m <= WM_SYSCHAR;
}
bool IsInputMessage(UINT m) {
    return IsClientMouse(m) || IsNonClientMouse(m) || IsKeyboard(m);
}

int ItemAt(const Tracker& t, POINT screen) {
    POINT p = screen;
    ScreenToClient(t.Window, &p);
    for (int i = 0; i < int(t.Items.size()); ++i)
        if (PtInRect(&t.Items[i].Rect, p))
            return i;
    return -1;
}

// Mouse input anywhere goes to the menu while it is up; nothing reaches the windows below.
bool HandleMouse(Tracker& t, const MSG& msg) {
    bool client = IsClientMouse(msg.message);
    if (!client && !IsNonClientMouse(msg.message))
        return false;
    POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (client && msg.hwnd)
        ClientToScreen(msg.hwnd, &screen);
    UINT kind = client ? msg.message : msg.message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    RECT bounds;
    GetWindowRect(t.Window, &bounds);
    bool inside = PtInRect(&bounds, screen);
    int item = inside ? ItemAt(t, screen) : -1;
    int selectable = item >= 0 && t.Items[item].IsSelectable() ? item : -1;
    switch (kind) {
    case WM_MOUSEMOVE:
        SetHot(t, selectable);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (!inside)
            Cancel(t);
        else
            SetHot(t, selectable);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // Only an entry the pointer has been seen on counts, so the release of the press that
        // opened the menu picks nothing unless the pointer was dragged onto an entry.
        if (selectable >= 0 && selectable == t.Hot)
            Choose(t, selectable);
        break;
    default:
        break;
    }
    return true;
}

// The keyboard belongs to the menu while it is up.
bool HandleKey(Tracker& t, const MSG& msg) {
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        int vk = int(msg.wParam);
        switch (vk) {
        case VK_ESCAPE:
            Cancel(t);
            break;
        case VK_DOWN:
            SetHot(t, NextSelectable(t, t.Hot < 0 ? -1 : t.Hot, 1));
            break;
        case VK_UP:
            SetHot(t, NextSelectable(t, t.Hot < 0 ? 0 : t.Hot, -1));
            break;
        case VK_HOME:
            SetHot(t, NextSelectable(t, -1, 1));
            break;
        case VK_END:
            SetHot(t, NextSelectable(t, 0, -1));
            break;
        case VK_RETURN:
            if (t.Hot >= 0)
                Choose(t, t.Hot);
            break;
        default:
            if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
                PressAccessKey(t, char32_t(vk));
            else
                TranslateMessage(&msg); // other keys may carry a letter beyond ASCII
            break;
        }
        return true;
    }
    case WM_CHAR:
    case WM_SYSCHAR:
        if (msg.wParam >= 0x80)
            PressAccessKey(t, char32_t(msg.wParam));
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CancelPopupMenu() {
    if (!Current || Current->Done)
        return false;
    Cancel(*Current);
    return true;
}

HWND OpenPopupMenu() {
    return Current && !Current->Done ? Current->Window : nullptr;
}

std::vector<std::pair<std::string, RECT>> PopupMenuItems() {
    std::vector<std::pair<std::string, RECT>> out;
    if (!OpenPopupMenu())
        return out;
    POINT origin{0, 0};
    ClientToScreen(Current->Window, &origin);
    for (const TrackedItem& item : Current->Items) {
        RECT r = item.Rect;
        OffsetRect(&r, origin.x, origin.y);
        out.emplace_back(item.Data.Text, r);
    }
    return out;
}

} // namespace win

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    using namespace win;
    if (Current || !FindMenuItems(menu) || !IsWindow(owner))
        return FALSE;
    SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
    // The owner may still change the entries here.
    SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    const std::vector<MenuItemData>* items = FindMenuItems(menu);
    if (!items || items->empty() || !IsWindow(owner)) {
        if (IsWindow(owner))
            SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
        return FALSE;
    }

    Tracker t;
    t.Menu = menu;
    t.Owner = owner;
    for (const MenuItemData& data : *items) {
        TrackedItem item;
        item.Data = data;
        item.Label = SplitMenuText(data.Text);
        item.AccessKey = AccessKeyOf(data.Text);
        t.Items.push_back(std::move(item));
    }
    t.Font = CreateUiFont();
    SIZE size = Layout(t);
    POINT at = PlaceOnScreen(x, y, size);
    EnsureClass();
    t.Window = CreateWindowEx(WS_EX_POPUPMENU | WS_EX_TOPMOST, MenuClassName, "", WS_POPUP, at.x,
                              at.y, size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
    if (!t.Window) {
        DeleteObject(t.Font);
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
        return FALSE;
    }
    Current = &t;
    ShowWindow(t.Window, SW_SHOWNA);
    UpdateWindow(t.Window);
    SetCapture(t.Window);

    bool quit = false;
    int quitCode = 0;
    UINT command = 0;
    {
        ScopeExit teardown([&] {
            Current = nullptr;
            CloseModalWindow(t.Window, t.Font);
        });
        MSG msg;
        while (!t.Done) {
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                quit = true;
                quitCode = int(msg.wParam);
                break;
            }
            if (msg.hwnd == t.Window && msg.message == WM_NULL)
                continue; // a wake-up
            if (t.Done) {
                // Closed from outside while waiting: input was the menu's, anything else goes on.
                if (!IsInputMessage(msg.message))
                    DispatchMessage(&msg);
                break;
            }
            if (!HandleMouse(t, msg) && !HandleKey(t, msg))
                DispatchMessage(&msg);
            if (!IsWindow(t.Window) || !IsWindow(owner))
                break;
        }
        if (!quit && t.Chosen >= 0 && IsWindow(owner))
            command = t.Items[t.Chosen].Data.Id;
    }
    if (IsWindow(owner)) {
        SendMessage(owner, WM_MENUSELECT, WPARAM(MAKELPARAM(0, 0xFFFF)), 0);
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    if (quit)
        PostQuitMessage(quitCode); // for the loop that owns the program
    if (flags & TPM_RETURNCMD)
        return BOOL(command);
    if (command)
        PostMessage(owner, WM_COMMAND, command, 0);
    return command != 0;
}
