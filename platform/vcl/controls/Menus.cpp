#include "platform/vcl/controls/Menus.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/Hints.h"
#include "platform/vcl/controls/UtilityWindow.h"
#include "platform/vcl/controls/WinControl.h"

#include <algorithm>

namespace {

UINT NextCommand() {
    static UINT last = 0;
    return ++last;
}

} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FCommand(NextCommand()) {}

TMenuItem::~TMenuItem() {
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        Remove(item);
        item->Free();
    }
    if (FParent)
        FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (%d)", {index});
    return FItems[std::size_t(index)];
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) {
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item)
        return;
    if (item->FParent)
        throw EMenuError("Menu item is already inserted");
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == item)
            throw EMenuError("Menu item cannot contain itself");
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (%d)", {index});
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
}

TMenuItem* TMenuItem::Find(UINT command) {
    if (command == FCommand)
        return this;
    for (TMenuItem* item : FItems)
        if (TMenuItem* found = item->Find(command))
            return found;
    return nullptr;
}

void TMenuItem::Click() {
    if (FEnabled && OnClick.Assigned())
        OnClick(this);
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    if (FParent)
        FParent->Remove(this);
    if (auto* menu = dynamic_cast<TPopupMenu*>(parent))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
    else if (parent)
        throw EMenuError("A menu item lies in a menu or in a menu item");
}

TComponent* TMenuItem::GetParentComponent() const {
    if (FParent && FParent->FMenu)
        return FParent->FMenu;
    return FParent;
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    for (TMenuItem* item : FItems)
        if (item->Owner() == root)
            proc(item);
}

TPopupMenu::TPopupMenu(TComponent* owner)
    : TComponent(owner), FItems(std::make_unique<TMenuItem>(nullptr)) {
    FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
    DeallocateHWnd(FWindow);
    FWindow = nullptr;
    FItems.reset();
}

void TPopupMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    FItems->GetChildren(proc, root);
}

void TPopupMenu::Popup(int x, int y) {
    CancelHint();
    if (OnPopup.Assigned())
        OnPopup(this);
    if (!FWindow || !IsWindow(FWindow)) {
        FWindow = AllocateHWnd(TWndMethod::Bind(this, &TPopupMenu::WndProc));
        if (!FWindow)
            throw EOutOfResources("Fenster kann nicht erzeugt werden");
    }
    HMENU menu = CreatePopupMenu();
    if (!menu)
        throw EOutOfResources("Menü kann nicht erzeugt werden");
    for (const TMenuItem* item : FItems->FItems) {
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        if (!item->Enabled())
            flags |= MF_GRAYED;
        if (item->Checked())
            flags |= MF_CHECKED;
        AppendMenu(menu, flags, item->Command(), item->Caption().c_str());
    }
    // The choice comes back as a posted command, so that its handler runs once the menu has
    // closed and the loop that opened it has returned.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, FWindow, nullptr);
    DestroyMenu(menu);
}

void TPopupMenu::WndProc(TMessage& message) {
    if (message.Msg != WM_COMMAND) {
        message.Result = DefWindowProc(FWindow, message.Msg, message.WParam, message.LParam);
        return;
    }
    message.Result = 0;
    // An item freed since the menu closed is found no more.
    TMenuItem* item = FItems->Find(UINT(message.WParam));
    if (!item || item == FItems.get())
        return;
    try {
        item->Click();
    } catch (...) {
        if (!HandleDispatchException)
            throw;
        HandleDispatchException(this);
    }
}

namespace {

[[maybe_unused]] const bool MenusRegistered =
    TClassInfo::Register<TMenuItem, TComponent>("TMenuItem")
        .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
        .Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
        .Default(false)
        .Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled)
        .Default(true)
        .Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible)
        .Default(true)
        .Event("OnClick", &TMenuItem::OnClick, &TMenuItem::OnClick) &&
    TClassInfo::Register<TPopupMenu, TComponent>("TPopupMenu")
        .Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup)
        .Default(true)
        .Event("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::OnPopup);

} // namespace
