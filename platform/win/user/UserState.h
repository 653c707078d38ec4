#pragma once
// Inside USER: the window objects and the state that the USER files share. Nothing outside the
// User*.cpp files, MessagePump.cpp and the test drivers (testing/LoopDriver.cpp) includes this.
#include "platform/display/Backend.h"
#include "platform/raster/Region.h"
#include "platform/raster/Surface.h"
#include "platform/win/Windows.h"
#include "platform/win/kernel/HandleTable.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace win {

struct WindowClass {
    std::string Name;
    UINT Style = 0;
    WNDPROC Proc = nullptr;
    HBRUSH Background = nullptr;
    HCURSOR Cursor = nullptr;
};

struct Window {
    HWND Handle = nullptr;
    const WindowClass* Class = nullptr;
    WNDPROC Proc = nullptr;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    std::string Text;
    HWND Parent = nullptr;      // the parent of a child window
    HWND Owner = nullptr;       // the owner of a top-level window (itself top-level)
    std::vector<HWND> Children; // bottom to top
    raster::Rect Rect;          // outer: parent client coordinates (child) or screen (top-level)
    LONG_PTR UserData = 0;
    LONG_PTR Id = 0;
    std::uint64_t Sequence = 0; // creation order
    bool Destroying = false;
    bool CaptionActive = false;
    HWND LastFocus = nullptr; // top-level: the focus to give back when it is activated again

    // Painting, in client coordinates.
    raster::Region Update;
    bool Erase = false;
    bool FrameDirty = false;

    // Top-level windows only.
    std::unique_ptr<raster::Surface> Pixels;
    display::SurfaceId Surface = 0;
    raster::Rect Damage; // surface coordinates drawn since the last present

    bool IsChild() const { return (Style & WS_CHILD) != 0; }
    bool IsTopLevel() const { return (Style & WS_CHILD) == 0; }
};

struct Timer {
    HWND Hwnd = nullptr;
    UINT Id = 0;
    UINT Interval = 0;
    TIMERPROC Proc = nullptr;
    display::Millis Deadline = 0;
};

// A device context handed out for a window, with the damage already passed to its top-level.
struct LiveDc {
    HDC Dc = nullptr;
    HWND Window = nullptr;
    HWND TopLevel = nullptr;
    raster::Rect Collected;
};

// Moving a window with the pointer ourselves (the backend could not).
struct CaptionMove {
    HWND Window = nullptr;
    raster::Point Grab; // pointer minus the window's top-left
};

struct UserState {
    HandleTable<Window, HWND> Windows;
    std::vector<std::unique_ptr<WindowClass>> Classes;
    std::vector<HWND> TopLevels; // bottom to top
    std::unordered_map<display::SurfaceId, HWND> BySurface;
    int CascadeIndex = 0;
    raster::Point LastPointer;    // screen position of the latest pointer event
    HWND PointerWindow = nullptr; // the window the latest pointer message went to
    std::string ApplicationTitle;
    std::vector<display::IconImage>
        ApplicationIcon; // empty until the program sets one (UserIcon.cpp)
    std::uint64_t NextSequence = 1;

    std::deque<MSG> Posted;
    std::deque<display::InputEvent> RawInput; // pointer, keys and closing, not yet messages
    std::deque<MSG> Input;                    // input made into messages, not yet taken
    bool LostConnection = false;
    bool Waiting = false; // inside Backend().Wait
    bool QuitSeen = false;
    int QuitCode = 0;

    HWND Active = nullptr;
    bool AppActive = false;
    HWND Focus = nullptr;
    HWND Capture = nullptr;
    std::optional<CaptionMove> Moving;
    std::array<bool, 256> KeysDown{};
    // Texts of recent key presses; a key message's scan-code byte indexes it (0: no text).
    std::array<std::string, 256> KeyTexts;
    unsigned NextKeyText = 0;
    // The last button press, for double clicks.
    HWND LastClickWindow = nullptr;
    UINT LastClickMessage = 0;
    display::Millis LastClickTime = -1000000;
    raster::Point LastClickPoint;

    std::vector<std::optional<Timer>> Timers;
    // One past the last slot ever taken: the table is scanned at every wait, and a program holds
    // a timer or two of its 32 slots.
    std::size_t TimersUsed = 0;
    UINT NextTimerId = 1;

    // False only when no window has anything to paint: the search for one visits every window
    // of the program, at every wait.
    bool MayNeedPaint = true;

    std::vector<LiveDc> Dcs;
};

// The state of the running system; asserts that it runs.
UserState& User();
// nullptr before start-up, so that calls made then fail softly.
UserState* UserIfRunning();

