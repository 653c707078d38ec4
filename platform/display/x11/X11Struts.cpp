/*
 * Finds the windows that reserve screen edges, and the docks that reserve none, by walking down
 * the window tree from a given list. The walk goes level by level: the requests for a whole level
 * are sent before the first answer is awaited, so a level costs about one round trip rather than
 * several per window. Answers pass through one helper that drops errors and another that turns
 * property replies into plain lists, so a window that goes away meanwhile merely looks empty. A
 * single window can be asked the same questions on its own.
 */
#include "platform/display/x11/X11Struts.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace display {

// Takes ownership of the reply and frees it, null included; a missing property, another type or
// another format gives an empty list.
std::vector<unsigned long> CardinalsIn(xcb_get_property_reply_t* reply, Atom type) {
    std::vector<unsigned long> out;
    if (reply && reply->type == type && reply->format == 32) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // XCB packs format 32 values into four bytes each and gives the length in bytes: 48 bytes
        // are 12 values.
        out.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return out;
}

namespace {

// The given windows, their children and their grandchildren.
constexpr int Levels = 3;
constexpr std::size_t MostWindows = 4096; // a bound on the work of one look

// The properties of one window that tell a dock, asked together.
struct Asked {
    xcb_get_property_cookie_t Partial, Plain, Type;
};

// Only sends; each cookie must later be redeemed once, which TakeDock does. Lengths count 32-bit
// units.
Asked AskDock(xcb_connection_t* x, const StrutAtoms& atoms, Window window) {
    const std::uint32_t w = std::uint32_t(window);
    return {xcb_get_property(x, 0, w, std::uint32_t(atoms.Partial), XA_CARDINAL, 0, 12),
            xcb_get_property(x, 0, w, std::uint32_t(atoms.Plain), XA_CARDINAL, 0, 4),
            xcb_get_property(x, 0, w, std::uint32_t(atoms.WindowType), XA_ATOM, 0, 32)};
}

template <typename Reply, typename Cookie>
Reply* Quietly(xcb_connection_t* x,
               Reply* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie) {
    // Passing an error pointer hands the error to us, and we must free it; the caller sees just a
    // null reply.
    xcb_generic_error_t* error = nullptr;
    Reply* r = reply(x, cookie, &error);
    std::free(error);
    return r;
}

// The answers to AskDock: whether the window reserves an edge (then `strut`), and its type.
bool TakeDock(xcb_connection_t* x, const StrutAtoms& atoms, raster::Rect root, const Asked& a,
              Strut& strut, bool& dock) {
    auto partial = CardinalsIn(Quietly(x, xcb_get_property_reply, a.Partial), XA_CARDINAL);
    auto plain = CardinalsIn(Quietly(x, xcb_get_property_reply, a.Plain), XA_CARDINAL);
    auto types = CardinalsIn(Quietly(x, xcb_get_property_reply, a.Type), XA_ATOM);
    dock = std::find(types.begin(), types.end(), atoms.Dock) != types.end();
    return StrutFromCardinals(partial, plain, root, strut);
}

// What one window of a level tells: whether it is viewable, its strut, its type, its children.
struct Looked {
    bool Viewable = false, Reserves = false, Dock = false;
    Strut Reserved;
    std::vector<Window> Children;
};

// Asks every window of a level at once, then takes the answers.
std::vector<Looked> LookAt(xcb_connection_t* x, const StrutAtoms& atoms, raster::Rect root,
                           const std::vector<Window>& level, std::size_t n, bool children) {
    struct AskedOne {
        xcb_get_window_attributes_cookie_t Attributes;
        Asked Properties;
        xcb_query_tree_cookie_t Tree;
    };
    std::vector<AskedOne> asked(n);
    for (std::size_t i = 0; i < n; ++i) {
        asked[i].Attributes = xcb_get_window_attributes(x, std::uint32_t(level[i]));
        asked[i].Properties = AskDock(x, atoms, level[i]);
        if (children)
            asked[i].Tree = xcb_query_tree(x, std::uint32_t(level[i]));
    }
    std::vector<Looked> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto* a = Quietly(x, xcb_get_window_attributes_reply, asked[i].Attributes);
        out[i].Reserves =
            TakeDock(x, atoms, root, asked[i].Properties, out[i].Reserved, out[i].Dock);
        xcb_query_tree_reply_t* t =
            children ? Quietly(x, xcb_query_tree_reply, asked[i].Tree) : nullptr;
        // A manager's frame may be override-redirect (i3's are), and so may its own bar.
        out[i].Viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        // Freed only after Viewable is read from it; a null reply has left the window not
        // viewable.
        std::free(a);
        if (t) {
            const xcb_window_t* c = xcb_query_tree_children(t);
            out[i].Children.assign(c, c + xcb_query_tree_children_length(t));
            std::free(t);
        }
    }
    return out;
}

} // namespace

StrutsFound FindStruts(xcb_connection_t* x, const StrutAtoms& atoms, raster::Rect root,
                       std::vector<Window> level) {
    StrutsFound found;
    std::vector<Window> tops = level; // the root's child each window of `level` is under
    std::size_t seen = 0;
    for (int depth = 0; depth < Levels && !level.empty() && seen < MostWindows; ++depth) {
        // The bound spans all levels: after 100 windows on the first, at most 3996 of the second
        // are looked at, the rest dropped.
        const std::size_t n = (std::min)(level.size(), MostWindows - seen);
        seen += n;
        std::vector<Looked> looked = LookAt(x, atoms, root, level, n, depth + 1 < Levels);
        std::vector<Window> next, nextTops;
        for (std::size_t i = 0; i < n; ++i) {
            // Nothing below an unviewable window can be viewable, so its whole branch is skipped.
            if (!looked[i].Viewable)
                continue;
            if (looked[i].Reserves) {
                found.Struts.push_back(looked[i].Reserved);
                found.Holders.push_back(level[i]);
                found.HolderTops.push_back(tops[i]);
                // Its children are not searched, so one branch does not report a strut again
                // further down.
                continue;
            }
            if (looked[i].Dock)
                found.Docks.push_back(level[i]);
            for (Window child : looked[i].Children) {
                next.push_back(child);
                // Pushed in step with `next`, so that the same index still gives a window and its
                // top after the swaps.
                nextTops.push_back(tops[i]);
            }
        }
        level.swap(next);
        tops.swap(nextTops);
    }
    return found;
}

DockLook LookAtDock(xcb_connection_t* x, const StrutAtoms& atoms, raster::Rect root, Window w) {
    DockLook look;
    Strut ignored;
    // Viewability is not asked here, and the strut itself is discarded.
    look.Reserves = TakeDock(x, atoms, root, AskDock(x, atoms, w), ignored, look.Dock);
    return look;
}

} // namespace display
