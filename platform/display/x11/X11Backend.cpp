#include "platform/display/x11/X11Backend.h"

namespace display {
// X.h defines Expose as a macro; name our event type before it is included.
constexpr InputEvent::Type ExposeEventType = InputEvent::Type::Expose;
} // namespace display

#include "platform/display/DesktopMapping.h"
#include "platform/display/DisplayScale.h"
#include "platform/display/ScaledBackend.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11Input.h"
#include "platform/display/x11/X11Presenter.h"
#include "platform/display/x11/X11WindowProperties.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace display {

namespace {

struct X11Surface {
    SurfaceId Id = 0;
    SurfaceKind Kind = SurfaceKind::Normal;
    SurfaceId Owner = 0;
    Window Win = None;
    Pixmap Backing = None;
    raster::Rect Bounds;
    std::string Title;
    std::string IconTitle;
    bool Shown = false;           // we asked for it to be mapped
    bool Grabbing = false;        // a pop-up menu holding the pointer and keyboard
    unsigned long MoveSerial = 0; // the request of our last move; older configures are stale
    // Places we asked for that the manager may still confirm, oldest first; the first one is the
    // last confirmed. A manager answers asynchronously, so a confirmation of an earlier move
    // can come after a later request has already been carried out.
    std::vector<raster::Point> OwnMoves;
    unsigned long RaiseOrder = 0;    // later raised (or shown) is higher within its layer
    bool ActivateWhenMapped = false; // activation asked for before the window could take it
    bool Reframed = false;           // a window manager has put it into a frame of its own
    // Requests for _NET_WM_STATE_ABOVE since the last map or the last new manager: a manager that
    // keeps dropping the state is answered a few times, then believed.
    unsigned AboveRequests = 0;
    unsigned AboveGeneration = 0;
    // Where the program put the window when it was shown; a manager that maps it elsewhere (i3
    // adds its decoration's offset to a floating window's place) is asked once to put it there.
    std::optional<raster::Point> AskedPlace;
    // Set at the next wait, once the frame that is ready has gone out: the property is the
    // icon's every pixel as a long, some 70 000 instructions and 32 KiB of requests.
    std::optional<std::vector<IconImage>> PendingIcon;
    // The program's moves and sizes of a turn go out as one request, its last place, when the
    // backend next waits (or sooner where the server's idea of the place counts): "Top, then
    // Left" is one move on the wire. `Sent`: where the server has the window, as we last asked
    // or the manager told.
    raster::Rect Sent;

