#pragma once
// What a test or a scenario script sees of the modal pieces of USER while they run: the message
// boxes and the pop-up menu that are open, and a way to answer them without synthesising input.
#include "platform/win/Windows.h"

#include <string>
#include <utility>
#include <vector>

namespace win {

struct OpenMessageBox {
    HWND Window = nullptr;
    std::string Text;
    std::string Caption; // as shown: "Fehler" when MessageBox was given no caption
    UINT Type = 0;
    std::vector<std::pair<int, RECT>> Buttons; // id and rectangle in screen coordinates
};
// Every message box that is up, the innermost (the one taking input) last.
std::vector<OpenMessageBox> OpenMessageBoxes();
// Ends the box's modal loop as if its button `id` (IDOK, IDCANCEL) had been pressed; false when
// `box` is not an open message box or has no such button.
bool PressMessageBoxButton(HWND box, int id);

// The window of the pop-up menu being tracked, or NULL.
HWND OpenPopupMenu();
// The entries of the open pop-up menu in order: the text given to AppendMenu ("" for a
// separator) and the entry's rectangle in screen coordinates. Empty when no menu is open.
std::vector<std::pair<std::string, RECT>> PopupMenuItems();

} // namespace win
