#pragma once
// One connection to the X server: the display, its TrueColor visual, the atoms we use, what the
// window manager supports, the screen geometry, and the wait point (the connection's fd and a
// self-pipe for wake-ups). Xlib types stay inside the display layer.
#include "platform/display/WorkArea.h"
#include "platform/raster/Geometry.h"

#include <X11/Xlib.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display {

struct StrutAtoms;

// Atoms interned once at start (one round trip for all).
struct X11Atoms {
    Atom WmProtocols, WmDeleteWindow, WmState, WmClientMachine;
    Atom Utf8String, MotifWmHints;
    Atom NetSupported, NetSupportingWmCheck, NetWmName, NetWmIconName, NetWmPid, NetWmIcon;
    Atom NetWmState, NetWmStateAbove, NetWmStateModal;
    Atom NetWmWindowType, NetWmWindowTypeNormal, NetWmWindowTypeDialog, NetWmWindowTypePopupMenu,
        NetWmWindowTypeTooltip;
    Atom NetWmMoveResize, NetActiveWindow, NetWorkArea, NetCurrentDesktop, NetWmPing;
    Atom NetWmStrut, NetWmStrutPartial, NetWmWindowTypeDock;
    Atom NetFrameExtents;
};

class X11Connection {
public:
    // Opens the display named by DISPLAY; nullptr and a message naming DISPLAY when it cannot.
    static std::unique_ptr<X11Connection> Open(std::string& error);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* Dpy() const { return FDisplay; }
    // The same connection for requests of extensions that Xlib itself does not know.
    xcb_connection_t* Xcb() const { return FXcb; }
    bool HasShm() const { return FHasShm; } // MIT-SHM, as the server said when we connected
    Window Root() const { return FRoot; }
    Visual* TheVisual() const { return FVisual; }
    int Depth() const { return FDepth; }
    Colormap TheColormap() const { return FColormap; }
    int PaletteSize() const { return FPaletteSize; }
    const X11Atoms& Atoms() const { return FAtoms; }

    // Once the server is gone every Xlib call is skipped; the flag is set by the I/O error exit
    // handler so that Xlib does not end the process.
    bool IsLost() const { return FLost; }

    // A property of 32-bit items (handed as longs, as Xlib does); empty when absent or of another
    // type. An error is reported, or with `failed` (a window of another program that may be
    // gone) told there instead.
    std::vector<unsigned long> Cardinals(Window window, Atom property, Atom type,
                                         bool* failed = nullptr) const;

    // Whether the window manager (if one runs) announces `atom` in _NET_SUPPORTED. Re-read when
    // the root's properties change, so a window manager started later is seen.
    bool WmSupports(Atom atom) const;
    bool HasWindowManager() const { return FWmCheckWindow != None; }
    // Counts the managers seen: it changes when one comes, goes or is replaced.
    unsigned WmGeneration() const { return FWmGeneration; }
    void RefreshWmSupport();

    // Asked of the server once and kept until NoteRootEvent sees them change: the program asks
    // for them several times while its first window is made. The work area is the primary
    // monitor less the struts of the docks on it, within the manager's _NET_WORKAREA.
    raster::Rect PrimaryMonitor() const;
    raster::Rect WorkArea() const;
    // The root's child that holds `w`: a manager's frame, or `w` itself; None when it has gone.
    // Our requests so far go out first.
    Window TopLevelOf(Window w) const;
    // The root window's size, as the server last told (no request).
    raster::Rect RootRect() const { return FWhole; }
    // An event of the root window (or of the RandR extension): forgets the kept monitor and work
    // area when they may have changed.
    void NoteRootEvent(XEvent& event);
    // An event of a window that is neither the root nor ours (a dock's strut changed, a dock
    // came or went inside a manager's frame, the manager's check window went away); true when
    // it was one of those.
    bool NoteForeignEvent(XEvent& event);
    // True once after the screen, the monitors, the docks or the manager's work area may have
    // changed: the caller then compares WorkArea() with what it had.
    bool TakeDesktopChange();
    bool DesktopChangePending() const { return FDesktopChanged; }
    raster::Point PointerPosition() const;

