#pragma once
// A virtual screen for tests and the scenario runner: surfaces are composited in memory, input is
// scripted, and time is a virtual clock that moves only when the test lets it.
//
// Stacking. Surfaces stack in three layers, bottom to top: the normal layer (Normal and Dialog),
// the Topmost layer, and the layer of PopupMenu and Hint surfaces. Showing or raising a surface
// puts it on top of its layer. A dialog is transient for its owner as under a window manager: it
// shares its owner's layer (a dialog of a topmost window is topmost too, else it would vanish
// behind the window it belongs to) and is raised with it.
//
// Input. The pointer goes to the visible surface under it, except that Hint surfaces never take
// input (the pointer passes through them), a surface pressed with a button keeps the pointer until
// every button is up (the implicit grab of X11), and a shown PopupMenu grabs all pointer and key
// input: the pointer goes to the pop-up under it or else to the top pop-up, in that surface's
// coordinates (which may be negative or beyond its size). Keys go to the active surface, or to the
// grabbing pop-up; with another program active they go nowhere. A button press on a Normal,
// Topmost or Dialog surface raises and activates it, as a click-to-focus window manager does.
// Modifiers carry the held Shift/Control/Alt keys and buttons; a ButtonDown already counts its own
// button as held, a ButtonUp no longer does (as the platform's button messages report them).
//
// Activation. Every change of the active surface, whatever its cause (ActivateSurface, a click,
// ActivateForeign, hiding or destroying the active surface), queues Deactivate for the surface that
// lost it and Activate for the one that gained it. When the active surface is hidden or destroyed,
// activation passes to its owner if that is shown, else to the top shown surface that can be
// active, else to no surface. A destroyed surface gets no more events; its queued ones are dropped.
// Showing a surface does not activate it; ActivateSurface does, also for a surface not yet shown.
//
// The virtual clock. Now() starts at 0. Time moves only inside Wait, and never beyond the horizon,
// which starts at 0 and which only Advance(ms) moves forward. Wait(deadline) does, in order:
//   1. events queued: returns all of them at once; the clock does not move;
//   2. else, a deadline at or before the horizon: sets the clock to max(Now(), deadline) and
//      returns nothing (a timer is due);
//   3. else, an idle handler is set: sets the clock to the horizon (the time given has passed)
//      and calls it; it may queue input or Advance the horizon (it is the test's script). If it
//      returns true, Wait starts again at 1;
//   4. else (no handler, or it returned false): the program would wait for ever for what the test
//      does not give it, so the clock is set to the horizon and HeadlessStall is thrown. A poll
//      (deadline == Now()) is always answered by rule 2, so it never stalls.
// The window layer's GetMessage calls Wait(next timer deadline, or none), and PeekMessage calls
// Wait(Now()). An idle handler that keeps returning true without queuing events or moving the
// horizon is given a bounded number of calls, then HeadlessStall is thrown, so a script that has
// nothing left to do fails loudly instead of hanging.
#include "platform/display/Backend.h"
#include "platform/raster/Surface.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace display {

// A Wait that could only end by waiting for ever: the test gave no input and no time.
class HeadlessStall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessBackend : public Backend {
public:
    // Runs the test's script when the program would block; returns false when it has nothing
    // more to give.
    using IdleHandler = std::function<bool(HeadlessBackend&)>;

    static constexpr raster::Pixel DesktopColour = 0xC0C0C0;
    // Calls in a row of an idle handler that returns true but changes nothing, before a stall.
    static constexpr int MaxIdleCallsWithoutProgress = 10000;

    // What the virtual screen knows of one surface.
    struct SurfaceState {
        SurfaceParams Params; // Bounds and Title as they are now
        bool Visible = false;
        raster::Surface Pixels;            // the presented pixels, sized to Params.Bounds
        std::vector<raster::Surface> Icon; // its sizes as shown; empty until SetIcon
        long Presents = 0;
    };

    explicit HeadlessBackend(int width, int height, int paletteSize = 0, int bitsPerPixel = 24);

    // Backend
    SurfaceId CreateSurface(const SurfaceParams& params) override;
    void DestroySurface(SurfaceId id) override;
    void ShowSurface(SurfaceId id) override;
    void HideSurface(SurfaceId id) override;
    void MoveSurface(SurfaceId id, raster::Rect bounds) override;
    void SetTitle(SurfaceId id, const std::string& title) override;
    void SetSurfaceKind(SurfaceId id, SurfaceKind kind, SurfaceId owner) override;
    void RaiseSurface(SurfaceId id) override;
    void ActivateSurface(SurfaceId id) override;
    SurfaceId ActiveSurface() const override { return FActive; }
    void Present(SurfaceId id, const raster::Surface& pixels, const raster::Rect& dirty) override;
    bool BeginSystemMove(SurfaceId, raster::Point) override { return false; }
    void SetIcon(SurfaceId id, const std::vector<IconImage>& icon) override;
    raster::Rect ScreenRect() const override {
        return raster::Rect::FromSize(FOrigin.X, FOrigin.Y, FWidth, FHeight);
    }
    raster::Rect WorkArea() const override { return FWorkArea; }
    int PaletteSize() const override { return FPaletteSize; }
    int BitsPerPixel() const override { return FBitsPerPixel; }
    raster::Point PointerPosition() const override { return FPointer; }
    Millis Now() const override { return FNow; }
    std::vector<InputEvent> Wait(std::optional<Millis> deadline) override;
    // Queues an Expose that changes nothing, so that the wait in progress returns.
    void Wake() override;

