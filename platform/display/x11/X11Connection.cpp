#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11DisplayName.h"
#include "platform/display/x11/X11Errors.h"
#include "platform/display/x11/X11Struts.h"

#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlibint.h> // XESetWireToEvent, for the events of RandR
#include <X11/Xutil.h>
#include <xcb/randr.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace display {

namespace {

bool Contains(const std::vector<Window>& list, Window w) {
    return std::find(list.begin(), list.end(), w) != list.end();
}

// A server that takes the connection and never answers would hold the start for good, inside
// Xlib's or xcb's reads, which retry when a signal interrupts them. So the start has a deadline:
// when it passes, the alarm's handler writes the one line prepared for it and ends the process
// with exit code 1 (nothing else is safe to do in a handler, and nothing has been made yet that
// would need more).
class StartDeadline {
public:
    static constexpr unsigned Seconds = 10;

    explicit StartDeadline(const std::string& line) {
        FLength = line.size() < sizeof FLine ? line.size() : sizeof FLine;
        std::memcpy(FLine, line.data(), FLength);
        struct sigaction giveUp {};
        giveUp.sa_handler = GiveUp;
        sigemptyset(&giveUp.sa_mask);
        sigaction(SIGALRM, &giveUp, &FPrevious);
        alarm(Seconds);
    }
    ~StartDeadline() {
        alarm(0);
        sigaction(SIGALRM, &FPrevious, nullptr);
    }
    StartDeadline(const StartDeadline&) = delete;
    StartDeadline& operator=(const StartDeadline&) = delete;

private:
    static void GiveUp(int) {
        [[maybe_unused]] ssize_t written = write(STDERR_FILENO, FLine, FLength);
        _exit(1);
    }

    static inline char FLine[512];
    static inline std::size_t FLength = 0;
    struct sigaction FPrevious {};
};

const char* const AtomNames[] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_STATE",
    "WM_CLIENT_MACHINE",
    "UTF8_STRING",
    "_MOTIF_WM_HINTS",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "_NET_WM_PID",
    "_NET_WM_ICON",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_MODAL",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_MOVERESIZE",
    "_NET_ACTIVE_WINDOW",
    "_NET_WORKAREA",
    "_NET_CURRENT_DESKTOP",
    "_NET_WM_PING",
    "_NET_WM_STRUT",
    "_NET_WM_STRUT_PARTIAL",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_FRAME_EXTENTS",
};
static_assert(sizeof(AtomNames) / sizeof(AtomNames[0]) == sizeof(X11Atoms) / sizeof(Atom),
              "one name per atom field");

} // namespace

namespace {

xcb_get_property_cookie_t AskCardinals(xcb_connection_t* x, Window window, Atom property,
                                       Atom type) {
    return xcb_get_property(x, 0, std::uint32_t(window), std::uint32_t(property),
                            std::uint32_t(type), 0, 1 << 16);
}

} // namespace

std::vector<unsigned long> X11Connection::Cardinals(Window window, Atom property, Atom type,
                                                    bool* failed) const {
    if (FLost)
        return {};
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(FXcb, AskCardinals(FXcb, window, property, type), &error);
    if (failed)
        *failed = error != nullptr;
    else if (error)
        ReportXcbError(FDisplay, *error);
    std::free(error);
    return CardinalsIn(reply, type);
}

