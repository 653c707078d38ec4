#include "platform/display/x11/X11Focus.h"

#include <cstdio>

namespace display {

void X11Focus::Activate(X11Surface& s, Time time) {
    if (!s.Managed() || FConnection.IsLost())
        return;
    if (!s.Shown) {
        s.ActivateWhenMapped = true;
        return;
    }
    const X11Atoms& atoms = FConnection.Atoms();
    if (FConnection.WmSupports(atoms.NetActiveWindow)) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = s.Win;
        e.xclient.message_type = atoms.NetActiveWindow;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1; // from an application
        e.xclient.data.l[1] = long(time);
        e.xclient.data.l[2] = long(ActiveWindow());
        XSendEvent(Dpy(), FConnection.Root(), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else if (!Viewable(s)) {
        // Only a viewable window can take the focus: one the manager has not mapped yet, or
        // whose frame it has not, takes it when it shows.
        s.ActivateWhenMapped = true;
        return;
    } else {
        XSetInputFocus(Dpy(), s.Win, RevertToParent, time);
    }
    XFlush(Dpy());
}

void X11Focus::Mapped(X11Surface& s) {
    if (!s.ActivateWhenMapped)
        return;
    s.ActivateWhenMapped = false;
    Activate(s, CurrentTime);
}

void X11Focus::Changed(X11Surface& s, const XFocusChangeEvent& f, std::vector<InputEvent>& out) {
    // Grabs (our own pop-up menu's among them) move the keyboard for a while without changing
    // which window is active.
    if (f.mode == NotifyGrab || f.mode == NotifyUngrab || !s.Managed())
        return;
    if (f.detail == NotifyPointer || f.detail == NotifyPointerRoot ||
        f.detail == NotifyDetailNone || f.detail == NotifyInferior)
        return;
    InputEvent ev;
    if (f.type == FocusIn) {
        if (FActive == s.Id)
            return;
        if (FActive) {
            ev.EventType = InputEvent::Type::Deactivate;
            ev.Surface = FActive;
            out.push_back(ev);
        }
        FActive = s.Id;
        ev.EventType = InputEvent::Type::Activate;
        ev.Surface = s.Id;
        out.push_back(ev);
    } else if (FActive == s.Id) {
        FActive = 0;
        ev.EventType = InputEvent::Type::Deactivate;
        ev.Surface = s.Id;
        out.push_back(ev);
    }
}

// The active window is going away. A manager chooses who is next; without one the focus would
// fall to the root, so it goes to the owner as it does on the platform.
void X11Focus::Leaving(X11Surface& s) {
    ReleaseGrab(s);
    if (FActive != s.Id || FConnection.HasWindowManager() || !s.Owner)
        return;
    if (X11Surface* owner = FSurfaces.Find(s.Owner); owner && owner->Shown)
        Activate(*owner, CurrentTime);
}

void X11Focus::Forget(SurfaceId id) {
    if (FActive == id)
        FActive = 0;
}

void X11Focus::Grab(X11Surface& s) {
    const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    bool pointer = XGrabPointer(Dpy(), s.Win, True, mask, GrabModeAsync, GrabModeAsync, None, None,
                                CurrentTime) == GrabSuccess;
    // Keys all go to the menu, also those that would reach our focused window.
    bool keyboard = XGrabKeyboard(Dpy(), s.Win, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
                    GrabSuccess;
    s.Grabbing = true;
    if (!pointer || !keyboard)
        Refused(pointer, keyboard);
}

// Another program holding a grab leaves the menu without clicks from outside; it still works by
// its own input, so this is worth a note, not a failure: one while the menus are open, however
// often a closing submenu hands the grab back. A button held over another window grabs the
// pointer for that window until it is let go; that refusal says nothing of other programs.
void X11Focus::Refused(bool pointer, bool keyboard) {
    if (FRefusalTold)
        return;
    if (!pointer && ButtonHeld())
        pointer = true;
    if (pointer && keyboard)
        return;
    FRefusalTold = true;
    std::fprintf(stderr, "vantrel: the pop-up menu could not grab the %s\n",
                 !pointer ? "pointer" : "keyboard");
}

bool X11Focus::ButtonHeld() {
    Window root = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned state = 0;
    const unsigned buttons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    return XQueryPointer(Dpy(), FConnection.Root(), &root, &child, &rootX, &rootY, &x, &y,
                         &state) &&
           (state & buttons);
}

void X11Focus::ReleaseGrab(X11Surface& s) {
    if (!s.Grabbing)
        return;
    s.Grabbing = false;
    XUngrabPointer(Dpy(), CurrentTime);
    XUngrabKeyboard(Dpy(), CurrentTime);
    // A menu still open below (the parent of a submenu) takes the grab back.
    X11Surface* next = nullptr;
    for (X11Surface& other : FSurfaces)
        if (&other != &s && other.Shown && other.Kind == SurfaceKind::PopupMenu &&
            (!next || other.RaiseOrder > next->RaiseOrder))
            next = &other;
    if (next)
        Grab(*next);
    else
        FRefusalTold = false; // the next menu opened is told of anew
}

bool X11Focus::Viewable(const X11Surface& s) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(Dpy(), s.Win, &attributes) && attributes.map_state == IsViewable;
}

Window X11Focus::ActiveWindow() {
    X11Surface* s = FSurfaces.Find(FActive);
    return s ? s->Win : None;
}

} // namespace display
