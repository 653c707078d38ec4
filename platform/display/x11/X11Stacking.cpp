#include "platform/display/x11/X11Stacking.h"
#include "platform/display/x11/X11WindowProperties.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace display {

namespace {

// How often a topmost window asks again for the state a manager has dropped.
constexpr unsigned MostAboveRequests = 3;

} // namespace

void X11Stacking::Map(X11Surface& s) {
    s.RaiseOrder = ++FRaiseCounter;
    s.AboveRequests = 0;
    XMapRaised(Dpy(), s.Win);
    if (!FConnection.HasWindowManager())
        RestackOwn();
}

void X11Stacking::Raise(X11Surface& s) {
    // A dialog brings its owners along, so that the group stays together.
    std::vector<X11Surface*> chain{&s};
    while (chain.back()->Kind == SurfaceKind::Dialog && chain.back()->Owner && chain.size() < 16)
        if (X11Surface* owner = FSurfaces.Find(chain.back()->Owner))
            chain.push_back(owner);
        else
            break;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->RaiseOrder = ++FRaiseCounter;
    if (FConnection.HasWindowManager())
        XRaiseWindow(Dpy(), s.Win); // the manager keeps the layers
    else
        RestackOwn();
}

// Stay-on-top holds for the whole life of the window: if the manager drops the state, ask for it
// again; but only a few times after each map or new manager, and only of a manager that knows
// the state. One that drops it every time has answered.
void X11Stacking::KeepAbove(X11Surface& s) {
    const X11Atoms& atoms = FConnection.Atoms();
    if (!FConnection.WmSupports(atoms.NetWmStateAbove))
        return;
    if (s.AboveGeneration != FConnection.WmGeneration()) {
        s.AboveGeneration = FConnection.WmGeneration();
        s.AboveRequests = 0;
    }
    if (s.AboveRequests >= MostAboveRequests)
        return;
    auto states = FConnection.Cardinals(s.Win, atoms.NetWmState, XA_ATOM);
    if (std::find(states.begin(), states.end(), atoms.NetWmStateAbove) != states.end())
        return;
    ++s.AboveRequests;
    RequestState(FConnection, s.Win, atoms.NetWmStateAbove);
}

void X11Stacking::Covered(X11Surface& s) {
    if (!FConnection.HasWindowManager() && CoveredByOthers(s))
        RaiseTopLayers();
}

void X11Stacking::ManagerChanged() {
    if (!FConnection.HasWindowManager())
        RaiseTopLayers();
    XFlush(Dpy());
}

// Stacking rank of our windows when we keep it ourselves: layers bottom to top are normal
// windows, topmost ones, pop-ups and hints; later raised is higher. A dialog goes with its owner
// (a topmost window's dialog would otherwise vanish behind it) and stays above it.
X11Stacking::Rank X11Stacking::RankOf(const X11Surface& s) {
    Rank r{0, s.RaiseOrder, 0};
    const X11Surface* base = &s;
    // A bounded walk: owners are set by the caller and could, by mistake, form a loop.
    while (base->Kind == SurfaceKind::Dialog && base->Owner && r.Depth < 16) {
        const X11Surface* owner = FSurfaces.Find(base->Owner);
        if (!owner)
            break;
        base = owner;
        r.Order = std::max(r.Order, owner->RaiseOrder);
        ++r.Depth;
    }
    switch (base->Kind) {
    case SurfaceKind::PopupMenu:
    case SurfaceKind::Hint:
        r.Layer = 2;
        break;
    case SurfaceKind::Topmost:
        r.Layer = 1;
        break;
    default:
        break;
    }
    return r;
}

// Without a manager nobody keeps the layers: stack our shown windows ourselves, on top of the
// others.
void X11Stacking::RestackOwn() {
    RaiseInRankOrder(0);
}

// Our topmost windows, with their dialogs and our pop-ups, over every other window; our normal
// windows stay where they are among those of others.
void X11Stacking::RaiseTopLayers() {
    RaiseInRankOrder(1);
}