std::unique_ptr<X11Connection> X11Connection::Open(std::string& error) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error = "cannot open the X display: DISPLAY is not set";
        return nullptr;
    }
    XSetErrorHandler(ReportXError);
    XSetIOErrorHandler(ReportIoError);
    StartDeadline deadline("vantrel: the X display " + DisplayNameForMessage(name) +
                           " did not answer within " + std::to_string(StartDeadline::Seconds) +
                           " seconds\n");

    std::unique_ptr<X11Connection> c(new X11Connection);
    c->FDisplay = XOpenDisplay(nullptr);
    if (!c->FDisplay) {
        error = "cannot open the X display DISPLAY=" + DisplayNameForMessage(name);
        return nullptr;
    }
    XSetIOErrorExitHandler(c->FDisplay, &X11Connection::OnIoErrorExit, c.get());
    // Events are taken from xcb (NextEvent): Xlib's own queue would read the socket at every
    // look, also when xcb already holds what came.
    XSetEventQueueOwner(c->FDisplay, XCBOwnsEventQueue);
    c->FScreen = DefaultScreen(c->FDisplay);
    c->FRoot = RootWindow(c->FDisplay, c->FScreen);
    if (!c->ChooseVisual(error))
        return nullptr;

    // Root property changes tell of a window manager coming or going and of a new work area; a
    // configure event of the root, of a new monitor layout; a window mapped or unmapped at the
    // top of the tree, of a dock that may come or go. Asked before the root's properties are
    // read, so that a change after the reading is seen.
    XSelectInput(c->FDisplay, c->FRoot,
                 PropertyChangeMask | StructureNotifyMask | SubstructureNotifyMask);
    c->FXcb = XGetXCBConnection(c->FDisplay);
    c->FWhole = raster::Rect{0, 0, DisplayWidth(c->FDisplay, c->FScreen),
                             DisplayHeight(c->FDisplay, c->FScreen)};
    c->AskServer();

    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = "cannot create the wake-up pipe";
        return nullptr;
    }
    c->FWakeRead = fds[0];
    c->FWakeWrite = fds[1];

    c->RefreshWmSupport();
    return c;
}

namespace {

// Xlib keeps only events it knows; RandR's reach NoteRootEvent with their type alone.
Bool RandrWireToEvent(Display* dpy, XEvent* out, xEvent* wire) {
    out->xany.type = wire->u.u.type & 0x7F;
    out->xany.send_event = (wire->u.u.type & 0x80) != 0;
    out->xany.display = dpy;
    out->xany.window = None;
    out->xany.serial = 0;
    return True;
}

} // namespace

