#include "platform/display/x11/X11Stacking.h"
#include "platform/display/x11/X11WindowProperties.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace display {

namespace {

// How often a topmost window asks again for the state a manager has dropped.
constexpr unsigned MostAboveRequests = 3;
// How often a topmost window raises itself over others within a span: users do not activate
// other windows that often; a program that raises itself whenever covered does.
constexpr unsigned MostCoverRaises = 5;
constexpr std::chrono::seconds CoverRaiseSpan{10};

} // namespace

void X11Stacking::Map(X11Surface& s) {
    s.RaiseOrder = ++FRaiseCounter;
    s.AboveRequests = 0;
    s.AboveDropped = false;
    ForgiveCoverRaises(s);
    XMapRaised(Dpy(), s.Win);
    if (!UnderManager())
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
    if (UnderManager())
        XRaiseWindow(Dpy(), s.Win); // the manager keeps the layers
    else
        RestackOwn();
}

void X11Stacking::Clicked(X11Surface& s) {
    if (!UnderManager())
        Raise(s);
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
    auto states = FConnection.Cardinals(s.Win, atoms.NetWmState, XA_ATOM);
    s.AboveDropped = std::find(states.begin(), states.end(), atoms.NetWmStateAbove) == states.end();
    if (!s.AboveDropped || s.AboveRequests >= MostAboveRequests)
        return;
    ++s.AboveRequests;
    RequestState(FConnection, s.Win, atoms.NetWmStateAbove);
}

void X11Stacking::StateDeleted(X11Surface& s) {
    s.AboveDropped = FConnection.WmSupports(FConnection.Atoms().NetWmStateAbove);
}

// A manager that keeps the state keeps the window above (or, as it sees fit, below another
// topmost window); one that gives no answer yet is given the time. Others' menus, docks and
// topmost windows stay over ours: we would hide what they are there to show.
void X11Stacking::Covered(X11Surface& s) {
    if (FConnection.WmSupports(FConnection.Atoms().NetWmStateAbove) && !s.AboveDropped)
        return;
    // A manager that made the window fill its screen (matchbox) runs it as one of its full
    // windows: raised past the manager it would hide every other program, and the manager's keys
    // (its Alt+F4) would act on a window the user cannot see.
    if (!s.Grown.IsEmpty())
        return;
    const Cover cover = CoverOf(s);
    if (cover.ByPlain && !cover.ByTopmost && TakeCoverRaise(s))
        RaiseTopLayers();
}

void X11Stacking::Uncovered(X11Surface& s) {
    // While it raises itself, it is uncovered by its own raise; once it has stopped, only by
    // something else: the user brought it up, or the others went.
    if (s.CoverRaisesSpent)
        ForgiveCoverRaises(s);
}

void X11Stacking::ForgiveCoverRaises(X11Surface& s) {
    s.CoverRaises = 0;
    s.CoverRaisesSpent = false;
}

// A few raises within the span, then none: another program that raises itself whenever
// covered has the last word, and no war of raises follows.
bool X11Stacking::TakeCoverRaise(X11Surface& s) {
    if (s.CoverRaisesSpent)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (s.CoverRaises == 0 || now - s.CoverRaisesSince > CoverRaiseSpan) {
        s.CoverRaises = 0;
        s.CoverRaisesSince = now;
    }
    if (s.CoverRaises >= MostCoverRaises) {
        s.CoverRaisesSpent = true;
        return false;
    }
    ++s.CoverRaises;
    return true;
}

void X11Stacking::ManagerChanged() {
    for (X11Surface& s : FSurfaces)
        ForgiveCoverRaises(s);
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
    if (UnderManager())
        RaiseThroughManager(1);
    else
        RaiseInRankOrder(1);
}

// A manager runs if it says so, or if it has put one of our windows into a frame (twm says
// nothing).
bool X11Stacking::UnderManager() {
    if (FConnection.HasWindowManager())
        return true;
    for (const X11Surface& s : FSurfaces)
        if (s.Shown && s.Reframed)
            return true;
    return false;
}

// Our shown windows of layer `lowest` and above, the highest rank first.
std::vector<X11Surface*> X11Stacking::ShownFrom(int lowest) {
    std::vector<X11Surface*> shown;
    for (X11Surface& s : FSurfaces)
        if (s.Shown && RankOf(s).Layer >= lowest)
            shown.push_back(&s);
    std::sort(shown.begin(), shown.end(),
              [this](X11Surface* a, X11Surface* b) { return RankOf(*a) > RankOf(*b); });
    return shown;
}

// Our shown windows of layer `lowest` and above, on top of the others in their rank's order.
void X11Stacking::RaiseInRankOrder(int lowest) {
    std::vector<Window> order;
    // Only the root's children can be stacked among each other: a window in a frame would fail
    // the whole request.
    for (X11Surface* s : ShownFrom(lowest))
        if (!s->Reframed)
            order.push_back(s->Win);
    if (order.empty())
        return;
    XRaiseWindow(Dpy(), order.front());
    XRestackWindows(Dpy(), order.data(), int(order.size()));
}

// Under a manager each raise is a request to it, which twm, evilwm and fvwm carry out. One that
// does not (matchbox) keeps its frame as a window of its own that others may stack: the frame is
// raised too. Asking for activation instead would take the focus from the user.
void X11Stacking::RaiseThroughManager(int lowest) {
    xcb_connection_t* x = FConnection.Xcb();
    std::vector<X11Surface*> shown = ShownFrom(lowest);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        XRaiseWindow(Dpy(), (*it)->Win);
        if (!(*it)->Reframed)
            continue;
        const xcb_window_t frame = xcb_window_t(FConnection.TopLevelOf((*it)->Win));
        if (frame == XCB_NONE || frame == (*it)->Win)
            continue;
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        // The frame is the manager's and may go at any time: its error is expected, and dropped.
        xcb_discard_reply(
            x,
            xcb_configure_window_checked(x, frame, XCB_CONFIG_WINDOW_STACK_MODE, &above).sequence);
    }
}

