#pragma once
// Pop-up menus: a tree of menu items under a TPopupMenu, shown as the platform's pop-up menu at
// a screen point. A context-menu request (a right press over a control or a form's caption bar,
// Shift+F10, the Menu key) opens the pop-up menu of the control or of its nearest parent that has
// one: TControl::DoContextPopup.
//
// Menu items are owned by the form like any component; their parent is the menu or the item
// they lie under, which is how a form file nests them:
//
//   object PopupMenu1: TPopupMenu
//     object Ende1: TMenuItem
//       Caption = '&Ende'
//       OnClick = Ende1Click
//     end
//   end
#include "platform/vcl/classes/Component.h"
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/controls/Control.h"
#include "platform/win/Windows.h"

#include <memory>
#include <string>
#include <vector>

VANTREL_DECLARE_EXCEPTION(EMenuError, Exception);

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    // Frees its sub-items and leaves its parent.
    ~TMenuItem() override;

    // "&" marks the access key ("&&" is an ampersand); "-" makes the item a separator line.
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption) { FCaption = caption; }
    bool IsLine() const { return FCaption == "-"; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled) { FEnabled = enabled; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked) { FChecked = checked; }
    // A hidden item is left out of the menu.
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible) { FVisible = visible; }

    TNotifyEvent OnClick;

    // The sub-items in order.
    int Count() const { return int(FItems.size()); }
    // Out of range raises EListError.
    TMenuItem* Items(int index) const;
    int IndexOf(const TMenuItem* item) const;
    // Takes item as the last (or index-th) sub-item; an item can lie under one parent only, and
    // never under itself or one of its own sub-items (EMenuError).
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    // Takes item out without freeing it; nothing happens when it is not a sub-item.
    void Remove(TMenuItem* item);
    TMenuItem* Parent() const { return FParent; }

    // The command number the platform's menu reports for this item: unique in the process.
    UINT Command() const { return FCommand; }
    // The sub-item (at any depth, this item included) with that command number, or nullptr.
    TMenuItem* Find(UINT command);

    // Runs OnClick when the item is enabled.
    virtual void Click();

    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;
    bool HasParent() const override { return true; }
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

private:
    friend class TPopupMenu;
    std::string FCaption;
    bool FEnabled = true;
    bool FChecked = false;
    bool FVisible = true;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TComponent* FMenu = nullptr; // the pop-up menu whose root this is, for GetParentComponent
    UINT FCommand = 0;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;

    // The menu's root item; its sub-items are the menu's entries.
    TMenuItem* Items() const { return FItems.get(); }
    // Whether a right press opens the menu by itself (the default); else only Popup does.
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool autoPopup) { FAutoPopup = autoPopup; }

    // Runs OnPopup, then shows the visible entries with their top-left corner at the screen
    // point (kept on the screen) and waits until the menu closes. The chosen entry's OnClick
    // runs after the menu has closed, from the message loop. Nested sub-items show as plain
    // entries: the platform's pop-up menus have no cascades. Raises EOutOfResources when the
    // platform has no menu or window left.
    virtual void Popup(int x, int y);

    TNotifyEvent OnPopup;

    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

private:
    void WndProc(TMessage& message);

    std::unique_ptr<TMenuItem> FItems;
    bool FAutoPopup = true;
    HWND FWindow = nullptr; // receives the chosen entry's command
};
