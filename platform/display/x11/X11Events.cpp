#include "platform/display/Backend.h"

namespace display {
// X.h defines Expose as a macro; name our event type before it is included.
constexpr InputEvent::Type ExposeEventType = InputEvent::Type::Expose;
} // namespace display

#include "platform/display/x11/X11Events.h"
#include "platform/display/x11/X11Input.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

namespace display {

namespace {

bool ButtonOf(unsigned xButton, display::Button& out) {
    switch (xButton) {
    case Button1:
        out = Button::Left;
        return true;
    case Button2:
        out = Button::Middle;
        return true;
    case Button3:
        out = Button::Right;
        return true;
    default:
        return false; // wheel and extra buttons mean nothing to the program
    }
}

InputEvent EventOf(const X11Surface& s, InputEvent::Type type) {
    InputEvent ev;
    ev.Surface = s.Id;
    ev.EventType = type;
    return ev;
}

} // namespace

constexpr std::array<X11Events::Handler, LASTEvent> X11Events::MakeHandlers() {
    std::array<Handler, LASTEvent> t{};
    t[MotionNotify] = &X11Events::OnMotion;
    t[EnterNotify] = t[LeaveNotify] = &X11Events::OnCrossing;
    t[ButtonPress] = t[ButtonRelease] = &X11Events::OnButton;
    t[KeyPress] = t[KeyRelease] = &X11Events::OnKey;
    t[FocusIn] = t[FocusOut] = &X11Events::OnFocus;
    t[ClientMessage] = &X11Events::OnMessage;
    t[ReparentNotify] = &X11Events::OnReparent;
    t[ConfigureNotify] = &X11Events::OnConfigure;
    t[Expose] = &X11Events::OnExpose;
    t[MapNotify] = &X11Events::OnMap;
    t[PropertyNotify] = &X11Events::OnProperty;
    t[VisibilityNotify] = &X11Events::OnVisibility;
    return t;
}

const std::array<X11Events::Handler, LASTEvent> X11Events::Handlers = MakeHandlers();

void X11Events::Drain(Out& out, bool read) {
    const unsigned managers = FConnection.WmGeneration();
    XEvent e;
    while (!FConnection.IsLost() && FConnection.NextEvent(e, read)) {
        read = false;
        Handle(e, out);
    }
    if (!FConnection.IsLost() && managers != FConnection.WmGeneration())
        FStacking.ManagerChanged();
    if (!FConnection.IsLost())
        FPlacement.FollowDesktop(out);
    if (FConnection.IsLost() && !FLostReported) {
        FLostReported = true;
        InputEvent ev;
        ev.EventType = InputEvent::Type::ConnectionLost;
        out.push_back(ev);
    }
}

void X11Events::Handle(XEvent& e, Out& out) {
    if (e.type == MappingNotify) {
        XRefreshKeyboardMapping(&e.xmapping);
        return;
    }
    if (e.xany.window == FConnection.Root()) {
        OnRoot(e);
        return;
    }
    X11Surface* s = FSurfaces.FindWindow(e.xany.window);
    if (!s) {
        FConnection.NoteForeignEvent(e);
        return;
    }
    if (e.type >= 0 && e.type < LASTEvent)
        if (Handler handler = Handlers[std::size_t(e.type)])
            (this->*handler)(e, *s, out);
}

void X11Events::OnRoot(XEvent& e) {
    // First, so that what the connection fetched ahead of a changed property is dropped.
    FConnection.NoteRootEvent(e);
    if (e.type == PropertyNotify && (e.xproperty.atom == FConnection.Atoms().NetSupportingWmCheck ||
                                     e.xproperty.atom == FConnection.Atoms().NetSupported))
        FConnection.RefreshWmSupport();
}

// What every pointer event tells: where the window really is (the pointer's place on the screen
// less its place in the window; a place nobody told of, or a false one believed, is mended before
// the event), and the pointer's place in the window and on the screen.
template <typename PointerEvent>
InputEvent X11Events::PointerEventOf(X11Surface& s, InputEvent::Type type, const PointerEvent& p,
                                     Out& out) {
    if (p.same_screen) {
        const raster::Point origin{p.x_root - p.x, p.y_root - p.y};
        if (FPlacement.SeenAt(s, p.serial, origin))
            FPlacement.TellMoved(s, origin, out);
    }
    InputEvent ev = EventOf(s, type);
    ev.Position = {p.x, p.y};
    ev.Beyond = s.Beyond(ev.Position);
    ev.Screen = FPlacement.Map().FromScreen(raster::Point{p.x_root, p.y_root});
    ev.Modifiers = ModifiersFromState(p.state);
    return ev;
}

void X11Events::OnMotion(XEvent& e, X11Surface& s, Out& out) {
    const InputEvent ev = PointerEventOf(s, InputEvent::Type::MouseMove, e.xmotion, out);
    // Only the latest position of a burst of motion matters.
    if (!out.empty() && out.back().EventType == InputEvent::Type::MouseMove &&
        out.back().Surface == s.Id)
        out.back() = ev;
    else
        out.push_back(ev);
}

void X11Events::OnCrossing(XEvent& e, X11Surface& s, Out& out) {
    // What grabs (a menu's) and child windows make of the pointer tells nothing.
    const XCrossingEvent& c = e.xcrossing;
    if (c.mode != NotifyNormal || c.detail == NotifyInferior)
        return;
    // Entering tells where the pointer is, as a move would: a window that appears under a
    // resting pointer learns of it too.
    out.push_back(PointerEventOf(
        s, e.type == EnterNotify ? InputEvent::Type::MouseMove : InputEvent::Type::PointerLeft, c,
        out));
}

void X11Events::OnButton(XEvent& e, X11Surface& s, Out& out) {
    display::Button button;
    if (!ButtonOf(e.xbutton.button, button))
        return;
    const bool down = e.type == ButtonPress;
    InputEvent ev = PointerEventOf(
        s, down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp, e.xbutton, out);
    ev.MouseButton = button;
    if (down)
        ev.Modifiers |= ModifierOfButton(button);
    else
        ev.Modifiers &= ~ModifierOfButton(button);
    // A click into a window activates it, with or without a window manager.
    if (down && s.Managed() && FFocus.Active() != s.Id) {
        FStacking.Clicked(s);
        FFocus.Activate(s, e.xbutton.time);
    }
    out.push_back(ev);
}

void X11Events::OnKey(XEvent& e, X11Surface& s, Out& out) {
    // The key's symbol under its modifiers; KeyText makes the text from it. Not through
    // XLookupString, whose text in the locale's encoding would load libX11's locale database and
    // its converters at the first key (some 300 KiB resident), for text we do not use.
    KeySym produced = NoSymbol;
    unsigned consumed = 0;
    if (!XkbLookupKeySym(FConnection.Dpy(), KeyCode(e.xkey.keycode), e.xkey.state, &consumed,
                         &produced))
        produced = NoSymbol;
    KeySym unshifted = XLookupKeysym(&e.xkey, 0);
    const bool down = e.type == KeyPress;
    InputEvent ev = EventOf(s, down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
    ev.Key = VirtualKeyFromKeySyms(unshifted, produced);
    unsigned before = ModifiersFromState(e.xkey.state);
    ev.Modifiers = down ? before | ModifierOfKey(ev.Key) : before & ~ModifierOfKey(ev.Key);
    ev.Position = {e.xkey.x, e.xkey.y};
    ev.Screen = FPlacement.Map().FromScreen(raster::Point{e.xkey.x_root, e.xkey.y_root});
    if (down)
        ev.Text = KeyText(produced, before);
    out.push_back(ev);
}

void X11Events::OnFocus(XEvent& e, X11Surface& s, Out& out) {
    FFocus.Changed(s, e.xfocus, out);
}

void X11Events::OnMessage(XEvent& e, X11Surface& s, Out& out) {
    const X11Atoms& atoms = FConnection.Atoms();
    if (e.xclient.message_type != atoms.WmProtocols || e.xclient.format != 32)
        return;
    if (Atom(e.xclient.data.l[0]) == atoms.NetWmPing) {
        // Answering the manager's ping keeps it from offering to kill us.
        e.xclient.window = FConnection.Root();
        XSendEvent(FConnection.Dpy(), FConnection.Root(), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        return;
    }
    if (Atom(e.xclient.data.l[0]) == atoms.WmDeleteWindow)
        out.push_back(EventOf(s, InputEvent::Type::Close));
}

void X11Events::OnReparent(XEvent& e, X11Surface& s, Out&) {
    s.Reframed = e.xreparent.parent != FConnection.Root();
}

void X11Events::OnConfigure(XEvent& e, X11Surface& s, Out& out) {
    FPlacement.Resized(s, e.xconfigure);
    raster::Point at;
    if (FPlacement.MovedByOthers(s, e.xconfigure, at))
        FPlacement.TellMoved(s, at, out);
}

void X11Events::OnExpose(XEvent& e, X11Surface& s, Out& out) {
    // The window's background is its backing pixmap: the server has already restored the
    // pixels. One event per burst tells the caller.
    if (e.xexpose.count != 0)
        return;
    // A window becomes viewable with its frame, which tells us by the exposure alone.
    FFocus.Mapped(s);
    out.push_back(EventOf(s, ExposeEventType));
}

void X11Events::OnMap(XEvent&, X11Surface& s, Out& out) {
    if (!FPlacement.PutWhereAsked(s, out))
        return;
    // Only a mapped window can take the focus (under a manager: once it has mapped it).
    FFocus.Mapped(s);
}

void X11Events::OnProperty(XEvent& e, X11Surface& s, Out&) {
    if (e.xproperty.atom == FConnection.Atoms().NetFrameExtents)
        FPlacement.FrameChanged(s);
    if (e.xproperty.atom != FConnection.Atoms().NetWmState || s.Kind != SurfaceKind::Topmost ||
        !s.Shown)
        return;
    // A manager may drop the state by deleting the property (fvwm does, at the map).
    if (e.xproperty.state == PropertyNewValue)
        FStacking.KeepAbove(s);
    else
        FStacking.StateDeleted(s);
}

void X11Events::OnVisibility(XEvent& e, X11Surface& s, Out&) {
    // In a manager's frame the client still tells its own visibility: the frame's covering.
    if (s.Kind != SurfaceKind::Topmost || !s.Shown)
        return;
    if (e.xvisibility.state == VisibilityUnobscured)
        FStacking.Uncovered(s);
    else
        FStacking.Covered(s);
}

} // namespace display