// What the first window needs of the server goes out in two batches through xcb: the atoms with
// RandR's and MIT-SHM's presence, then RandR's version, the monitors and the root's properties.
// Asked one after another through Xlib (and libXext, which registers every extension
// with the generic-event extension first) they were up to ten waits for the server.
void X11Connection::AskServer() {
    constexpr std::size_t Count = sizeof(AtomNames) / sizeof(AtomNames[0]);
    xcb_intern_atom_cookie_t cookies[Count];
    for (std::size_t i = 0; i < Count; ++i)
        cookies[i] =
            xcb_intern_atom(FXcb, 0, std::uint16_t(std::strlen(AtomNames[i])), AtomNames[i]);
    xcb_prefetch_extension_data(FXcb, &xcb_randr_id);
    xcb_prefetch_extension_data(FXcb, &xcb_shm_id);
    Atom* atoms = reinterpret_cast<Atom*>(&FAtoms);
    for (std::size_t i = 0; i < Count; ++i) {
        xcb_intern_atom_reply_t* reply = Answer(FDisplay, FXcb, xcb_intern_atom_reply, cookies[i]);
        atoms[i] = reply ? reply->atom : None;
        std::free(reply);
    }
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(FXcb, &xcb_shm_id);
    FHasShm = shm && shm->present;

    // The second batch: the root properties that the first window asks for, and
    // RandR's version with the monitors. A server older than 1.5 answers the monitors with an
    // error that comes back here, not to the error handler.
    const Atom wanted[][2] = {{FAtoms.NetSupportingWmCheck, XA_WINDOW},
                              {FAtoms.NetSupported, XA_ATOM},
                              {FAtoms.NetWorkArea, XA_CARDINAL},
                              {FAtoms.NetCurrentDesktop, XA_CARDINAL}};
    static_assert(std::size(wanted) == std::tuple_size_v<decltype(FPrefetched)>);
    xcb_get_property_cookie_t properties[std::size(wanted)];
    for (std::size_t i = 0; i < std::size(wanted); ++i)
        properties[i] = AskCardinals(FXcb, FRoot, wanted[i][0], wanted[i][1]);
    xcb_query_tree_cookie_t tree = xcb_query_tree(FXcb, std::uint32_t(FRoot));
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(FXcb, &xcb_randr_id);
    const bool hasRandr = randr && randr->present;
    xcb_randr_query_version_cookie_t version{};
    xcb_randr_get_monitors_cookie_t monitors{};
    if (hasRandr) {
        version = xcb_randr_query_version(FXcb, 1, 5);
        monitors = xcb_randr_get_monitors(FXcb, FRoot, 1);
    }

    for (std::size_t i = 0; i < std::size(wanted); ++i) {
        PrefetchedProperty& p = FPrefetched[i];
        p.Property = wanted[i][0];
        p.Type = wanted[i][1];
        p.Ready = true;
        p.Values =
            CardinalsIn(Answer(FDisplay, FXcb, xcb_get_property_reply, properties[i]), p.Type);
    }
    if (xcb_query_tree_reply_t* t = Answer(FDisplay, FXcb, xcb_query_tree_reply, tree)) {
        const xcb_window_t* children = xcb_query_tree_children(t);
        FRootChildren.assign(children, children + xcb_query_tree_children_length(t));
        FRootChildrenReady = true;
        std::free(t);
    }
    if (!hasRandr)
        return;
    xcb_randr_query_version_reply_t* v =
        Answer(FDisplay, FXcb, xcb_randr_query_version_reply, version);
    FHasRandr15 = v && (v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 5));
    std::free(v);
    xcb_generic_error_t* failed = nullptr;
    xcb_randr_get_monitors_reply_t* m = xcb_randr_get_monitors_reply(FXcb, monitors, &failed);
    std::free(failed);
    if (FHasRandr15) {
        FPrimaryMonitor = PrimaryOf(m);
        FRandrEventBase = randr->first_event;
        for (int type : {XCB_RANDR_SCREEN_CHANGE_NOTIFY, XCB_RANDR_NOTIFY})
            XESetWireToEvent(FDisplay, FRandrEventBase + type, RandrWireToEvent);
        xcb_randr_select_input(FXcb, FRoot,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    }
    std::free(m);
}

std::vector<unsigned long> X11Connection::RootCardinals(Atom property, Atom type) const {
    for (PrefetchedProperty& p : FPrefetched)
        if (p.Ready && p.Property == property && p.Type == type) {
            p.Ready = false; // asked once: from now on the server is asked
            return p.Values;
        }
    return Cardinals(FRoot, property, type);
}

raster::Rect X11Connection::PrimaryOf(const xcb_randr_get_monitors_reply_t* reply) const {
    if (!reply)
        return FWhole;
    const xcb_randr_monitor_info_t* chosen = nullptr;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        if (!chosen || it.data->primary)
            chosen = it.data;
        if (it.data->primary)
            break;
    }
    if (!chosen)
        return FWhole;
    raster::Rect r = raster::Rect::FromSize(chosen->x, chosen->y, chosen->width, chosen->height);
    return r.IsEmpty() ? FWhole : r;
}

X11Connection::~X11Connection() {
    // A lost display stays open (see LostDisplays).
    if (FDisplay && !FLost) {
        if (FOwnColormap)
            XFreeColormap(FDisplay, FColormap);
        XCloseDisplay(FDisplay);
    }
    if (FWakeRead >= 0)
        close(FWakeRead);
    if (FWakeWrite >= 0)
        close(FWakeWrite);
}

void X11Connection::OnIoErrorExit(Display*, void* self) {
    static_cast<X11Connection*>(self)->FLost = true;
}