    bool Managed() const { return Kind != SurfaceKind::PopupMenu && Kind != SurfaceKind::Hint; }
    raster::Rect Size() const { return {0, 0, Bounds.Width(), Bounds.Height()}; }
};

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

// How often a topmost window asks again for the state a manager has dropped.
constexpr unsigned MostAboveRequests = 3;

bool ButtonOf(unsigned xButton, Button& out) {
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

class X11Backend final : public Backend {
public:
    explicit X11Backend(std::unique_ptr<X11Connection> connection)
        : FConnection(std::move(connection)), FPresenter(*FConnection),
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
        X11Surface s;
        s.Id = ++FLastId;
        s.Kind = params.Kind;
        s.Owner = params.Owner;
        s.Bounds = Map().ToScreen(params.Bounds);
        s.Sent = s.Bounds;
        s.Title = params.Title;
        s.IconTitle = params.IconTitle;
        if (Lost()) {
            FSurfaces.push_back(s);
            return s.Id;
        }
        int width = std::max(1, s.Bounds.Width()), height = std::max(1, s.Bounds.Height());
        s.Backing = FPresenter.CreateBacking(width, height);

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
        FSurfaces.push_back(s);
        return s.Id;
    }

    void DestroySurface(SurfaceId id) override {
        auto it = std::find_if(FSurfaces.begin(), FSurfaces.end(),
                               [id](const X11Surface& s) { return s.Id == id; });
        if (it == FSurfaces.end())
            return;
        if (!Lost()) {
            ReleaseGrab(*it);
            if (FActive == id)
                HandOverActivation(*it);
            XDestroyWindow(Dpy(), it->Win);
            XFreePixmap(Dpy(), it->Backing);
            XFlush(Dpy());
        }
        if (FActive == id)
            FActive = 0;
        FSurfaces.erase(it);
    }

    void ShowSurface(SurfaceId id) override {
        X11Surface* s = Find(id);
        if (!s || s->Shown || Lost())
            return;
        SendPlace(*s); // mapped where the program put it, as the hints say
        s->Shown = true;
        s->RaiseOrder = ++FRaiseCounter;
        s->AboveRequests = 0;
        if (s->Managed())
            s->AskedPlace = raster::Point{s->Bounds.Left, s->Bounds.Top};
        if (s->Managed()) {
            // A withdrawn window's state is ours to write again; the manager dropped it on unmap.
            SetStates(*FConnection, s->Win, WantedStates(*FConnection, s->Kind));
        }
        XMapRaised(Dpy(), s->Win);
        if (!FConnection->HasWindowManager())
            RestackOwn();
        if (s->Kind == SurfaceKind::PopupMenu)
            Grab(*s);
        XFlush(Dpy());
    }

    void HideSurface(SurfaceId id) override {
        X11Surface* s = Find(id);
        if (!s || !s->Shown || Lost())
            return;
        ReleaseGrab(*s);
        if (FActive == id)
            HandOverActivation(*s);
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
            Place(*s, Map().ToScreen(bounds));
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
        const X11Surface* o = owner ? Find(owner) : nullptr;
        SetKindProperties(*FConnection, s->Win, kind, o ? o->Win : None);
        XSelectInput(Dpy(), s->Win, EventMaskOf(kind));
        XFlush(Dpy());
    }

    // Moves and sizes a window (screen coordinates) as the program asked. The backing follows at
    // once, for the frames drawn before the wait; the server is told by SendPlace.
    void Place(X11Surface& s, raster::Rect bounds) {
        if (s.AskedPlace)
            s.AskedPlace = raster::Point{bounds.Left, bounds.Top}; // the latest ask counts
        if (s.Bounds == bounds)
            return;
        const raster::Rect old = s.Bounds;
        s.Bounds = bounds;
        if (Lost() || (bounds.Width() == old.Width() && bounds.Height() == old.Height()))
            return;
        int width = std::max(1, bounds.Width()), height = std::max(1, bounds.Height());
        s.Backing = FPresenter.ResizeBacking(s.Backing, old.Width(), old.Height(), width, height);
        XSetWindowBackgroundPixmap(Dpy(), s.Win, s.Backing);
    }

    // Sends the window's pending place, one request; the manager's hints follow, since some
    // managers (i3) place a window by them when it is mapped.
    void SendPlace(X11Surface& s) {
        if (s.Bounds == s.Sent || Lost())
            return;
        const raster::Rect bounds = s.Bounds, sent = s.Sent;
        s.Sent = bounds;
        s.MoveSerial = NextRequest(Dpy());
        if (s.OwnMoves.size() >= 32)
            s.OwnMoves.erase(s.OwnMoves.begin());
        s.OwnMoves.push_back({bounds.Left, bounds.Top});
        if (bounds.Width() == sent.Width() && bounds.Height() == sent.Height()) {
            XMoveWindow(Dpy(), s.Win, bounds.Left, bounds.Top);
            if (s.Managed())
                SetFixedSize(*FConnection, s.Win, bounds);
            return;
        }
        if (s.Managed())
            SetFixedSize(*FConnection, s.Win, bounds);
        XMoveResizeWindow(Dpy(), s.Win, bounds.Left, bounds.Top,
                          unsigned(std::max(1, bounds.Width())),
                          unsigned(std::max(1, bounds.Height())));
    }

    // Before the wait, and before any event is taken: a configure event is judged by the serial
    // of our last move.
    void SendPlaces() {
        bool any = false;
        for (X11Surface& s : FSurfaces) {
            any = any || s.Bounds != s.Sent;
            SendPlace(s);
        }
        if (any)
            FConnection->Flush();
    }

    // A place the backend itself chooses while it handles events goes out at once.
    void PlaceNow(X11Surface& s, raster::Rect bounds) {
        Place(s, bounds);
        SendPlace(s);
        FConnection->Flush();
    }

    void SetTitle(SurfaceId id, const std::string& title) override {
        X11Surface* s = Find(id);
        if (!s)
            return;
        s->Title = title;
        if (!Lost()) {
            SetNames(*FConnection, s->Win, s->Title, s->IconTitle);
            XFlush(Dpy());
        }
    }

    void RaiseSurface(SurfaceId id) override {
        X11Surface* s = Find(id);
        if (!s || Lost())
            return;
        Raise(*s);
        XFlush(Dpy());
    }

    void ActivateSurface(SurfaceId id) override {
        if (X11Surface* s = Find(id))
            Activate(*s, CurrentTime);
    }

    SurfaceId ActiveSurface() const override { return FActive; }

    void Present(SurfaceId id, const raster::Surface& pixels, const raster::Rect& dirty) override {
        X11Surface* s = Find(id);
        if (!s || Lost())
            return;
        FPresenter.Present(s->Win, s->Backing, s->Size(), pixels, dirty);
    }

    bool BeginSystemMove(SurfaceId id, raster::Point screen) override {
        X11Surface* s = Find(id);
        if (!s || !s->Managed() || !s->Shown || Lost() ||
            !FConnection->WmSupports(Atoms().NetWmMoveResize))
            return false;
        SendPlace(*s); // the manager moves the window from where it is
        // The manager can only take the pointer once our implicit button grab is gone.
        XUngrabPointer(Dpy(), CurrentTime);
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = s->Win;
        e.xclient.message_type = Atoms().NetWmMoveResize;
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

    raster::Rect ScreenRect() const override { return Map().FromScreen(Desktop().Monitor); }
    raster::Rect WorkArea() const override { return Map().FromScreen(Desktop().Work); }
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
        SendPlaces();
        // What xcb already holds comes first, without a look at the socket.
        Drain(out, false);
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
            Drain(out, true);
            SetPendingIcons();
            if (!out.empty())
                return out;
            // A reply, an error or part of an event: wait on.
        }
    }

