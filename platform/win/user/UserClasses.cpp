// Window classes: a name, a window procedure and an erase brush, registered once per run.
#include "platform/win/kernel/Heaps.h"
#include "platform/win/user/UserState.h"

#include <algorithm>
#include <cctype>

namespace win {

// Class names compare without regard to ASCII case, as the platform's do.
static bool SameName(const std::string& a, const char* b) {
    std::size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const WindowClass* FindClass(const char* name) {
    UserState* u = UserIfRunning();
    if (!u || !name)
        return nullptr;
    for (const auto& c : u->Classes)
        if (SameName(c->Name, name))
            return c.get();
    return nullptr;
}

} // namespace win

BOOL RegisterClass(const WNDCLASS* wc) {
    using namespace win;
    UserState* u = UserIfRunning();
    if (!u || !wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc)
        return FALSE;
    if (FindClass(wc->lpszClassName))
        return FALSE;
    if (!HeapCharge(HeapRecord::WindowClass))
        return FALSE;
    auto c = std::make_unique<WindowClass>();
    c->Name = wc->lpszClassName;
    c->Style = wc->style;
    c->Proc = wc->lpfnWndProc;
    c->Background = wc->hbrBackground;
    c->Cursor = wc->hCursor;
    u->Classes.push_back(std::move(c));
    return TRUE;
}