bool X11Connection::ChooseVisual(std::string& error) {
    Visual* defaultVisual = DefaultVisual(FDisplay, FScreen);
    XVisualInfo tmpl{};
    tmpl.visualid = XVisualIDFromVisual(defaultVisual);
    int n = 0;
    if (XVisualInfo* info = XGetVisualInfo(FDisplay, VisualIDMask, &tmpl, &n)) {
        int cls = info->c_class;
        if (cls == PseudoColor || cls == GrayScale || cls == StaticColor || cls == StaticGray)
            FPaletteSize = info->colormap_size;
        XFree(info);
    }

    // The default visual when it fits (no colormap of our own), else any 24-bit, then 32-bit one.
    XVisualInfo found{};
    for (int depth : {24, 32}) {
        if (DefaultDepth(FDisplay, FScreen) == depth &&
            XMatchVisualInfo(FDisplay, FScreen, depth, TrueColor, &found) &&
            found.visual == defaultVisual) {
            FVisual = defaultVisual;
            FDepth = depth;
            FColormap = DefaultColormap(FDisplay, FScreen);
            return true;
        }
    }
    for (int depth : {24, 32}) {
        if (XMatchVisualInfo(FDisplay, FScreen, depth, TrueColor, &found)) {
            FVisual = found.visual;
            FDepth = depth;
            FColormap = XCreateColormap(FDisplay, FRoot, FVisual, AllocNone);
            FOwnColormap = true;
            return true;
        }
    }
    error = std::string("the X display ") + DisplayNameForMessage(DisplayString(FDisplay)) +
            " has no 24- or 32-bit TrueColor visual";
    return false;
}

void X11Connection::RefreshWmSupport() {
    const Window before = FWmCheckWindow;
    const bool announced = WmSupports(FAtoms.NetWorkArea);
    const bool taken = TakesPublishedArea();
    FWmCheckWindow = None;
    FWmSupported.clear();
    if (!FLost) {
        auto check = RootCardinals(FAtoms.NetSupportingWmCheck, XA_WINDOW);
        // The check window of a manager that has gone is destroyed: asking it fails with
        // BadWindow, which is expected here and must not be reported as a fault. Its
        // destruction is watched, since a manager that dies leaves the root's property behind.
        bool gone = true;
        std::vector<unsigned long> self;
        if (!check.empty()) {
            xcb_void_cookie_t watch = Watch(check[0], StructureNotifyMask);
            self = Cardinals(check[0], FAtoms.NetSupportingWmCheck, XA_WINDOW, &gone);
            gone = !Watched(watch) || gone;
        }
        if (!gone && !self.empty() && self[0] == check[0]) {
            FWmCheckWindow = check[0];
            auto supported = RootCardinals(FAtoms.NetSupported, XA_ATOM);
            FWmSupported.assign(supported.begin(), supported.end());
        }
    }
    if (FWmCheckWindow != before)
        ++FWmGeneration;
    if (announced && FWmCheckWindow == None)
        FAreaLeftBehind = true;
    if (TakesPublishedArea() != taken) {
        FWorkArea.reset(); // the tree is as it was
        FDesktopChanged = true;
    }
}

bool X11Connection::TakesPublishedArea() const {
    return FWmCheckWindow != None ? WmSupports(FAtoms.NetWorkArea) : !FAreaLeftBehind;
}

bool X11Connection::WmSupports(Atom atom) const {
    return FWmCheckWindow != None &&
           std::find(FWmSupported.begin(), FWmSupported.end(), atom) != FWmSupported.end();
}

void X11Connection::Forget(bool monitorToo) {
    if (monitorToo)
        FPrimaryMonitor.reset();
    FWorkArea.reset();
    // The root's children fetched at the start may be missing the window that changed.
    FRootChildrenReady = false;
    FDesktopChanged = true;
}

