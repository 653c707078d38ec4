// The message box: a modal window of the class "#32770", centred on the screen, with an icon,
// the text and one or two push buttons. Its loop dispatches everything, so the program's timers
// and paints go on while the other windows take no input.
#include "platform/win/Windows.h"
#include "platform/win/kernel/System.h"
#include "platform/win/user/MenuInternals.h"
#include "platform/win/user/MessageBoxes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace win {
namespace {

constexpr const char* BoxClassName = "#32770";
constexpr DWORD BoxStyle = WS_POPUP | WS_CAPTION | WS_DLGFRAME | WS_SYSMENU;
constexpr int Padding = 12;
constexpr int IconSize = 32;
constexpr int IconGap = 12; // between the icon and the text
constexpr int ButtonGap = 12;
constexpr int MinButtonWidth = 76;
constexpr int MinButtonHeight = 24;
constexpr UINT ButtonMask = 0x000F;
constexpr UINT IconMask = 0x00F0;

struct BoxButton {
    int Id = 0;
    const char* Label = "";
    RECT Rect;
};

struct Box {
    HWND Window = nullptr;
    std::string Text;
    std::string Caption;
    UINT Type = 0;
    HFONT Font = nullptr;
    std::vector<BoxButton> Buttons;
    RECT TextRect;
    POINT IconAt;
    int Focus = 0;    // the focused button, which is also the default one
    int Pressed = -1; // the button held down by the mouse
    bool PressedInside = false;
    int Result = 0;
    bool Done = false;
};

// The boxes that are up, innermost last.
std::vector<Box*> Boxes;

Box* FindBox(HWND hwnd) {
    for (Box* b : Boxes)
        if (b->Window == hwnd)
            return b;
    return nullptr;
}

// Escape and closing the window mean "Cancel" where there is one, "OK" otherwise.
int EscapeResult(const Box& b) {
    return (b.Type & ButtonMask) == MB_OKCANCEL ? IDCANCEL : IDOK;
}

void Finish(Box& b, int result) {
    if (b.Done)
        return;
    b.Done = true;
    b.Result = result;
    PostMessage(b.Window, WM_NULL, 0, 0); // wakes the loop when called from outside it
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Inside a disc of radius 15.5 centred in the 32 x 32 icon (doubled coordinates keep it exact).
int DiscDistance2(int x, int y) {
    int dx = 2 * x + 1 - IconSize;
    int dy = 2 * y + 1 - IconSize;
    return dx * dx + dy * dy;
}

void DrawIcon(HDC dc, POINT at, UINT icon) {
    COLORREF disc = RGB(255, 255, 255);
    const char* glyph = nullptr;
    COLORREF ink = RGB(0, 0, 128);
    switch (icon) {
    case MB_ICONSTOP:
        disc = RGB(255, 0, 0);
        break;
    case MB_ICONQUESTION:
        glyph = "?";
        break;
    case MB_ICONEXCLAMATION:
        disc = RGB(255, 255, 0);
        glyph = "!";
        ink = RGB(0, 0, 0);
        break;
    default:
        glyph = "i";
        break;
    }
    const int outer = 31 * 31; // a black rim one pixel wide around the disc
    const int inner = 28 * 28;
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            int d = DiscDistance2(x, y);
            if (d > outer)
                continue;
            COLORREF c = d > inner ? RGB(0, 0, 0) : disc;
            if (icon == MB_ICONSTOP && d <= inner) {
                // A white cross of two diagonal bars, three to four pixels wide.
                bool inBox = x >= 8 && x <= 23 && y >= 8 && y <= 23;
                if (inBox && (std::abs(x - y) <= 1 || std::abs(x + y - (IconSize - 1)) <= 1))
                    c = RGB(255, 255, 255);
            }
            SetPixel(dc, at.x + x, at.y + y, c);
        }
    }
    if (glyph) {
        LOGFONT lf;
        lf.lfHeight = -24;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, ink);
        RECT r{at.x, at.y, at.x + IconSize, at.y + IconSize};
        DrawText(dc, glyph, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old);
        DeleteObject(font);
    }
}

