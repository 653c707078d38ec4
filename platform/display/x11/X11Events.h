#pragma once
// X events in the platform's terms. Each kind of event of one of our windows has a function of
// its own, found through a table by the event's type; events of the root and of other programs'
// windows tell the connection of desktop and manager changes.
#include "platform/display/Backend.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11Focus.h"
#include "platform/display/x11/X11Placement.h"
#include "platform/display/x11/X11Stacking.h"
#include "platform/display/x11/X11SurfaceList.h"

#include <array>
#include <vector>

namespace display {

class X11Events {
public:
    X11Events(X11Connection& connection, X11SurfaceList& surfaces, X11Placement& placement,
              X11Stacking& stacking, X11Focus& focus)
        : FConnection(connection), FSurfaces(surfaces), FPlacement(placement), FStacking(stacking),
          FFocus(focus) {}

    // Handles the events xcb holds; `read`: the socket has something, read it once first. A
    // lost connection is told once, as a ConnectionLost event.
    void Drain(std::vector<InputEvent>& out, bool read);

    using Out = std::vector<InputEvent>;
    using Handler = void (X11Events::*)(XEvent& e, X11Surface& s, Out& out);

private:
    void Handle(XEvent& e, Out& out);
    void OnRoot(XEvent& e);

    // The platform's event of an X pointer event (motion, crossing, button) of the window; a
    // place of the window that it shows and that is news goes out first, as a Moved event.
    template <typename PointerEvent>
    InputEvent PointerEventOf(X11Surface& s, InputEvent::Type type, const PointerEvent& p,
                              Out& out);

    void OnMotion(XEvent& e, X11Surface& s, Out& out);
    void OnCrossing(XEvent& e, X11Surface& s, Out& out);
    void OnButton(XEvent& e, X11Surface& s, Out& out);
    void OnKey(XEvent& e, X11Surface& s, Out& out);
    void OnFocus(XEvent& e, X11Surface& s, Out& out);
    void OnMessage(XEvent& e, X11Surface& s, Out& out);
    void OnReparent(XEvent& e, X11Surface& s, Out& out);
    void OnConfigure(XEvent& e, X11Surface& s, Out& out);
    void OnExpose(XEvent& e, X11Surface& s, Out& out);
    void OnMap(XEvent& e, X11Surface& s, Out& out);
    void OnProperty(XEvent& e, X11Surface& s, Out& out);
    void OnVisibility(XEvent& e, X11Surface& s, Out& out);

    // Indexed by the event's type; the kinds not named mean nothing to the program.
    static constexpr std::array<Handler, LASTEvent> MakeHandlers();
    static const std::array<Handler, LASTEvent> Handlers;

    X11Connection& FConnection;
    X11SurfaceList& FSurfaces;
    X11Placement& FPlacement;
    X11Stacking& FStacking;
    X11Focus& FFocus;
    bool FLostReported = false;
};

} // namespace display