void X11Connection::NoteRootEvent(XEvent& event) {
    auto holdsStrut = [this](Window w) { return Contains(FStrutTopLevels, w); };
    switch (event.type) {
    case PropertyNotify:
        for (PrefetchedProperty& p : FPrefetched)
            if (p.Property == event.xproperty.atom)
                p.Ready = false;
        if (event.xproperty.atom == FAtoms.NetWorkArea)
            FAreaLeftBehind = false; // written anew
        if (event.xproperty.atom == FAtoms.NetWorkArea ||
            event.xproperty.atom == FAtoms.NetCurrentDesktop)
            Forget(false);
        return;
    case ConfigureNotify:
        // The root's own; those of its children (every window moved) say nothing of the screen.
        if (event.xconfigure.window == FRoot) {
            FWhole = raster::Rect{0, 0, (std::max)(event.xconfigure.width, 0),
                                  (std::max)(event.xconfigure.height, 0)};
            Forget(true);
        }
        return;
    case MapNotify:
        // Menus and tooltips of other programs come and go all the time and reserve nothing, but
        // a manager's frame or bar may be override-redirect too: only the window's own
        // properties are asked, unless a framed dock waits to be shown.
        if (!event.xmap.override_redirect || !FHiddenDocks.empty() ||
            (!Ours(event.xmap.window) &&
             LookAtDock(FXcb, StrutNames(), FWhole, event.xmap.window).Reserves))
            Forget(false);
        return;
    case ReparentNotify:
        // A manager takes a new window (a dock perhaps) into its frame, which it may have made
        // override-redirect.
        if (event.xreparent.parent != FRoot && !Ours(event.xreparent.window))
            NoteReparented(event.xreparent.window);
        Forget(false);
        return;
    case UnmapNotify:
        if (holdsStrut(event.xunmap.window))
            Forget(false);
        return;
    case DestroyNotify:
        if (holdsStrut(event.xdestroywindow.window))
            Forget(false);
        return;
    default:
        break;
    }
    if (FHasRandr15 && (event.type == FRandrEventBase + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                        event.type == FRandrEventBase + XCB_RANDR_NOTIFY))
        Forget(true);
}

bool X11Connection::NoteForeignEvent(XEvent& event) {
    const Window w = event.xany.window;
    if (w == None)
        return false;
    if (w == FWmCheckWindow && event.type == DestroyNotify) {
        RefreshWmSupport();
        return true;
    }
    const bool hidden = Contains(FHiddenDocks, w);
    if (!hidden && !Contains(FStrutWindows, w) && !Contains(FBareDocks, w))
        return false;
    if (event.type == PropertyNotify && (event.xproperty.atom == FAtoms.NetWmStrut ||
                                         event.xproperty.atom == FAtoms.NetWmStrutPartial))
        Forget(false);
    if (hidden && (event.type == MapNotify || event.type == UnmapNotify))
        Forget(false);
    if (hidden && event.type == DestroyNotify) {
        FHiddenDocks.erase(std::find(FHiddenDocks.begin(), FHiddenDocks.end(), w));
        Forget(false);
    }
    return true;
}

void X11Connection::NoteReparented(Window window) {
    if (FLost || Contains(FHiddenDocks, window))
        return;
    const DockLook look = LookAtDock(FXcb, StrutNames(), FWhole, window);
    if (!look.Dock && !look.Reserves)
        return;
    // Its map, unmap and strut are told from now on; one that has gone is not watched.
    if (Watched(Watch(window, StructureNotifyMask | PropertyChangeMask)))
        FHiddenDocks.push_back(window);
}

Window X11Connection::TopLevelOf(Window w) const {
    XFlush(FDisplay); // Xlib's requests go before xcb's
    for (int depth = 0; depth < 8 && w != None; ++depth) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(FXcb, xcb_query_tree(FXcb, std::uint32_t(w)), nullptr);
        if (!tree)
            return None;
        const Window parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root || parent == None)
            return w;
        w = parent;
    }
    return w;
}