namespace {

// The root's children above `top` (absent: none), bottom to top.
std::vector<xcb_window_t> ChildrenAbove(xcb_connection_t* x, Window root, xcb_window_t top) {
    std::vector<xcb_window_t> above;
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(x, xcb_query_tree(x, std::uint32_t(root)), nullptr);
    if (!tree)
        return above;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    const xcb_window_t* at = std::find(children, children + count, top);
    if (at != children + count)
        above.assign(at + 1, children + count);
    std::free(tree);
    return above;
}

// Whether an atom-list reply holds `atom`.
bool Holds(const xcb_get_property_reply_t* list, Atom atom) {
    if (!list || list->format != 32 || list->type != XA_ATOM)
        return false;
    const auto* atoms = static_cast<const std::uint32_t*>(xcb_get_property_value(list));
    const int n = xcb_get_property_value_length(list) / 4;
    return std::find(atoms, atoms + n, std::uint32_t(atom)) != atoms + n;
}

bool HasProperty(xcb_connection_t* x, xcb_window_t w, Atom property) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, w, std::uint32_t(property), XCB_ATOM_ANY, 0, 0), nullptr);
    const bool has = reply && reply->type != XCB_NONE;
    std::free(reply);
    return has;
}

// The client a manager's frame holds (the window with WM_STATE, as ICCCM has managers mark
// them), looked for a few levels down; none where there is none.
xcb_window_t ClientOf(xcb_connection_t* x, xcb_window_t top, Atom wmState) {
    std::vector<xcb_window_t> level{top};
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t w : level) {
            if (HasProperty(x, w, wmState))
                return w;
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, w), nullptr);
            if (!tree)
                continue;
            const xcb_window_t* children = xcb_query_tree_children(tree);
            next.insert(next.end(), children, children + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        level = std::move(next);
    }
    return XCB_NONE;
}

// The windows at the top of the tree, not ours, above `ours` that are viewable and drawn and lie
// over part of it.
struct Over {
    xcb_window_t Window;
    bool OverrideRedirect;
};
std::vector<Over> OthersOver(xcb_connection_t* x, Window root, xcb_window_t ours,
                             X11SurfaceList& surfaces) {
    std::vector<Over> over;
    xcb_get_geometry_reply_t* own = xcb_get_geometry_reply(x, xcb_get_geometry(x, ours), nullptr);
    if (!own)
        return over;
    const raster::Rect bounds = raster::Rect::FromSize(
        own->x, own->y, own->width + 2 * own->border_width, own->height + 2 * own->border_width);
    std::free(own);
    struct Asked {
        xcb_window_t Window;
        xcb_get_window_attributes_cookie_t Attributes;
        xcb_get_geometry_cookie_t Geometry;
    };
    std::vector<Asked> asked;
    for (xcb_window_t w : ChildrenAbove(x, root, ours))
        if (!surfaces.FindWindow(w))
            asked.push_back({w, xcb_get_window_attributes(x, w), xcb_get_geometry(x, w)});
    for (const Asked& a : asked) {
        auto* attributes = xcb_get_window_attributes_reply(x, a.Attributes, nullptr);
        auto* geometry = xcb_get_geometry_reply(x, a.Geometry, nullptr);
        if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT) {
            const int border = 2 * geometry->border_width;
            const raster::Rect r = raster::Rect::FromSize(
                geometry->x, geometry->y, geometry->width + border, geometry->height + border);
            if (!r.Intersect(bounds).IsEmpty())
                over.push_back({a.Window, attributes->override_redirect != 0});
        }
        std::free(attributes);
        std::free(geometry);
    }
    return over;
}

} // namespace

// Others' windows above `s` that lie over part of it, in the frames a manager may have put them
// in. Windows of others may go while they are asked: their errors are expected, and dropped.
X11Stacking::Cover X11Stacking::CoverOf(const X11Surface& s) {
    xcb_connection_t* x = FConnection.Xcb();
    const X11Atoms& atoms = FConnection.Atoms();
    Cover cover;
    const xcb_window_t ours = s.Reframed ? xcb_window_t(FConnection.TopLevelOf(s.Win)) : s.Win;
    for (const Over& o : OthersOver(x, FConnection.Root(), ours, FSurfaces)) {
        // Some managers' frames are override-redirect (evilwm's, matchbox's); one that holds no
        // client is a menu or a tooltip.
        xcb_window_t client = ClientOf(x, o.Window, atoms.WmState);
        if (client == XCB_NONE && o.OverrideRedirect) {
            cover.ByTopmost = true;
            continue;
        }
        if (client == XCB_NONE)
            client = o.Window; // no manager has marked it: the window itself
        if (FSurfaces.FindWindow(client))
            continue; // one of ours in its frame
        auto state =
            xcb_get_property(x, 0, client, std::uint32_t(atoms.NetWmState), XA_ATOM, 0, 64);
        auto type =
            xcb_get_property(x, 0, client, std::uint32_t(atoms.NetWmWindowType), XA_ATOM, 0, 64);
        auto* stateReply = xcb_get_property_reply(x, state, nullptr);
        auto* typeReply = xcb_get_property_reply(x, type, nullptr);
        if (Holds(stateReply, atoms.NetWmStateAbove) || Holds(typeReply, atoms.NetWmWindowTypeDock))
            cover.ByTopmost = true;
        else
            cover.ByPlain = true;
        std::free(stateReply);
        std::free(typeReply);
    }
    return cover;
}

} // namespace display
