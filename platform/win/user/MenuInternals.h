#pragma once
// Between the menu objects, the pop-up menu tracker and the message box: shared inside the
// window layer only.
#include "platform/win/Windows.h"
#include "platform/win/user/AccessKeys.h"

#include <string>
#include <utility>
#include <vector>

namespace win {

struct MenuItemData {
    UINT Flags = 0; // MF_*
    UINT Id = 0;
    std::string Text; // as given: "&" access key, optional "\t" and the right-hand part
};

// The items of a live menu, or nullptr for a stale or foreign handle. The pointer is valid until
// the menu is changed or destroyed.
const std::vector<MenuItemData>* FindMenuItems(HMENU menu);

// The face of menus and dialogs: the platform's proportional sans-serif. The caller deletes it.
HFONT CreateUiFont();
// The end of a menu's or message box's modal loop: its window (if still there) gives up the mouse
// and goes, and its font is deleted.
void CloseModalWindow(HWND window, HFONT font);

// Closes the pop-up menu being tracked, without a command; false when none is open. Modal
// windows call it before they take the input.
bool CancelPopupMenu();

// Text split for drawing: the part left of the first tab and the part right of it.
struct MenuLabel {
    std::string Left;
    std::string Right;
};
MenuLabel SplitMenuText(const std::string& text);

// Runs its action when the scope is left, also by an exception that a window procedure let
// escape through a modal loop, so the loop's state never outlives it.
template <typename F> class ScopeExit {
public:
    explicit ScopeExit(F action) : FAction(std::move(action)) {}
    ~ScopeExit() { FAction(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F FAction;
};

} // namespace win