bool X11Connection::Ours(Window window) const {
    const xcb_setup_t* setup = xcb_get_setup(FXcb);
    return (window & ~Window(setup->resource_id_mask)) == setup->resource_id_base;
}

StrutAtoms X11Connection::StrutNames() const {
    return {FAtoms.NetWmStrutPartial, FAtoms.NetWmStrut, FAtoms.NetWmWindowType,
            FAtoms.NetWmWindowTypeDock};
}

bool X11Connection::TakeDesktopChange() {
    bool changed = FDesktopChanged;
    FDesktopChanged = false;
    return changed;
}

raster::Rect X11Connection::PrimaryMonitor() const {
    if (!FPrimaryMonitor || FLost)
        FPrimaryMonitor = AskPrimaryMonitor();
    return *FPrimaryMonitor;
}

raster::Rect X11Connection::AskPrimaryMonitor() const {
    if (FLost || !FHasRandr15)
        return FWhole;
    auto cookie = xcb_randr_get_monitors(FXcb, FRoot, 1);
    xcb_randr_get_monitors_reply_t* reply =
        Answer(FDisplay, FXcb, xcb_randr_get_monitors_reply, cookie);
    raster::Rect out = PrimaryOf(reply);
    std::free(reply);
    return out;
}

raster::Rect X11Connection::WorkArea() const {
    if (!FWorkArea || FLost)
        FWorkArea = AskWorkArea();
    return *FWorkArea;
}

raster::Rect X11Connection::AskWorkArea() const {
    raster::Rect monitor = PrimaryMonitor();
    if (FLost)
        return monitor;
    // The manager's figure covers all monitors, and i3 (or no manager) publishes none: the
    // docks' own struts tell this monitor's part.
    std::vector<Strut> struts = AskStruts();
    std::vector<unsigned long> areas;
    if (TakesPublishedArea())
        areas = RootCardinals(FAtoms.NetWorkArea, XA_CARDINAL);
    auto current = RootCardinals(FAtoms.NetCurrentDesktop, XA_CARDINAL);
    return ComputeWorkArea(monitor, FWhole, struts, areas, current);
}

xcb_void_cookie_t X11Connection::Watch(Window window, long mask) const {
    std::uint32_t value = std::uint32_t(mask);
    return xcb_change_window_attributes_checked(FXcb, std::uint32_t(window), XCB_CW_EVENT_MASK,
                                                &value);
}

bool X11Connection::Watched(xcb_void_cookie_t cookie) const {
    xcb_generic_error_t* error = xcb_request_check(FXcb, cookie);
    std::free(error);
    return error == nullptr;
}

std::vector<Strut> X11Connection::AskStruts() const {
    std::vector<Window> top;
    if (FRootChildrenReady) {
        top.swap(FRootChildren);
        FRootChildrenReady = false;
    } else {
        xcb_query_tree_reply_t* t =
            xcb_query_tree_reply(FXcb, xcb_query_tree(FXcb, std::uint32_t(FRoot)), nullptr);
        if (t) {
            const xcb_window_t* children = xcb_query_tree_children(t);
            top.assign(children, children + xcb_query_tree_children_length(t));
            std::free(t);
        }
    }
    StrutsFound found = FindStruts(FXcb, StrutNames(), FWhole, std::move(top));
    // A dock's strut that changes (or comes) is seen through its property; one that goes,
    // through the unmap or destruction of its top window, which the root tells.
    std::vector<xcb_void_cookie_t> watches;
    for (Window w : found.Holders)
        if (!Contains(FStrutWindows, w))
            watches.push_back(Watch(w, PropertyChangeMask));
    for (Window w : found.Docks)
        if (!Contains(FBareDocks, w))
            watches.push_back(Watch(w, PropertyChangeMask));
    for (xcb_void_cookie_t cookie : watches)
        Watched(cookie);
    // A framed dock that shows is watched as the others are.
    std::erase_if(FHiddenDocks,
                  [&](Window w) { return Contains(found.Holders, w) || Contains(found.Docks, w); });
    FStrutWindows = std::move(found.Holders);
    FStrutTopLevels = std::move(found.HolderTops);
    FBareDocks = std::move(found.Docks);
    return found.Struts;
}