    // The next event, as Xlib would have made it. xcb owns the event queue, so that what it has
    // already read (along with a reply, or in an earlier read) is taken without a look at the
    // socket; `mayRead`: read the socket once if nothing is queued. Protocol errors among the
    // events are reported on the way; false when none is left (or the connection is lost).
    bool NextEvent(XEvent& out, bool mayRead);
    // Sends what Xlib and xcb hold, with one write; reads nothing.
    void Flush();

    enum class WaitResult { Woken, Readable, TimedOut };
    // Blocks until the connection has input, Wake() was called (Woken, through the self-pipe),
    // or `timeoutMs` passed (negative: no timeout).
    WaitResult WaitReadable(int timeoutMs);
    void Wake();

private:
    X11Connection() = default;
    bool ChooseVisual(std::string& error);
    void AskServer();
    raster::Rect PrimaryOf(const xcb_randr_get_monitors_reply_t* reply) const; // FWhole: none
    // A property of the root as Cardinals reads it; the first ask of one that AskServer
    // fetched ahead is answered from there.
    std::vector<unsigned long> RootCardinals(Atom property, Atom type) const;
    raster::Rect AskPrimaryMonitor() const;
    raster::Rect AskWorkArea() const;
    // The struts of the viewable windows at the top of the tree (a manager's frame may hold
    // the dock); watches the windows that have one, for changes.
    std::vector<Strut> AskStruts() const;
    // A window the manager took from the root into its frame: a dock is watched until it
    // shows, which the root does not tell when the frame is override-redirect (i3's).
    void NoteReparented(Window window);
    StrutAtoms StrutNames() const;
    // A window this connection made (its menus and hints): no dock, and not worth a look.
    bool Ours(Window window) const;
    // Whether _NET_WORKAREA counts: the running manager announces it, or none runs and the
    // figure was not left behind by one that has gone while we ran. A manager replaced by one
    // that publishes none (i3 after jwm) leaves its figure on the root too.
    bool TakesPublishedArea() const;
    // Drops the kept work area (and the monitor too) and notes a change for TakeDesktopChange.
    void Forget(bool monitorToo);
    // Selects events of another client's window; the error of one that has gone is expected and
    // dropped. Checked once a later reply has come, so that it costs no wait of its own.
    xcb_void_cookie_t Watch(Window window, long mask) const;
    bool Watched(xcb_void_cookie_t cookie) const;
    static void OnIoErrorExit(Display* display, void* self);

    Display* FDisplay = nullptr;
    int FScreen = 0;
    Window FRoot = None;
    Visual* FVisual = nullptr;
    int FDepth = 0;
    Colormap FColormap = None;
    bool FOwnColormap = false;
    int FPaletteSize = 0;
    xcb_connection_t* FXcb = nullptr;
    struct PrefetchedProperty {
        Atom Property = None, Type = None;
        bool Ready = false; // not asked yet, and unchanged since it was fetched
        std::vector<unsigned long> Values;
    };
    mutable std::array<PrefetchedProperty, 4> FPrefetched; // the ones AskServer asks for
    raster::Rect FWhole; // the root window: the screen when RandR names no monitor
    bool FHasRandr15 = false;
    bool FHasShm = false;
    int FRandrEventBase = 0;
    mutable std::optional<raster::Rect> FPrimaryMonitor;
    mutable std::optional<raster::Rect> FWorkArea;
    X11Atoms FAtoms{};
    Window FWmCheckWindow = None;
    unsigned FWmGeneration = 0;
    bool FAreaLeftBehind = false; // _NET_WORKAREA as a manager that has gone left it
    bool FDesktopChanged = false;
    mutable std::vector<Window> FRootChildren; // fetched with the second batch, for the first walk
    mutable bool FRootChildrenReady = false;
    mutable std::vector<Window> FStrutWindows;   // windows with a strut
    mutable std::vector<Window> FStrutTopLevels; // the root's children that hold them
    mutable std::vector<Window> FBareDocks;      // shown docks without a strut, which may set one
    mutable std::vector<Window> FHiddenDocks;    // docks framed by the manager, not shown yet
    std::vector<Atom> FWmSupported;
    int FWakeRead = -1;
    int FWakeWrite = -1;
    bool FLost = false;
};

} // namespace display
