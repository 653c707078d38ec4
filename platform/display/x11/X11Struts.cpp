#include "platform/display/x11/X11Struts.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace display {

std::vector<unsigned long> CardinalsIn(xcb_get_property_reply_t* reply, Atom type) {
    std::vector<unsigned long> out;
    if (reply && reply->type == type && reply->format == 32) {
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        out.assign(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return out;
}

namespace {

constexpr int Levels = 3;
constexpr std::size_t MostWindows = 4096; // a bound on the work of one look

// What one window of a level tells: whether it is a viewable client, its struts, its children.
struct Looked {
    bool Viewable = false, Client = false;
    std::vector<unsigned long> Partial, Plain;
    std::vector<Window> Children;
};

// Asks every window of a level at once, then takes the answers.
std::vector<Looked> LookAt(xcb_connection_t* x, Atom strutPartial, Atom strut,
                           const std::vector<Window>& level, std::size_t n, bool children) {
    struct Asked {
        xcb_get_window_attributes_cookie_t Attributes;
        xcb_get_property_cookie_t Partial, Plain;
        xcb_query_tree_cookie_t Tree;
    };
    std::vector<Asked> asked(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t w = std::uint32_t(level[i]);
        asked[i].Attributes = xcb_get_window_attributes(x, w);
        asked[i].Partial =
            xcb_get_property(x, 0, w, std::uint32_t(strutPartial), XA_CARDINAL, 0, 12);
        asked[i].Plain = xcb_get_property(x, 0, w, std::uint32_t(strut), XA_CARDINAL, 0, 4);
        if (children)
            asked[i].Tree = xcb_query_tree(x, w);
    }
    std::vector<Looked> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        xcb_generic_error_t* error = nullptr;
        auto* a = xcb_get_window_attributes_reply(x, asked[i].Attributes, &error);
        std::free(error);
        error = nullptr;
        out[i].Partial =
            CardinalsIn(xcb_get_property_reply(x, asked[i].Partial, &error), XA_CARDINAL);
        std::free(error);
        error = nullptr;
        out[i].Plain = CardinalsIn(xcb_get_property_reply(x, asked[i].Plain, &error), XA_CARDINAL);
        std::free(error);
        error = nullptr;
        xcb_query_tree_reply_t* t = nullptr;
        if (children) {
            t = xcb_query_tree_reply(x, asked[i].Tree, &error);
            std::free(error);
        }
        // A manager's frame may be override-redirect (i3's are); a dock itself is not.
        out[i].Viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        out[i].Client = out[i].Viewable && !a->override_redirect;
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

StrutsFound FindStruts(xcb_connection_t* x, Atom strutPartial, Atom strut, raster::Rect root,
                       std::vector<Window> level) {
    StrutsFound found;
    std::vector<Window> tops = level; // the root's child each window of `level` is under
    std::size_t seen = 0;
    for (int depth = 0; depth < Levels && !level.empty() && seen < MostWindows; ++depth) {
        const std::size_t n = (std::min)(level.size(), MostWindows - seen);
        seen += n;
        std::vector<Looked> looked = LookAt(x, strutPartial, strut, level, n, depth + 1 < Levels);
        std::vector<Window> next, nextTops;
        for (std::size_t i = 0; i < n; ++i) {
            Strut s;
            if (looked[i].Client &&
                StrutFromCardinals(looked[i].Partial, looked[i].Plain, root, s)) {
                found.Struts.push_back(s);
                found.Holders.push_back(level[i]);
                found.HolderTops.push_back(tops[i]);
            } else if (looked[i].Viewable) {
                for (Window child : looked[i].Children) {
                    next.push_back(child);
                    nextTops.push_back(tops[i]);
                }
            }
        }
        level.swap(next);
        tops.swap(nextTops);
    }
    return found;
}

} // namespace display