// Our shown windows of layer `lowest` and above, on top of the others in their rank's order.
void X11Stacking::RaiseInRankOrder(int lowest) {
    std::vector<X11Surface*> shown;
    for (X11Surface& s : FSurfaces)
        if (s.Shown && RankOf(s).Layer >= lowest)
            shown.push_back(&s);
    if (shown.empty())
        return;
    std::sort(shown.begin(), shown.end(),
              [this](X11Surface* a, X11Surface* b) { return RankOf(*a) > RankOf(*b); });
    std::vector<Window> order;
    for (X11Surface* s : shown)
        order.push_back(s->Win);
    XRaiseWindow(Dpy(), order.front());
    XRestackWindows(Dpy(), order.data(), int(order.size()));
}

namespace {

// The windows of another program above `ours` among the root's children (`ours` absent: none).
std::vector<xcb_window_t> ForeignAbove(xcb_connection_t* x, Window root, Window ours,
                                       X11SurfaceList& surfaces) {
    std::vector<xcb_window_t> above;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(x, xcb_query_tree(x, std::uint32_t(root)), nullptr);
    if (!tree)
        return above;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    int at = count;
    for (int i = 0; i < count; ++i)
        if (children[i] == ours)
            at = i;
    for (int i = at + 1; i < count; ++i)
        if (!surfaces.FindWindow(children[i]))
            above.push_back(children[i]);
    std::free(tree);
    return above;
}

// Whether a _NET_WM_STATE reply holds `above`.
bool HoldsState(const xcb_get_property_reply_t* state, Atom above) {
    if (!state || state->format != 32 || state->type != XA_ATOM)
        return false;
    const auto* atoms = static_cast<const std::uint32_t*>(xcb_get_property_value(state));
    const int n = xcb_get_property_value_length(state) / 4;
    return std::find(atoms, atoms + n, std::uint32_t(above)) != atoms + n;
}

} // namespace

// Whether a window of another program that is not itself on top of the others (it asks for no
// _NET_WM_STATE_ABOVE) lies over part of `s`. Menus and tooltips (override-redirect) are above
// by nature, and two topmost windows must not take turns raising themselves. Windows of others
// may go while they are asked: their errors are expected, and dropped.
bool X11Stacking::CoveredByOthers(const X11Surface& s) {
    xcb_connection_t* x = FConnection.Xcb();
    const Atom stateAbove = FConnection.Atoms().NetWmStateAbove;
    struct Asked {
        xcb_get_window_attributes_cookie_t Attributes;
        xcb_get_geometry_cookie_t Geometry;
        xcb_get_property_cookie_t State;
    };
    std::vector<Asked> asked;
    for (xcb_window_t w : ForeignAbove(x, FConnection.Root(), s.Win, FSurfaces))
        asked.push_back({xcb_get_window_attributes(x, w), xcb_get_geometry(x, w),
                         xcb_get_property(x, 0, w, std::uint32_t(FConnection.Atoms().NetWmState),
                                          XA_ATOM, 0, 64)});
    bool covered = false;
    for (const Asked& a : asked) {
        auto* attributes = xcb_get_window_attributes_reply(x, a.Attributes, nullptr);
        auto* geometry = xcb_get_geometry_reply(x, a.Geometry, nullptr);
        auto* state = xcb_get_property_reply(x, a.State, nullptr);
        if (!covered && attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            !attributes->override_redirect) {
            const int border = 2 * geometry->border_width;
            raster::Rect r = raster::Rect::FromSize(
                geometry->x, geometry->y, geometry->width + border, geometry->height + border);
            covered = !HoldsState(state, stateAbove) && !r.Intersect(s.Bounds).IsEmpty();
        }
        std::free(attributes);
        std::free(geometry);
        std::free(state);
    }
    return covered;
}

} // namespace display
