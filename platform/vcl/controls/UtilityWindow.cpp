#include "platform/vcl/controls/UtilityWindow.h"

#include <map>

namespace {

constexpr const char* UtilityClassName = "VantrelUtilityWindow";

// The method of each live utility window. A map rather than the window's user data, so that a
// window the system destroyed on its own leaves nothing to free behind.
std::map<HWND, TWndMethod>& Methods() {
    static std::map<HWND, TWndMethod> methods;
    return methods;
}

LRESULT UtilityWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto found = Methods().find(hwnd);
    if (found == Methods().end())
        return DefWindowProc(hwnd, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    TWndMethod method = found->second; // the method may deallocate its own window
    method(message);
    return message.Result;
}

} // namespace

HWND AllocateHWnd(TWndMethod method) {
    // The class table belongs to one run of the window system, so the class is registered
    // whenever it is missing; a second registration is refused and harmless.
    WNDCLASS wc;
    wc.lpfnWndProc = UtilityWindowProc;
    wc.lpszClassName = UtilityClassName;
    RegisterClass(&wc);
    HWND hwnd = CreateWindowEx(0, UtilityClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                               nullptr, nullptr);
    if (hwnd)
        Methods()[hwnd] = method;
    return hwnd;
}

void DeallocateHWnd(HWND window) {
    if (!window)
        return;
    Methods().erase(window);
    if (IsWindow(window))
        DestroyWindow(window);
}