// The platform's push button: a black frame with its corners left out (two pixels thick for
// the default button), a raised grey face that sinks while pressed, a dotted frame on focus.
void DrawButton(HDC dc, const BoxButton& button, bool isDefault, bool focused, bool pressed) {
    const RECT& r = button.Rect;
    COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
    FillSolid(dc, RECT{r.left + 1, r.top, r.right - 1, r.top + 1}, black);
    FillSolid(dc, RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, black);
    FillSolid(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, black);
    FillSolid(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, black);
    RECT face = r;
    InflateRect(&face, -1, -1);
    if (isDefault) {
        HBRUSH frame = CreateSolidBrush(black);
        FrameRect(dc, &face, frame);
        DeleteObject(frame);
        InflateRect(&face, -1, -1);
    }
    FillSolid(dc, face, GetSysColor(COLOR_BTNFACE));
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    int shift = 0;
    if (pressed) {
        FillSolid(dc, RECT{face.left, face.top, face.right, face.top + 1}, shadow);
        FillSolid(dc, RECT{face.left, face.top, face.left + 1, face.bottom}, shadow);
        shift = 1;
    } else {
        FillSolid(dc, RECT{face.left, face.top, face.right - 1, face.top + 1}, light);
        FillSolid(dc, RECT{face.left, face.top, face.left + 1, face.bottom - 1}, light);
        FillSolid(dc, RECT{face.left + 1, face.bottom - 2, face.right, face.bottom}, shadow);
        FillSolid(dc, RECT{face.right - 2, face.top + 1, face.right, face.bottom}, shadow);
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT label = face;
    OffsetRect(&label, shift, shift);
    DrawText(dc, button.Label, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (focused) {
        RECT extent{0, 0, 0, 0};
        DrawText(dc, button.Label, -1, &extent, DT_CALCRECT | DT_SINGLELINE);
        int w = extent.right - extent.left;
        int h = extent.bottom - extent.top;
        RECT focus{0, 0, w, h};
        OffsetRect(&focus, (label.left + label.right - w) / 2, (label.top + label.bottom - h) / 2);
        InflateRect(&focus, 3, 1);
        DrawFocusRect(dc, &focus);
    }
}

void PaintBox(Box& b, HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc)
        return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
    if (b.Type & IconMask)
        DrawIcon(dc, b.IconAt, b.Type & IconMask);
    HGDIOBJ oldFont = SelectObject(dc, b.Font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = b.TextRect;
    DrawText(dc, b.Text.c_str(), -1, &text, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    for (int i = 0; i < int(b.Buttons.size()); ++i)
        DrawButton(dc, b.Buttons[i], i == b.Focus, i == b.Focus, i == b.Pressed && b.PressedInside);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

int ButtonAt(const Box& b, POINT p) {
    for (int i = 0; i < int(b.Buttons.size()); ++i)
        if (PtInRect(&b.Buttons[i].Rect, p))
            return i;
    return -1;
}

void MoveFocus(Box& b, int step) {
    int n = int(b.Buttons.size());
    b.Focus = ((b.Focus + step) % n + n) % n;
    InvalidateRect(b.Window, nullptr, FALSE);
}

LRESULT BoxWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Box* b = FindBox(hwnd);
    if (!b)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        PaintBox(*b, hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_KEYDOWN:
        switch (int(wParam)) {
        case VK_RETURN:
        case VK_SPACE:
            Finish(*b, b->Buttons[b->Focus].Id);
            break;
        case VK_ESCAPE:
            Finish(*b, EscapeResult(*b));
            break;
        case VK_TAB:
            MoveFocus(*b, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            MoveFocus(*b, 1);
            break;
        case VK_LEFT:
        case VK_UP:
            MoveFocus(*b, -1);
            break;
        default:
            break;
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int i = ButtonAt(*b, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (i >= 0) {
            b->Focus = i;
            b->Pressed = i;
            b->PressedInside = true;
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (b->Pressed >= 0) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            bool inside = PtInRect(&b->Buttons[b->Pressed].Rect, p) != FALSE;
            if (inside != b->PressedInside) {
                b->PressedInside = inside;
                InvalidateRect(hwnd, &b->Buttons[b->Pressed].Rect, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (b->Pressed >= 0) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            int i = b->Pressed;
            b->Pressed = -1;
            if (GetCapture() == hwnd)
                ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            if (PtInRect(&b->Buttons[i].Rect, p))
                Finish(*b, b->Buttons[i].Id);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (b->Pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
            b->Pressed = -1;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_CLOSE:
        Finish(*b, EscapeResult(*b));
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void EnsureClass() {
    WNDCLASS wc;
    wc.lpfnWndProc = BoxWindowProc;
    wc.lpszClassName = BoxClassName;
    RegisterClass(&wc); // fails harmlessly once the class exists
}

int TextWidth(HDC dc, const char* s) {
    RECT r{0, 0, 0, 0};
    DrawText(dc, s, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return r.right - r.left;
}

// Lays out icon, text and buttons; returns the client size.
SIZE Layout(Box& b) {
    b.Buttons.push_back(BoxButton{IDOK, "OK", {}});
    if ((b.Type & ButtonMask) == MB_OKCANCEL)
        b.Buttons.push_back(BoxButton{IDCANCEL, "Abbrechen", {}});

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, b.Font);
    TEXTMETRIC tm;
    if (!GetTextMetrics(dc, &tm))
        tm.tmHeight = 16;
    bool icon = (b.Type & IconMask) != 0;
    int textLeft = Padding + (icon ? IconSize + IconGap : 0);
    int limit = std::max(160, GetSystemMetrics(SM_CXSCREEN) * 5 / 8 - textLeft - Padding);
    RECT measured{0, 0, limit, 0};
    DrawText(dc, b.Text.c_str(), -1, &measured,
             DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    int textW = measured.right - measured.left;
    int textH = measured.bottom - measured.top;

    int buttonW = MinButtonWidth;
    for (const BoxButton& button : b.Buttons)
        buttonW = std::max(buttonW, TextWidth(dc, button.Label) + 24);
    int buttonH = std::max<int>(MinButtonHeight, tm.tmHeight + 9);
    // The title must fit beside the system-menu box.
    int captionW = TextWidth(dc, b.Caption.c_str()) + 2 * GetSystemMetrics(SM_CXSIZE) + 8;
    SelectObject(dc, oldFont);
    DeleteDC(dc);

    // However long the text or the caption, the box stays on the screen with its buttons in
    // reach: the text is cut off at the bottom, the caption at the right.
    RECT chrome{0, 0, 0, 0};
    AdjustWindowRectEx(&chrome, BoxStyle, FALSE, 0);
    int maxClientW = GetSystemMetrics(SM_CXSCREEN) - (chrome.right - chrome.left);
    int maxTextH =
        GetSystemMetrics(SM_CYSCREEN) - (chrome.bottom - chrome.top) - 3 * Padding - buttonH;
    textH = std::max(0, std::min(textH, maxTextH));

    int contentH = std::max(textH, icon ? IconSize : 0);
    int buttonsW = int(b.Buttons.size()) * buttonW + int(b.Buttons.size() - 1) * ButtonGap;
    int clientW = std::max(textLeft + textW + Padding, buttonsW + 2 * Padding);
    clientW = std::max(clientW, std::min(captionW, maxClientW));
    int buttonsTop = Padding + contentH + Padding;
    int clientH = buttonsTop + buttonH + Padding;

    b.IconAt = POINT{Padding, Padding + (contentH - IconSize) / 2};
    int textTop = Padding + (contentH - textH) / 2;
    b.TextRect = RECT{textLeft, textTop, textLeft + std::max(textW, 1), textTop + textH};
    int x = (clientW - buttonsW) / 2;
    for (BoxButton& button : b.Buttons) {
        button.Rect = RECT{x, buttonsTop, x + buttonW, buttonsTop + buttonH};
        x += buttonW + ButtonGap;
    }
    return SIZE{clientW, clientH};
}

bool IsKeyboard(UINT m) {
    return m >= WM_KEYDOWN && m <= WM_SYSCHAR;
}

HWND TopLevelOf(HWND w) {
    while (w && (GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD))
        w = GetParent(w);
    return w;
}

// A window takes input when it and every parent up to its top-level window are enabled.
bool TakesInput(HWND w) {
    for (; w; w = GetParent(w)) {
        if (!IsWindowEnabled(w))
            return false;
        if (!(GetWindowLongPtr(w, GWL_STYLE) & WS_CHILD))
            return true;
    }
    return false;
}

// Disables every other top-level window of the program; returns those it disabled.
std::vector<HWND> DisableOthers(HWND box, HWND owner) {
    std::vector<HWND> disabled;
    auto consider = [&](HWND w) {
        if (!w || w == box || !IsWindow(w) || !IsWindowEnabled(w))
            return;
        if (std::find(disabled.begin(), disabled.end(), w) != disabled.end())
            return;
        EnableWindow(w, FALSE);
        disabled.push_back(w);
    };
    std::vector<HWND> all;
    for (HWND w = GetWindow(box, GW_HWNDFIRST); w && all.size() < 100000;
         w = GetWindow(w, GW_HWNDNEXT))
        all.push_back(w);
    for (HWND w : all)
        consider(w);
    consider(TopLevelOf(owner));
    consider(TopLevelOf(GetActiveWindow()));
    return disabled;
}

} // namespace

std::vector<OpenMessageBox> OpenMessageBoxes() {
    std::vector<OpenMessageBox> out;
    for (const Box* b : Boxes) {
        if (b->Done || !b->Window)
            continue;
        OpenMessageBox box{b->Window, b->Text, b->Caption, b->Type, {}};
        POINT origin{0, 0};
        ClientToScreen(b->Window, &origin);
        for (const BoxButton& button : b->Buttons) {
            RECT r = button.Rect;
            OffsetRect(&r, origin.x, origin.y);
            box.Buttons.emplace_back(button.Id, r);
        }
        out.push_back(std::move(box));
    }
    return out;
}

bool PressMessageBoxButton(HWND box, int id) {
    Box* b = FindBox(box);
    if (!b || b->Done)
        return false;
    for (const BoxButton& button : b->Buttons) {
        if (button.Id == id) {
            Finish(*b, id);
            return true;
        }
    }
    return false;
}

} // namespace win

// The platform's beep makes no sound.
void MessageBeep(UINT) {}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    using namespace win;
    CancelPopupMenu(); // the box takes the input now
    Box b;
    b.Text = text ? text : "";
    b.Caption = caption ? caption : "Fehler";
    b.Type = type;
    b.Font = CreateUiFont();
    SIZE client = Layout(b);
    RECT outer{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&outer, BoxStyle, FALSE, 0);
    int w = outer.right - outer.left;
    int h = outer.bottom - outer.top;
    // Centred on the screen, whose corner may lie left of and above the work area's (0, 0); a box
    // larger than the screen keeps its caption on it.
    const raster::Rect screen = Backend().ScreenRect();
    int x = screen.Left + std::max(0, (screen.Width() - w) / 2);
    int y = screen.Top + std::max(0, (screen.Height() - h) / 2);

    EnsureClass();
    HWND parent = IsWindow(owner) ? TopLevelOf(owner) : nullptr;
    Boxes.push_back(&b);
    b.Window = CreateWindowEx(0, BoxClassName, b.Caption.c_str(), BoxStyle, x, y, w, h, parent,
                              nullptr, nullptr, nullptr);
    if (!b.Window) {
        Boxes.pop_back();
        DeleteObject(b.Font);
        return 0;
    }
    MessageBeep(type & IconMask);
    HWND previousActive = GetActiveWindow();
    std::vector<HWND> disabled = DisableOthers(b.Window, owner);
    ShowWindow(b.Window, SW_SHOW);
    SetActiveWindow(b.Window);
    SetFocus(b.Window);
    UpdateWindow(b.Window);

    bool quit = false;
    int quitCode = 0;
    {
        ScopeExit teardown([&] {
            Boxes.erase(std::find(Boxes.begin(), Boxes.end(), &b));
            // The other windows come back before the box goes, so activation can return to them.
            for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
                if (IsWindow(*it))
                    EnableWindow(*it, TRUE);
            CloseModalWindow(b.Window, b.Font);
        });
        MSG msg;
        while (!b.Done) {
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                quit = true;
                quitCode = int(msg.wParam);
                b.Result = IDCANCEL;
                break;
            }
            if (msg.hwnd == b.Window && msg.message == WM_NULL)
                continue; // a wake-up
            // Keys meant for a window that the box has disabled are the box's.
            if (IsKeyboard(msg.message) && msg.hwnd != b.Window && !TakesInput(msg.hwnd))
                msg.hwnd = b.Window;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            if (!IsWindow(b.Window)) {
                b.Result = EscapeResult(b);
                break;
            }
        }
    }
    if (previousActive && IsWindow(previousActive))
        SetActiveWindow(previousActive);
    if (quit)
        PostQuitMessage(quitCode); // for the loop that owns the program
    return b.Result;
}
