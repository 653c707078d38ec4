#include "platform/display/x11/X11Backend.h"
#include "platform/display/DisplayScale.h"
#include "platform/display/ScaledBackend.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11Events.h"
#include "platform/display/x11/X11Focus.h"
#include "platform/display/x11/X11Placement.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/display/x11/X11Stacking.h"
#include "platform/display/x11/X11SurfaceList.h"
#include "platform/display/x11/X11WindowProperties.h"

#include <X11/XKBlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace display {

namespace {

long EventMaskOf(SurfaceKind kind) {
    const long input = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                       PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    switch (kind) {
    case SurfaceKind::Hint:
        return ExposureMask | StructureNotifyMask;
    case SurfaceKind::PopupMenu:
        return ExposureMask | StructureNotifyMask | input;
    case SurfaceKind::Topmost:
        // Without a manager, being covered is the sign to raise itself.
        return ExposureMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask |
               VisibilityChangeMask | input;
    default:
        break;
    }
    return ExposureMask | StructureNotifyMask | FocusChangeMask | PropertyChangeMask | input;
}

// The backend over its parts: the surfaces' list, where they are (placement), their order
// (stacking), the focus, and the events; it makes and shows windows and holds the wait point.
class X11Backend final : public Backend {
public:
    explicit X11Backend(std::unique_ptr<X11Connection> connection)
        : FConnection(std::move(connection)), FPresenter(*FConnection),
          FPlacement(*FConnection, FPresenter, FSurfaces), FStacking(*FConnection, FSurfaces),
          FFocus(*FConnection, FSurfaces),
          FEvents(*FConnection, FSurfaces, FPlacement, FStacking, FFocus),
          FStart(std::chrono::steady_clock::now()) {}

    ~X11Backend() override {
        if (!FConnection->IsLost()) {
            for (X11Surface& s : FSurfaces) {
                XDestroyWindow(Dpy(), s.Win);
                XFreePixmap(Dpy(), s.Backing);
            }
        }
    }

    std::shared_ptr<raster::PixelStore> SurfaceStore() override { return FPresenter.Store(); }

    SurfaceId CreateSurface(const SurfaceParams& params) override {
        FPlacement.SendAll();
        X11Surface s;
        s.Id = ++FLastId;
        s.Kind = params.Kind;
        s.Owner = params.Owner;
        s.Bounds = FPlacement.Admit(s, Map().ToScreen(params.Bounds));
        s.Sent = s.Bounds;
        s.Title = params.Title;
        s.IconTitle = params.IconTitle;
        if (Lost()) {
            FSurfaces.Add(s);
            return s.Id;
        }
        int width = std::max(1, s.Bounds.Width()), height = std::max(1, s.Bounds.Height());
        s.Face = params.Face;
        s.Backed = raster::Rect{0, 0, width, height};
        s.Backing = FPresenter.CreateBacking(s.Backed, s.Face);

        XSetWindowAttributes attrs{};
        attrs.background_pixmap = s.Backing;
        attrs.border_pixel = 0;
        attrs.colormap = FConnection->TheColormap();
        attrs.override_redirect = s.Managed() ? False : True;
        attrs.save_under = s.Managed() ? False : True;
        attrs.event_mask = EventMaskOf(s.Kind);
        s.Win = XCreateWindow(Dpy(), FConnection->Root(), s.Bounds.Left, s.Bounds.Top,
                              unsigned(width), unsigned(height), 0, FConnection->Depth(),
                              InputOutput, FConnection->TheVisual(),
                              CWBackPixmap | CWBorderPixel | CWColormap | CWOverrideRedirect |
                                  CWSaveUnder | CWEventMask,
                              &attrs);
        const X11Surface* owner = params.Owner ? Find(params.Owner) : nullptr;
        SurfaceParams placed = params;
        placed.Bounds = s.Bounds;
        SetInitialProperties(*FConnection, s.Win, placed, owner ? owner->Win : None);
        FSurfaces.Add(s);
        return s.Id;
    }

    void DestroySurface(SurfaceId id) override {
        X11Surface* s = Find(id);
        if (!s)
            return;
        FPlacement.SendAll();
        if (!Lost()) {
            FFocus.Leaving(*s);
            XDestroyWindow(Dpy(), s->Win);
            XFreePixmap(Dpy(), s->Backing);
            XFlush(Dpy());
        }
        FFocus.Forget(id);
        FSurfaces.Remove(id);
    }

