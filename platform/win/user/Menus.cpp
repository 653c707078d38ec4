// Menu objects: pop-up menus and their items, each charged to the USER heap while it lives.
#include "platform/win/Windows.h"
#include "platform/win/kernel/HandleTable.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/user/MenuInternals.h"
#include "platform/win/user/UserSubsystem.h"

#include <cstring>
#include <memory>

namespace win {
namespace {

struct Menu {
    std::vector<MenuItemData> Items;
};

HandleTable<Menu, HMENU>& Menus() {
    static HandleTable<Menu, HMENU> table;
    return table;
}

// Counts the items through the menu itself, so it must run while the menu is still in the table. A
// menu with three items gives back 3 * 24 + 32 = 104 bytes of the USER heap.
void ReleaseRecords(const Menu& menu) {
    for (std::size_t i = 0; i < menu.Items.size(); ++i)
        HeapRelease(HeapRecord::MenuItem);
    HeapRelease(HeapRecord::Menu);
}

} // namespace

const std::vector<MenuItemData>* FindMenuItems(HMENU menu) {
    Menu* m = Menus().Find(menu);
    return m ? &m->Items : nullptr;
}

void MenuShutdown() {
    auto& table = Menus();
    // Menu has no destructor that returns its charges, so they are given back here before Clear
    // drops the objects.
    for (HMENU h : table.All())
        ReleaseRecords(*table.Find(h));
    table.Clear();
}

HFONT CreateUiFont() {
    LOGFONT lf;
    // A negative height asks for the character height, not the height of the whole cell.
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    return CreateFontIndirect(&lf);
}

void CloseModalWindow(HWND window, HFONT font) {
    if (IsWindow(window)) {
        if (GetCapture() == window)
            ReleaseCapture();
        DestroyWindow(window);
    }
    DeleteObject(font);
}

MenuLabel SplitMenuText(const std::string& text) {
    auto tab = text.find('\t');
    // Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O", and a second tab would
    // stay in the right part.
    if (tab == std::string::npos)
        return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

} // namespace win

HMENU CreatePopupMenu() {
    if (!win::HeapCharge(win::HeapRecord::Menu))
        return nullptr;
    return win::Menus().Add(std::make_unique<win::Menu>());
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
    win::Menu* m = win::Menus().Find(menu);
    if (!m)
        return FALSE;
    // Cascading menus are not part of this platform: a sub-menu cannot be appended.
    if (flags & MF_POPUP)
        return FALSE;
    win::MenuItemData item;
    item.Flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    // A separator keeps Id 0 and an empty text, whatever the caller passed.
    if (!(flags & MF_SEPARATOR)) {
        if (!text)
            return FALSE;
        item.Text = text;
        item.Id = id;
    }
    // Charged after the argument checks, so a refused call leaves the count alone. ReleaseRecords
    // relies on one charge for each stored item.
    if (!win::HeapCharge(win::HeapRecord::MenuItem))
        return FALSE;
    m->Items.push_back(std::move(item));
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    win::Menu* m = win::Menus().Find(menu);
    if (!m)
        return FALSE;
    // Must come before Remove, which ends the life of the menu that m points to.
    win::ReleaseRecords(*m);
    win::Menus().Remove(menu);
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    win::Menu* m = win::Menus().Find(menu);
    return m ? int(m->Items.size()) : -1;
}