    void Wake() override { FConnection->Wake(); }

private:
    // The monitor and work area the platform's coordinates are based on, in screen coordinates:
    // asked at the first need, then followed as the display changes (FollowDesktop).
    struct DesktopState {
        raster::Rect Monitor, Work;
        DesktopMapping Mapping;
    };
    const DesktopState& Desktop() const {
        if (!FDesktopKnown) {
            FDesktop.Monitor = FConnection->PrimaryMonitor();
            FDesktop.Work = FConnection->WorkArea();
            FDesktop.Mapping.Origin = {FDesktop.Work.Left, FDesktop.Work.Top};
            FDesktopKnown = !Lost();
            FConnection->TakeDesktopChange(); // what was asked is current
        }
        return FDesktop;
    }
    const DesktopMapping& Map() const { return Desktop().Mapping; }

    // The screen, the monitors or the docks have changed: a window no longer wholly inside the
    // work area comes back in at its corner, and every window whose place in the platform's
    // coordinates is new (the origin may have moved) is told so.
    void FollowDesktop(std::vector<InputEvent>& out) {
        if (!FConnection->TakeDesktopChange() || !FDesktopKnown || Lost())
            return;
        const DesktopState before = FDesktop;
        FDesktop.Monitor = FConnection->PrimaryMonitor();
        FDesktop.Work = FConnection->WorkArea();
        FDesktop.Mapping.Origin = {FDesktop.Work.Left, FDesktop.Work.Top};
        if (FDesktop.Monitor == before.Monitor && FDesktop.Work == before.Work)
            return;
        for (X11Surface& s : FSurfaces) {
            if (!s.Managed())
                continue;
            const raster::Point was =
                before.Mapping.FromScreen(raster::Point{s.Bounds.Left, s.Bounds.Top});
            PlaceNow(s, KeepInside(s.Bounds, before.Work, FDesktop.Work));
            const raster::Point now = Map().FromScreen(raster::Point{s.Bounds.Left, s.Bounds.Top});
            if (now == was)
                continue;
            InputEvent ev;
            ev.EventType = InputEvent::Type::Moved;
            ev.Surface = s.Id;
            ev.Screen = now;
            out.push_back(ev);
        }
    }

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
    const X11Atoms& Atoms() const { return FConnection->Atoms(); }
    bool Lost() const { return FConnection->IsLost(); }