    void ShowSurface(SurfaceId id) override {
        X11Surface* s = Find(id);
        if (!s || s->Shown || Lost())
            return;
        FPlacement.SendAll(); // mapped where the program put it, as the hints say
        s->Shown = true;
        if (s->Managed()) {
            s->AskedPlace = s->Corner();
            // A withdrawn window's state is ours to write again; the manager dropped it on unmap.
            SetStates(*FConnection, s->Win, WantedStates(*FConnection, s->Kind));
        }
        FStacking.Map(*s);
        if (s->Kind == SurfaceKind::PopupMenu)
            FFocus.Grab(*s);
        XFlush(Dpy());
    }

    void HideSurface(SurfaceId id) override {
        X11Surface* s = Find(id);
        if (!s || !s->Shown || Lost())
            return;
        FPlacement.SendAll();
        FFocus.Leaving(*s);
        s->Shown = false;
        s->ActivateWhenMapped = false;
        if (s->Managed())
            XWithdrawWindow(Dpy(), s->Win, DefaultScreen(Dpy()));
        else
            XUnmapWindow(Dpy(), s->Win);
        XFlush(Dpy());
    }

    void MoveSurface(SurfaceId id, raster::Rect bounds) override {
        if (X11Surface* s = Find(id))
            FPlacement.Place(*s, Map().ToScreen(bounds));
    }

    void SetSurfaceKind(SurfaceId id, SurfaceKind kind, SurfaceId owner) override {
        X11Surface* s = Find(id);
        const bool managed = kind != SurfaceKind::PopupMenu && kind != SurfaceKind::Hint;
        if (!s || !s->Managed() || !managed || owner == id ||
            (s->Kind == kind && s->Owner == owner))
            return;
        s->Kind = kind;
        s->Owner = owner;
        if (Lost())
            return;
        FPlacement.SendAll();
        const X11Surface* o = owner ? Find(owner) : nullptr;
        SetKindProperties(*FConnection, s->Win, kind, o ? o->Win : None);
        XSelectInput(Dpy(), s->Win, EventMaskOf(kind));
        XFlush(Dpy());
    }

    void SetTitle(SurfaceId id, const std::string& title) override {
        X11Surface* s = Find(id);
        if (!s)
            return;
        s->Title = title;
        if (!Lost()) {
            FPlacement.SendAll();
            SetNames(*FConnection, s->Win, s->Title, s->IconTitle);
            XFlush(Dpy());
        }
    }

    void RaiseSurface(SurfaceId id) override {
        X11Surface* s = Find(id);
        if (!s || Lost())
            return;
        FPlacement.SendAll();
        FStacking.Raise(*s);
        XFlush(Dpy());
    }

    void ActivateSurface(SurfaceId id) override {
        if (X11Surface* s = Find(id)) {
            FPlacement.SendAll();
            FFocus.Activate(*s, CurrentTime);
        }
    }

    SurfaceId ActiveSurface() const override { return FFocus.Active(); }

    void Present(SurfaceId id, const raster::Surface& pixels, const raster::Rect& dirty) override {
        X11Surface* s = Find(id);
        if (!s || Lost())
            return;
        FPresenter.Present(s->Win, s->Backing, s->Size(), pixels, dirty);
    }

    bool BeginSystemMove(SurfaceId id, raster::Point screen) override {
        X11Surface* s = Find(id);
        const X11Atoms& atoms = FConnection->Atoms();
        if (!s || !s->Managed() || !s->Shown || Lost() ||
            !FConnection->WmSupports(atoms.NetWmMoveResize))
            return false;
        FPlacement.SendAll(); // the manager moves the window from where it is
        // The manager can only take the pointer once our implicit button grab is gone.
        XUngrabPointer(Dpy(), CurrentTime);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = s->Win;
        e.xclient.message_type = atoms.NetWmMoveResize;
        e.xclient.format = 32;
        const raster::Point at = Map().ToScreen(screen);
        e.xclient.data.l[0] = at.X;
        e.xclient.data.l[1] = at.Y;
        e.xclient.data.l[2] = 8; // move
        e.xclient.data.l[3] = Button1;
        e.xclient.data.l[4] = 1; // from an application
        XSendEvent(Dpy(), FConnection->Root(), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(Dpy());
        return true;
    }

    void SetIcon(SurfaceId id, const std::vector<IconImage>& icon) override {
        X11Surface* s = Find(id);
        if (!s || Lost())
            return;
        s->PendingIcon = icon;
        FIconsPending = true;
    }

    raster::Rect ScreenRect() const override { return Map().FromScreen(FPlacement.Monitor()); }
    raster::Rect WorkArea() const override { return Map().FromScreen(FPlacement.Work()); }
    int PaletteSize() const override { return FConnection->PaletteSize(); }
    int BitsPerPixel() const override { return FConnection->Depth(); }
    raster::Point PointerPosition() const override {
        return Map().FromScreen(FConnection->PointerPosition());
    }

    Millis Now() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - FStart)
            .count();
    }

