// The keyboard of a windowed control: key messages with the form's key preview and the dialog
// keys, typed characters and access keys, the tab order that Tab walks, and the focus events.
#include "platform/vcl/controls/WinControl.h"

#include "platform/vcl/controls/Hints.h"
#include "platform/win/user/AccessKeys.h"

#include <algorithm>
#include <limits>

namespace {

// GetKeyState sets the high bit while a key is down, which makes the result negative; the toggle
// state in the low bit does not disturb the test.
TShiftState KeyShift() {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0)
        shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0)
        shift.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0)
        shift.Include(ssAlt);
    return shift;
}

} // namespace

// Offers the key to a previewing form, then to this control, then to the form as a dialog key. It
// goes by reference: a handler that sets it to 0 ends the chain, and one that sets another key has
// the later steps see that one.
bool TWinControl::KeyMessage(TMessage& message) {
    bool down = message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN;
    if (down)
        HintsSeeInput(this, message);
    WORD key = WORD(message.WParam);
    TShiftState shift = KeyShift();
    TWinControl* form = TopLevel();
    // With key preview on, the form sees its controls' keys first; a key it sets to 0 is used.
    if (form != this && form->PreviewKeys()) {
        if (down)
            form->KeyDown(key, shift);
        else
            form->KeyUp(key, shift);
        if (key == 0)
            return true;
    }
    if (down)
        KeyDown(key, shift);
    else
        KeyUp(key, shift);
    if (key == 0)
        return true;
    // Keys held with Alt come as WM_SYSKEYDOWN and so do not count as dialog keys.
    if (message.Msg == WM_KEYDOWN && (key == VK_RETURN || key == VK_ESCAPE || key == VK_TAB) &&
        form->DialogKey(key, shift))
        return true;
    message.WParam = key;
    return false;
}

// Walks a copy, since a handler run by a child may add or remove controls. The first child to use
// the key ends the walk.
bool TWinControl::DialogKey(WORD key, TShiftState shift) {
    std::vector<TControl*> controls = FControls;
    for (TControl* c : controls)
        if (auto* win = dynamic_cast<TWinControl*>(c); win && win->Visible() && win->Enabled())
            if (win->DialogKey(key, shift))
                return true;
    return false;
}

bool TWinControl::DialogChar(char32_t key) {
    std::vector<TControl*> controls = FControls;
    for (TControl* c : controls)
        if (c->Visible() && c->Enabled() && c->DialogChar(key))
            return true;
    return false;
}

bool TWinControl::CharMessage(TMessage& message) {
    TWinControl* form = TopLevel();
    if (message.Msg == WM_SYSCHAR) {
        if (!form->DialogChar(win::LowerKey(char32_t(message.WParam))))
            return false;
        message.Result = 0;
        return true;
    }
    // Kept as typed: the access key below is looked up from this, even when a handler has put
    // another character into c.
    char32_t typed = char32_t(message.WParam);
    char c = char(message.WParam);
    if (form != this && form->PreviewKeys())
        form->KeyPress(c);
    if (c != 0)
        KeyPress(c);
    if (c == 0)
        return true;
    // A letter that the focused control does not type is an access key, as with Alt.
    if (!WantsChars() && typed > U' ' && form->DialogChar(win::LowerKey(typed)))
        return true;
    // Through unsigned char, or a character above 127 would be sign-extended where char is signed:
    // 0xE4 must stay 228.
    message.WParam = WPARAM(static_cast<unsigned char>(c));
    return false;
}

std::vector<TWinControl*> TWinControl::TabList() const {
    std::vector<TWinControl*> children;
    for (TControl* c : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(c))
            children.push_back(win);
    // A negative TabOrder ranks last, and the stable sort keeps equal ranks in the order of
    // FControls: orders 2, -1, 0 come out as 0, 2, -1.
    std::stable_sort(children.begin(), children.end(), [](TWinControl* a, TWinControl* b) {
        auto rank = [](TWinControl* w) {
            return w->FTabOrder < 0 ? std::numeric_limits<int>::max() : w->FTabOrder;
        };
        return rank(a) < rank(b);
    });
    std::vector<TWinControl*> out;
    for (TWinControl* c : children) {
        if (c->FTabStop && c->CanFocus())
            out.push_back(c);
        // Asked also of a child that is no tab stop itself, so that a plain container still leads
        // to the controls it holds.
        std::vector<TWinControl*> inner = c->TabList();
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

bool TWinControl::SelectNext(TWinControl* current, bool forward) {
    std::vector<TWinControl*> list = TabList();
    if (list.empty())
        return false;
    auto it = std::find(list.begin(), list.end(), current);
    std::size_t n = list.size();
    // Going back adds n - 1 instead of subtracting 1, as the index is unsigned: with 4 controls, 0
    // goes to (0 + 3) % 4 = 3. A current outside the list leads to the first or last control.
    std::size_t next;
    if (it == list.end())
        next = forward ? 0 : n - 1;
    else
        next = (std::size_t(it - list.begin()) + (forward ? 1 : n - 1)) % n;
    list[next]->SetFocus();
    return true;
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown.Assigned())
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp.Assigned())
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress.Assigned())
        OnKeyPress(this, key);
}

void TWinControl::DoEnter() {
    if (OnEnter.Assigned())
        OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit.Assigned())
        OnExit(this);
}