    X11Surface* Find(SurfaceId id) {
        for (X11Surface& s : FSurfaces)
            if (s.Id == id)
                return &s;
        return nullptr;
    }
    X11Surface* FindWindow(Window w) {
        for (X11Surface& s : FSurfaces)
            if (s.Win == w)
                return &s;
        return nullptr;
    }

    void Activate(X11Surface& s, Time time) {
        if (!s.Managed() || Lost())
            return;
        if (!s.Shown) {
            s.ActivateWhenMapped = true;
            return;
        }
        if (FConnection->WmSupports(Atoms().NetActiveWindow)) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = s.Win;
            e.xclient.message_type = Atoms().NetActiveWindow;
            e.xclient.format = 32;
            e.xclient.data.l[0] = 1; // from an application
            e.xclient.data.l[1] = long(time);
            e.xclient.data.l[2] = long(ActiveWindow());
            XSendEvent(Dpy(), FConnection->Root(), False,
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

    bool Viewable(const X11Surface& s) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(Dpy(), s.Win, &attributes) &&
               attributes.map_state == IsViewable;
    }

    // The active window is going away. A manager chooses who is next; without one the focus
    // would fall to the root, so it goes to the owner as it does on the platform.
    void HandOverActivation(const X11Surface& s) {
        if (FConnection->HasWindowManager() || !s.Owner)
            return;
        if (X11Surface* owner = Find(s.Owner); owner && owner->Shown)
            Activate(*owner, CurrentTime);
    }

    Window ActiveWindow() {
        X11Surface* s = Find(FActive);
        return s ? s->Win : None;
    }

    void Grab(X11Surface& s) {
        const unsigned mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        bool pointer = XGrabPointer(Dpy(), s.Win, True, mask, GrabModeAsync, GrabModeAsync, None,
                                    None, CurrentTime) == GrabSuccess;
        // Keys all go to the menu, also those that would reach our focused window.
        bool keyboard = XGrabKeyboard(Dpy(), s.Win, False, GrabModeAsync, GrabModeAsync,
                                      CurrentTime) == GrabSuccess;
        s.Grabbing = true;
        // Another program holding a grab leaves the menu without clicks from outside; it still
        // works by its own input, so this is worth a note, not a failure.
        if (!pointer || !keyboard)
            std::fprintf(stderr, "vantrel: the pop-up menu could not grab the %s\n",
                         !pointer ? "pointer" : "keyboard");
    }

    void ReleaseGrab(X11Surface& s) {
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
    }

    // Stacking rank of our windows when we keep it ourselves: layers bottom to top are normal
    // windows, topmost ones, pop-ups and hints; later raised is higher. A dialog goes with its
    // owner (a topmost window's dialog would otherwise vanish behind it) and stays above it.
    struct Rank {
        int Layer;
        unsigned long Order;
        int Depth;
        auto operator<=>(const Rank&) const = default;
    };
    Rank RankOf(const X11Surface& s) {
        Rank r{0, s.RaiseOrder, 0};
        const X11Surface* base = &s;
        // A bounded walk: owners are set by the caller and could, by mistake, form a loop.
        while (base->Kind == SurfaceKind::Dialog && base->Owner && r.Depth < 16) {
            const X11Surface* owner = Find(base->Owner);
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

    void Raise(X11Surface& s) {
        // A dialog brings its owners along, so that the group stays together.
        std::vector<X11Surface*> chain{&s};
        while (chain.back()->Kind == SurfaceKind::Dialog && chain.back()->Owner &&
               chain.size() < 16)
            if (X11Surface* owner = Find(chain.back()->Owner))
                chain.push_back(owner);
            else
                break;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            (*it)->RaiseOrder = ++FRaiseCounter;
        if (FConnection->HasWindowManager())
            XRaiseWindow(Dpy(), s.Win); // the manager keeps the layers
        else
            RestackOwn();
    }

    // Without a manager nobody keeps the layers: stack our shown windows ourselves, on top of
    // the others.
    void RestackOwn() { RaiseInRankOrder(0); }

    // Our topmost windows, with their dialogs and our pop-ups, over every other window; our
    // normal windows stay where they are among those of others.
    void RaiseTopLayers() { RaiseInRankOrder(1); }

    // Our shown windows of layer `lowest` and above, on top of the others in their rank's order.
    void RaiseInRankOrder(int lowest) {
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

    // Handles the events xcb holds; `read`: the socket has something, read it once first.
    void Drain(std::vector<InputEvent>& out, bool read) {
        const unsigned managers = FConnection->WmGeneration();
        XEvent e;
        while (!Lost() && FConnection->NextEvent(e, read)) {
            read = false;
            Handle(e, out);
        }
        if (!Lost() && managers != FConnection->WmGeneration())
            ManagerChanged();
        if (!Lost())
            FollowDesktop(out);
        if (Lost())
            ReportLost(out);
    }

    void ReportLost(std::vector<InputEvent>& out) {
        if (FLostReported)
            return;
        FLostReported = true;
        InputEvent ev;
        ev.EventType = InputEvent::Type::ConnectionLost;
        out.push_back(ev);
    }

    void Handle(XEvent& e, std::vector<InputEvent>& out) {
        if (e.type == MappingNotify) {
            XRefreshKeyboardMapping(&e.xmapping);
            return;
        }
        if (e.xany.window == FConnection->Root()) {
            // First, so that what the connection fetched ahead of a changed property is dropped.
            FConnection->NoteRootEvent(e);
            if (e.type == PropertyNotify && (e.xproperty.atom == Atoms().NetSupportingWmCheck ||
                                             e.xproperty.atom == Atoms().NetSupported))
                FConnection->RefreshWmSupport();
            return;
        }
        X11Surface* s = FindWindow(e.xany.window);
        if (!s) {
            FConnection->NoteForeignEvent(e);
            return;
        }
        InputEvent ev;
        ev.Surface = s->Id;
        switch (e.type) {
        case MotionNotify:
            ev.EventType = InputEvent::Type::MouseMove;
            ev.Position = {e.xmotion.x, e.xmotion.y};
            ev.Screen = Map().FromScreen(raster::Point{e.xmotion.x_root, e.xmotion.y_root});
            ev.Modifiers = ModifiersFromState(e.xmotion.state);
            // Only the latest position of a burst of motion matters.
            if (!out.empty() && out.back().EventType == InputEvent::Type::MouseMove &&
                out.back().Surface == s->Id) {
                out.back() = ev;
                return;
            }
            break;
        case EnterNotify:
        case LeaveNotify: {
            // What grabs (a menu's) and child windows make of the pointer tells nothing.
            const XCrossingEvent& c = e.xcrossing;
            if (c.mode != NotifyNormal || c.detail == NotifyInferior)
                return;
            // Entering tells where the pointer is, as a move would: a window that appears under
            // a resting pointer learns of it too.
            ev.EventType =
                e.type == EnterNotify ? InputEvent::Type::MouseMove : InputEvent::Type::PointerLeft;
            ev.Position = {c.x, c.y};
            ev.Screen = {c.x_root, c.y_root};
            ev.Modifiers = ModifiersFromState(c.state);
            break;
        }
        case ButtonPress:
        case ButtonRelease: {
            Button button;
            if (!ButtonOf(e.xbutton.button, button))
                return;
            bool down = e.type == ButtonPress;
            ev.EventType = down ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
            ev.MouseButton = button;
            ev.Position = {e.xbutton.x, e.xbutton.y};
            ev.Screen = Map().FromScreen(raster::Point{e.xbutton.x_root, e.xbutton.y_root});
            ev.Modifiers = ModifiersFromState(e.xbutton.state);
            if (down)
                ev.Modifiers |= ModifierOfButton(button);
            else
                ev.Modifiers &= ~ModifierOfButton(button);
            // A click into a window activates it, with or without a window manager; without
            // one, we also raise it, as a click-to-focus manager would.
            if (down && s->Managed() && FActive != s->Id) {
                if (!FConnection->HasWindowManager())
                    Raise(*s);
                Activate(*s, e.xbutton.time);
            }
            break;
        }
        case KeyPress:
        case KeyRelease: {
            // The key's symbol under its modifiers; KeyText makes the text from it. Not through
            // XLookupString, whose text in the locale's encoding would load libX11's locale
            // database and its converters at the first key (some 300 KiB resident), for text we
            // do not use.
            KeySym produced = NoSymbol;
            unsigned consumed = 0;
            if (!XkbLookupKeySym(Dpy(), KeyCode(e.xkey.keycode), e.xkey.state, &consumed,
                                 &produced))
                produced = NoSymbol;
            KeySym unshifted = XLookupKeysym(&e.xkey, 0);
            bool down = e.type == KeyPress;
            ev.EventType = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.Key = VirtualKeyFromKeySyms(unshifted, produced);
            unsigned before = ModifiersFromState(e.xkey.state);
            ev.Modifiers = down ? before | ModifierOfKey(ev.Key) : before & ~ModifierOfKey(ev.Key);
            ev.Position = {e.xkey.x, e.xkey.y};
            ev.Screen = Map().FromScreen(raster::Point{e.xkey.x_root, e.xkey.y_root});
            if (down)
                ev.Text = KeyText(produced, before);
            break;
        }
        case FocusIn:
        case FocusOut:
            HandleFocus(*s, e.xfocus, out);
            return;
        case ClientMessage:
            if (e.xclient.message_type != Atoms().WmProtocols || e.xclient.format != 32)
                return;
            if (Atom(e.xclient.data.l[0]) == Atoms().NetWmPing) {
                // Answering the manager's ping keeps it from offering to kill us.
                e.xclient.window = FConnection->Root();
                XSendEvent(Dpy(), FConnection->Root(), False,
                           SubstructureRedirectMask | SubstructureNotifyMask, &e);
                return;
            }
            if (Atom(e.xclient.data.l[0]) != Atoms().WmDeleteWindow)
                return;
            ev.EventType = InputEvent::Type::Close;
            break;
        case ReparentNotify:
            s->Reframed = e.xreparent.parent != FConnection->Root();
            return;
        case ConfigureNotify: {
            // Events from before our last move tell of a place the window has already left.
            if (!s->Managed() || e.xconfigure.serial < s->MoveSerial)
                return;
            raster::Point at{e.xconfigure.x, e.xconfigure.y};
            // A real event of a reframed window is relative to the frame; the manager's
            // synthetic one, and any of a window still in the root, is in screen coordinates.
            if (!e.xconfigure.send_event && s->Reframed) {
                Window child = None;
                XTranslateCoordinates(Dpy(), s->Win, FConnection->Root(), 0, 0, &at.X, &at.Y,
                                      &child);
            }
            // A confirmation of our own move is no news while the caller still believes in one of
            // our moves from then on; it is news after the manager moved the window in between.
            raster::Point believed{s->Bounds.Left, s->Bounds.Top};
            auto own = std::find(s->OwnMoves.begin(), s->OwnMoves.end(), at);
            if (own != s->OwnMoves.end()) {
                s->OwnMoves.erase(s->OwnMoves.begin(), own); // kept: it may be confirmed twice
                if (std::find(s->OwnMoves.begin(), s->OwnMoves.end(), believed) !=
                    s->OwnMoves.end())
                    return;
            }
            if (at == believed)
                return;
            s->Bounds = s->Bounds.Offset(at.X - s->Bounds.Left, at.Y - s->Bounds.Top);
            s->Sent = s->Bounds;
            ev.EventType = InputEvent::Type::Moved;
            ev.Screen = Map().FromScreen(at);
            break;
        }
        case Expose:
            // The window's background is its backing pixmap: the server has already restored
            // the pixels. One event per burst tells the caller.
            if (e.xexpose.count != 0)
                return;
            // A window becomes viewable with its frame, which tells us by the exposure alone.
            if (s->ActivateWhenMapped) {
                s->ActivateWhenMapped = false;
                Activate(*s, CurrentTime);
            }
            ev.EventType = ExposeEventType;
            break;
        case MapNotify:
            if (s->AskedPlace) {
                raster::Point asked = *s->AskedPlace;
                s->AskedPlace.reset();
                if (s->Reframed && !PutWhereAsked(*s, asked, out))
                    return;
            }
            // Only a mapped window can take the focus (under a manager: once it has mapped it).
            if (s->ActivateWhenMapped) {
                s->ActivateWhenMapped = false;
                Activate(*s, CurrentTime);
            }
            return;
        case PropertyNotify:
            if (e.xproperty.atom == Atoms().NetWmState && s->Kind == SurfaceKind::Topmost &&
                s->Shown && e.xproperty.state == PropertyNewValue)
                KeepAbove(*s);
            return;
        case VisibilityNotify:
            if (s->Kind == SurfaceKind::Topmost && s->Shown &&
                e.xvisibility.state != VisibilityUnobscured && !FConnection->HasWindowManager() &&
                CoveredByOthers(*s))
                RaiseTopLayers();
            return;
        default:
            return;
        }
        out.push_back(std::move(ev));
    }

    // A manager has placed the window on mapping it, before the map: where it is now is where it
    // put it. Elsewhere than asked, it is asked once more (a manager that honours the hints
    // only on its own terms takes a request of a mapped window as it is), and the program
    // told of the place it keeps. False when the server is gone.
    bool PutWhereAsked(X11Surface& s, raster::Point asked, std::vector<InputEvent>& out) {
        raster::Point now;
        Window child = None;
        if (!XTranslateCoordinates(Dpy(), s.Win, FConnection->Root(), 0, 0, &now.X, &now.Y,
                                   &child) ||
            Lost())
            return !Lost();
        if (now == asked)
            return true;
        const raster::Point believed{s.Bounds.Left, s.Bounds.Top};
        s.Bounds = s.Bounds.Offset(now.X - s.Bounds.Left, now.Y - s.Bounds.Top);
        s.Sent = s.Bounds;
        PlaceNow(s, s.Bounds.Offset(asked.X - now.X, asked.Y - now.Y));
        if (believed != asked) {
            InputEvent ev;
            ev.EventType = InputEvent::Type::Moved;
            ev.Surface = s.Id;
            ev.Screen = Map().FromScreen(asked);
            out.push_back(ev);
        }
        return true;
    }

    // Stay-on-top holds for the whole life of the window: if the manager drops the state, ask
    // for it again; but only a few times after each map or new manager, and only of a manager
    // that knows the state. One that drops it every time has answered.
    void KeepAbove(X11Surface& s) {
        if (!FConnection->WmSupports(Atoms().NetWmStateAbove))
            return;
        if (s.AboveGeneration != FConnection->WmGeneration()) {
            s.AboveGeneration = FConnection->WmGeneration();
            s.AboveRequests = 0;
        }
        if (s.AboveRequests >= MostAboveRequests)
            return;
        auto states = FConnection->Cardinals(s.Win, Atoms().NetWmState, XA_ATOM);
        if (std::find(states.begin(), states.end(), Atoms().NetWmStateAbove) != states.end())
            return;
        ++s.AboveRequests;
        RequestState(*FConnection, s.Win, Atoms().NetWmStateAbove);
    }

    // A manager came or went. Without one, nobody keeps our layers any more.
    void ManagerChanged() {
        if (!FConnection->HasWindowManager())
            RaiseTopLayers();
        XFlush(Dpy());
    }

    // Whether a window of another program that is not itself on top of the others (it asks for
    // no _NET_WM_STATE_ABOVE) lies over part of `s`. Menus and tooltips (override-redirect) are
    // above by nature, and two topmost windows must not take turns raising themselves.
    bool CoveredByOthers(const X11Surface& s) {
        xcb_connection_t* x = FConnection->Xcb();
        // Windows of others may go while they are asked: their errors are expected, and dropped.
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(x, xcb_query_tree(x, std::uint32_t(FConnection->Root())), nullptr);
        if (!tree)
            return false;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int count = xcb_query_tree_children_length(tree);
        int ours = count;
        for (int i = 0; i < count; ++i)
            if (children[i] == s.Win)
                ours = i;
        struct Asked {
            xcb_get_window_attributes_cookie_t Attributes;
            xcb_get_geometry_cookie_t Geometry;
            xcb_get_property_cookie_t State;
        };
        std::vector<Asked> asked;
        std::vector<xcb_window_t> above;
        for (int i = ours + 1; i < count; ++i) {
            if (FindWindow(children[i]))
                continue;
            above.push_back(children[i]);
            asked.push_back({xcb_get_window_attributes(x, children[i]),
                             xcb_get_geometry(x, children[i]),
                             xcb_get_property(x, 0, children[i], std::uint32_t(Atoms().NetWmState),
                                              XA_ATOM, 0, 64)});
        }
        std::free(tree);
        bool covered = false;
        for (const Asked& a : asked) {
            auto* attributes = xcb_get_window_attributes_reply(x, a.Attributes, nullptr);
            auto* geometry = xcb_get_geometry_reply(x, a.Geometry, nullptr);
            auto* state = xcb_get_property_reply(x, a.State, nullptr);
            if (!covered && attributes && geometry &&
                attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect) {
                const int border = 2 * geometry->border_width;
                raster::Rect r = raster::Rect::FromSize(
                    geometry->x, geometry->y, geometry->width + border, geometry->height + border);
                bool onTop = false;
                if (state && state->format == 32 && state->type == XA_ATOM) {
                    const auto* atoms =
                        static_cast<const std::uint32_t*>(xcb_get_property_value(state));
                    const int n = xcb_get_property_value_length(state) / 4;
                    onTop = std::find(atoms, atoms + n, std::uint32_t(Atoms().NetWmStateAbove)) !=
                            atoms + n;
                }
                covered = !onTop && !r.Intersect(s.Bounds).IsEmpty();
            }
            std::free(attributes);
            std::free(geometry);
            std::free(state);
        }
        return covered;
    }

    void HandleFocus(X11Surface& s, const XFocusChangeEvent& f, std::vector<InputEvent>& out) {
        // Grabs (our own pop-up menu's among them) move the keyboard for a while without
        // changing which window is active.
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

    std::unique_ptr<X11Connection> FConnection;
    mutable DesktopState FDesktop;
    mutable bool FDesktopKnown = false;
    X11Presenter FPresenter;
    std::chrono::steady_clock::time_point FStart;
    // The connection was found with nothing to read (a wait that timed out), and when.
    bool FSilent = false;
    std::chrono::steady_clock::time_point FSilentSince;
    std::vector<X11Surface> FSurfaces;
    SurfaceId FLastId = 0;
    SurfaceId FActive = 0;
    unsigned long FRaiseCounter = 0;
    bool FLostReported = false;
    bool FAutoRepeatSet = false;
    bool FIconsPending = false; // some surface has a PendingIcon: the next wait must drain
};

} // namespace

std::unique_ptr<Backend> CreateX11Backend(std::string& error) {
    auto connection = X11Connection::Open(error);
    if (!connection)
        return nullptr;
    // Xlib read the resource manager string when it connected: the scale costs no round trip.
    ScaleChoice scale = ChooseScale(std::getenv("VANTREL_SCALE"), std::getenv("GDK_SCALE"),
                                    XResourceManagerString(connection->Dpy()));
    if (!scale.Warning.empty())
        std::fprintf(stderr, "vantrel: %s\n", scale.Warning.c_str());
    return WithScale(std::make_unique<X11Backend>(std::move(connection)), scale.Scale);
}

} // namespace display