    // The screen
    void SetWorkArea(raster::Rect area) { FWorkArea = area; }
    // Where the screen's top-left corner lies: left of and above (0, 0) when, as on a desktop
    // with docks at those edges, the platform's origin is the work area's corner.
    void SetScreenOrigin(raster::Point origin) { FOrigin = origin; }
    // Desktop colour, then the shown surfaces bottom to top.
    raster::Surface Composite() const;
    raster::Pixel PixelAt(int x, int y) const;
    bool Screenshot(const std::string& path) const; // a PNG of Composite()

    // Looking at surfaces
    const SurfaceState* Find(SurfaceId id) const;
    bool IsVisible(SurfaceId id) const;
    // Shown surfaces, bottom to top.
    std::vector<SurfaceId> StackingOrder() const;
    // The top shown surface at a screen point (hints included), 0 for the desktop.
    SurfaceId SurfaceAt(raster::Point screen) const;
    // Shown surfaces of one kind, bottom to top.
    std::vector<SurfaceId> VisibleSurfaces(SurfaceKind kind) const;

    // Present accounting, so a test can tell that only what changed was presented.
    long PresentCount() const { return FPresentCount; }
    long long PresentedPixels() const { return FPresentedPixels; }
    raster::Rect LastPresented() const { return FLastPresented; } // surface coordinates, clipped
    void ResetPresentCounters();

    // Scripted input; each queues events that the next Wait returns.
    void MovePointer(int x, int y);
    void PressButton(Button button);
    void ReleaseButton(Button button);
    void Click(int x, int y, Button button = Button::Left);
    // `modifiers` are added to the held ones. Pressing VK_SHIFT (16), VK_CONTROL (17) or VK_MENU
    // (18) holds that modifier until it is released.
    void PressKey(unsigned vk, unsigned modifiers = 0, std::string text = {});
    void ReleaseKey(unsigned vk, unsigned modifiers = 0);
    // Press and release.
    void TypeKey(unsigned vk, unsigned modifiers = 0, std::string text = {});
    // Types printable ASCII: letters and digits as their virtual keys ('A'..'Z', '0'..'9'), space
    // as VK_SPACE; other characters with key 0 and the character as text.
    void TypeText(const std::string& text);
    // The window manager asks to close the surface.
    void Close(SurfaceId id);
    // The window manager moves the surface (a drag it carried out): queues Moved.
    void WindowManagerMove(SurfaceId id, raster::Point topLeft);
    // Another program becomes active.
    void ActivateForeign();
    // Any event, as it is.
    void QueueEvent(InputEvent event) { FQueue.push_back(std::move(event)); }
    bool HasPendingEvents() const { return !FQueue.empty(); }
    unsigned HeldModifiers() const { return FHeldKeys | FHeldButtons; }

    // The virtual clock
    void Advance(Millis ms);
    Millis Horizon() const { return FHorizon; }
    void SetIdleHandler(IdleHandler handler) { FIdle = std::move(handler); }

private:
    SurfaceState* Lookup(SurfaceId id);
    static int Layer(const std::map<SurfaceId, SurfaceState>& surfaces, SurfaceId id);
    void PutOnTop(SurfaceId id);
    bool CanBeActive(SurfaceId id) const;
    void ChangeActive(SurfaceId id, bool notifyOld = true);
    void PassActivationFrom(SurfaceId leaving, bool notifyOld);
    SurfaceId InputSurfaceAt(raster::Point screen) const;
    SurfaceId GrabbingPopup() const;
    SurfaceId PointerTarget() const;
    void QueuePointer(InputEvent::Type type, SurfaceId target, Button button);

    int FWidth;
    int FHeight;
    int FPaletteSize;
    int FBitsPerPixel;
    raster::Rect FWorkArea;
    raster::Point FOrigin{0, 0};

    std::map<SurfaceId, SurfaceState> FSurfaces;
    std::vector<SurfaceId> FStack; // every surface, bottom to top, in layer order
    SurfaceId FNextId = 1;
    SurfaceId FActive = 0;

    raster::Point FPointer;
    unsigned FHeldButtons = 0;
    unsigned FHeldKeys = 0;
    SurfaceId FPointerGrab = 0; // the surface pressed while buttons are held

    std::vector<InputEvent> FQueue;

    long FPresentCount = 0;
    long long FPresentedPixels = 0;
    raster::Rect FLastPresented;

    Millis FNow = 0;
    Millis FHorizon = 0;
    IdleHandler FIdle;
};

} // namespace display