    std::vector<InputEvent> Wait(std::optional<Millis> deadline) override {
        std::vector<InputEvent> out;
        if (FPlacement.SendAll())
            FConnection->Flush();
        // What xcb already holds comes first, without a look at the socket.
        FEvents.Drain(out, false);
        SetPendingIcons();
        if (!out.empty())
            return out;
        for (;;) {
            int timeout = -1;
            if (deadline) {
                Millis left = *deadline - Now();
                timeout = int(std::clamp<Millis>(left, 0, 1 << 30));
            }
            // A look without waiting: the connection found silent within the last millisecond is
            // not asked again (the messages of one tick look some ten times). Input cannot be
            // missed by it: the next real wait sleeps on the socket.
            if (timeout == 0 && FSilent &&
                std::chrono::steady_clock::now() - FSilentSince < std::chrono::milliseconds(1))
                return out;
            // Everything the tick drew goes out at once, before the sleep.
            FConnection->Flush();
            SetAutoRepeatOnce();
            auto result = FConnection->WaitReadable(timeout);
            if (result == X11Connection::WaitResult::Woken)
                return out; // the caller has posted work of its own
            if (result == X11Connection::WaitResult::TimedOut) {
                // Nothing came: as good as a read just now, and no read was needed for it.
                FSilent = true;
                FSilentSince = std::chrono::steady_clock::now();
                return out;
            }
            FSilent = false;
            FEvents.Drain(out, true);
            SetPendingIcons();
            if (!out.empty())
                return out;
            // A reply, an error or part of an event: wait on.
        }
    }

    void Wake() override { FConnection->Wake(); }

private:
    const DesktopMapping& Map() const { return FPlacement.Map(); }

    // Held keys repeat as presses only, as the platform's do, not as release/press pairs. Asked
    // for at the first wait, when the first frame has gone out: it takes two round trips, and no
    // key can reach a window that is not yet on the screen.
    void SetAutoRepeatOnce() {
        if (FAutoRepeatSet || Lost())
            return;
        FAutoRepeatSet = true;
        Bool supported = False;
        XkbSetDetectableAutoRepeat(Dpy(), True, &supported);
    }

    void SetPendingIcons() {
        if (!FIconsPending)
            return;
        FIconsPending = false;
        FConnection->Flush(); // the frame first
        bool any = false;
        for (X11Surface& s : FSurfaces) {
            if (!s.PendingIcon || Lost())
                continue;
            SetIconProperty(*FConnection, s.Win, *s.PendingIcon);
            s.PendingIcon.reset();
            any = true;
        }
        if (any)
            FConnection->Flush();
    }

    Display* Dpy() const { return FConnection->Dpy(); }
    bool Lost() const { return FConnection->IsLost(); }
    X11Surface* Find(SurfaceId id) { return FSurfaces.Find(id); }

    std::unique_ptr<X11Connection> FConnection;
    X11Presenter FPresenter;
    X11SurfaceList FSurfaces;
    X11Placement FPlacement;
    X11Stacking FStacking;
    X11Focus FFocus;
    X11Events FEvents;
    std::chrono::steady_clock::time_point FStart;
    // The connection was found with nothing to read (a wait that timed out), and when.
    bool FSilent = false;
    std::chrono::steady_clock::time_point FSilentSince;
    SurfaceId FLastId = 0;
    bool FAutoRepeatSet = false;
    bool FIconsPending = false; // some surface has a PendingIcon: the next wait must drain
};

} // namespace

std::unique_ptr<Backend> CreateX11Backend(std::string& error, Extent largestWindow) {
    auto connection = X11Connection::Open(error);
    if (!connection)
        return nullptr;
    // Xlib read the resource manager string when it connected: the scale costs no round trip.
    const char* resources = XResourceManagerString(connection->Dpy());
    auto backend = std::make_unique<X11Backend>(std::move(connection));
    const raster::Rect monitor = backend->ScreenRect();
    ScaleChoice scale = ChooseScale(std::getenv("VANTREL_SCALE"), std::getenv("GDK_SCALE"),
                                    resources, {monitor.Width(), monitor.Height()}, largestWindow);
    for (const std::string* line : {&scale.Warning, &scale.Lowered})
        if (!line->empty())
            std::fprintf(stderr, "vantrel: %s\n", line->c_str());
    return WithScale(std::move(backend), scale.Scale);
}

} // namespace display