raster::Point X11Connection::PointerPosition() const {
    if (FLost)
        return {};
    Window root = None, child = None;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    XQueryPointer(FDisplay, FRoot, &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    return {rootX, rootY};
}

bool X11Connection::NextEvent(XEvent& out, bool mayRead) {
    while (!FLost) {
        xcb_generic_event_t* e =
            mayRead ? xcb_poll_for_event(FXcb) : xcb_poll_for_queued_event(FXcb);
        mayRead = false; // one read at most: what it brought is queued
        if (!e) {
            if (xcb_connection_has_error(FXcb)) {
                // As Xlib itself would: reports, marks the connection lost, unlocks.
                LockDisplay(FDisplay);
                _XIOError(FDisplay);
            }
            return false;
        }
        const int type = e->response_type & 0x7F;
        bool made = false;
        if (type == 0) {
            ReportXcbError(FDisplay, *reinterpret_cast<xcb_generic_error_t*>(e));
        } else if (type != GenericEvent) {
            // The event's request sequence as Xlib counts it: the latest one sent with these
            // low 32 bits.
            const std::uint64_t sent = X_DPY_GET_REQUEST(FDisplay);
            std::uint64_t serial = (sent & ~std::uint64_t(0xFFFFFFFF)) | e->full_sequence;
            if (serial > sent && serial > 0xFFFFFFFF)
                serial -= std::uint64_t(1) << 32;
            // Xlib's converter for the type: the core's, or an extension's (XKB keeps its keymap
            // current in its own, RandR's is ours). It widens the event's 16-bit sequence from
            // the last one read, which is this event's while it converts; replies read later
            // stay the last ones read afterwards.
            LockDisplay(FDisplay);
            const std::uint64_t lastRead = X_DPY_GET_LAST_REQUEST_READ(FDisplay);
            X_DPY_SET_LAST_REQUEST_READ(FDisplay, serial);
            made = FDisplay->event_vec[type](FDisplay, &out, reinterpret_cast<xEvent*>(e));
            const std::uint64_t latest = lastRead > serial ? lastRead : serial; // Xlib defines max
            X_DPY_SET_LAST_REQUEST_READ(FDisplay, latest);
            UnlockDisplay(FDisplay);
            out.xany.serial = static_cast<unsigned long>(serial);
        }
        std::free(e);
        if (made)
            return true;
    }
    return false;
}

void X11Connection::Flush() {
    // Through Xlib, which takes the socket back from xcb (xcb writes what it holds, in one write)
    // and sends its own requests; with xcb owning the events it reads nothing. Xlib keeps the
    // socket while we sleep, so that a connection lost meanwhile leaves it in order.
    if (!FLost)
        XFlush(FDisplay);
}

X11Connection::WaitResult X11Connection::WaitReadable(int timeoutMs) {
    pollfd fds[2] = {{FWakeRead, POLLIN, 0}, {FLost ? -1 : ConnectionNumber(FDisplay), POLLIN, 0}};
    int r = 0;
    do
        r = poll(fds, 2, timeoutMs);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return WaitResult::TimedOut;
    // A failed poll counts as input: reading the connection then tells what is wrong.
    if (r < 0 || !(fds[0].revents & POLLIN))
        return WaitResult::Readable;
    char buffer[64];
    while (read(FWakeRead, buffer, sizeof buffer) > 0) {
    }
    return WaitResult::Woken;
}

void X11Connection::Wake() {
    char byte = 1;
    // A full pipe already holds a wake-up; nothing is lost by dropping this one.
    [[maybe_unused]] ssize_t n = write(FWakeWrite, &byte, 1);
}

} // namespace display