// ---- windows (UserClasses.cpp, UserWindows.cpp)
const WindowClass* FindClass(const char* name);
Window* LookUp(HWND hwnd);
Window* ParentOf(const Window& w);
Window& TopLevelOf(Window& w);
bool IsShown(const Window& w);    // visible itself and every ancestor
bool TakesInput(const Window& w); // enabled itself and every ancestor
// Top-level windows ordered for hit-testing: top first, in the backend's layers.
std::vector<HWND> TopLevelsTopFirst();
// The backend layer of a top-level window, higher in front: 0 ordinary, 1 topmost, 2 menus and
// hints.
int LayerOf(const Window& w);
constexpr int TopLayer = 2;
// The first top-level window in TopLevelsTopFirst's order for which `test(window)` holds, or
// nullptr; walks the list in place (for the searches made at every message), so `test` must not
// create, destroy or reorder top-level windows.
template <typename Test> Window* FindTopLevelTopFirst(Test test);
// Moves a top-level window to the top of its siblings (on the display too).
void RaiseTopLevel(Window& w);
display::SurfaceKind KindOf(DWORD style, DWORD exStyle, bool hasOwner);
// Gives a top-level window a new owner (nullptr: none), and its surface the kind that goes with
// it (an owned pop-up is a dialog of its owner); false where that would make a loop of owners.
bool SetOwner(Window& w, HWND owner);
// WM_WINDOWPOSCHANGED, then WM_MOVE and WM_SIZE as they apply.
void SendPositionMessages(Window& w, bool moved, bool sized);
// ---- the application icon (UserIcon.cpp): whether a window shows it, and handing it over.
bool WantsApplicationIcon(const Window& w);
void GiveApplicationIcon(const Window& w);

// ---- geometry (UserNonClient.cpp)
struct Insets {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
Insets NonClientInsets(DWORD style, DWORD exStyle);
int CaptionHeight(DWORD style); // 0 without a caption
raster::Rect WindowRectInSurface(const Window& w);
raster::Rect ClientRectInSurface(const Window& w);
raster::Rect ClientRectLocal(const Window& w); // (0, 0, client width, client height)
raster::Point SurfaceOriginOnScreen(const Window& w);
// Screen position of a window's client (0, 0).
raster::Point ClientOriginOnScreen(const Window& w);
LRESULT HitTest(Window& w, POINT screen);
void DrawNonClient(Window& w);
void StartCaptionMove(Window& w, POINT screen);
void OpenSystemMenu(Window& w);

// ---- painting (UserPaint.cpp)
// What of the window is not covered (client area or whole window), in surface coordinates.
raster::Region VisibleRegion(const Window& w, bool clientOnly);
// Every shown window of the tree that shows pixels of `area` (surface coordinates) is to be
// painted there again, its background erased.
void InvalidateArea(Window& top, const raster::Region& area);
// The window and everything in it are to be painted again, frames included.
void InvalidateTree(Window& w);
void ClearUpdateTree(Window& w);
bool NeedsPaint(const Window& w);
// Marks the window's frame to be drawn again.
void MarkFrameDirty(Window& w);
// The first shown window to paint, parents before children, topmost top-level first.
Window* FindWindowToPaint(HWND filter);
void PaintNow(Window& w); // frame and client of this window only
void PaintTreeNow(Window& w);
HDC MakeWindowDC(Window& w, bool clientOnly, const raster::Region* limit);
bool ReleaseWindowDC(HDC hdc);
void DropWindowDCs(HWND hwnd);
void CollectDamage();
void PresentDamage();
void PresentWhole(Window& top);

// ---- messages (UserMessages.cpp)
bool Matches(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax);
// Dispatches everything pending without letting time pass; false once WM_QUIT was taken.
bool DispatchAllPending();
// Backend().Wait(deadline), and the events it returns taken in. While it waits, whatever makes a
// message pending (posting, a timer, something to paint) calls WakeWaiting so it returns.
void WaitForEvents(std::optional<display::Millis> deadline);
void WakeWaiting();

// ---- input (UserInput.cpp)
void TakeEvents(const std::vector<display::InputEvent>& events);
// Makes the oldest raw input event into its message (if any); false when there was none.
bool TranslateNextInput();
// Brings our idea of the active window in line with the backend's.
void ReconcileActivation(bool byClick);
void Activate(Window* w, bool byClick);
// A window is going: nothing of the input state may point at it afterwards.
void ForgetInputOf(Window& w);
void SetFocusInternal(HWND hwnd);
// A top-level window that can become the active window now.
bool CanBeActivated(const Window& w);

// ---- timers (UserTimers.cpp)
std::optional<MSG> TakeTimer(HWND filter, UINT filterMin, UINT filterMax, bool remove);
std::optional<display::Millis> EarliestDeadline();
void KillWindowTimers(HWND hwnd);
void KillAllTimers();

template <typename Test> Window* FindTopLevelTopFirst(Test test) {
    const std::vector<HWND>& list = User().TopLevels; // bottom to top
    for (int layer = TopLayer; layer >= 0; --layer)
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (Window* w = LookUp(*it); w && LayerOf(*w) == layer && test(*w))
                return w;
    return nullptr;
}

} // namespace win
