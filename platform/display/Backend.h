#pragma once
// Where top-level windows appear. The window layer owns every top-level window's pixels (a retained
// surface); a backend only shows them, delivers input and waits. Headless and X11 implement this.
#include "platform/raster/Geometry.h"
#include "platform/raster/Surface.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display {

using SurfaceId = std::uint32_t; // 0 is no surface
using Millis = std::int64_t;     // monotonic milliseconds since the backend started

enum class SurfaceKind {
    Normal,    // an ordinary top-level window
    Topmost,   // stays above all normal windows (also those of other programs)
    Dialog,    // modal dialog, transient for its owner
    PopupMenu, // override-redirect, grabs pointer and keyboard while shown
    Hint,      // override-redirect tooltip, takes no input
};

// Coordinates are the platform's screen coordinates. Where they lie on a real display is the
// backend's business (the X11 backend puts (0, 0) at the top-left of the work area).
struct SurfaceParams {
    SurfaceKind Kind = SurfaceKind::Normal;
    raster::Rect Bounds;   // outer rectangle in screen coordinates
    SurfaceId Owner = 0;   // for dialogs: the window they belong to
    std::string Title;     // window name
    std::string IconTitle; // the application title (task entry, icon name)
    // What shows before the first present and wherever the real window is larger than Bounds (a
    // manager that fills the screen with every window): the window layer's button face.
    raster::Pixel Face = raster::MakePixel(0xC0, 0xC0, 0xC0);
};

// One size of a window's icon. `Double`, where there is one, is the same picture made at twice
// the size, for a screen that shows the platform at scale 2 or more; without it the pixels are
// replicated. Icons do not change once made, so windows and sizes share them instead of copies.
using IconPixels = std::shared_ptr<const raster::Surface>;
struct IconImage {
    IconPixels Pixels;
    IconPixels Double; // may be null
};

enum class Button { Left = 1, Middle = 2, Right = 3 };

// Modifier bits of input events.
enum Modifier : unsigned {
    ModShift = 1,
    ModControl = 2,
    ModAlt = 4,
    ModLeftButton = 8,
    ModRightButton = 16,
    ModMiddleButton = 32,
};

struct InputEvent {
    enum class Type {
        MouseMove,
        ButtonDown,
        ButtonUp,
        KeyDown, // Key holds the platform's virtual key code (VK_ESCAPE = 27, ...)
        KeyUp,
        Activate,   // the surface became the active window (the program now owns the active window)
        Deactivate, // the surface lost activation
        Close,      // the window manager asked to close the surface
        Moved,      // the surface was moved by the window manager: Screen holds its new top-left
        Expose,     // the backend lost pixels of the surface and has already re-presented them
        PointerLeft, // the pointer left the surface (Screen: where it is now)
        ConnectionLost,
    };
    Type EventType = Type::MouseMove;
    SurfaceId Surface = 0;
    raster::Point Position; // surface coordinates (mouse)
    raster::Point Screen;   // screen coordinates (mouse; Moved)
    // Mouse: Position lies outside the surface but inside its real window, which a manager has
    // made larger than the surface.
    bool Beyond = false;
    Button MouseButton = Button::Left;
    unsigned Key = 0;
    unsigned Modifiers = 0;
    std::string Text; // UTF-8 text of a key press, if any
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual SurfaceId CreateSurface(const SurfaceParams& params) = 0;
    virtual void DestroySurface(SurfaceId id) = 0;
    virtual void ShowSurface(SurfaceId id) = 0;
    virtual void HideSurface(SurfaceId id) = 0;
    virtual void MoveSurface(SurfaceId id, raster::Rect bounds) = 0;
    virtual void SetTitle(SurfaceId id, const std::string& title) = 0;
    // Changes what a Normal, Topmost or Dialog surface is and whom it belongs to (as in
    // SurfaceParams), such as a form becoming a modal dialog of its owner while it is shown
    // modally. Set while the surface is hidden; it shows at the next ShowSurface.
    virtual void SetSurfaceKind(SurfaceId id, SurfaceKind kind, SurfaceId owner) = 0;
    // Raise above the other surfaces of the program (within its kind's layer).
    virtual void RaiseSurface(SurfaceId id) = 0;
    // Give the surface the keyboard focus / activation.
    virtual void ActivateSurface(SurfaceId id) = 0;
    // The surface that is active, if it is one of ours; 0 when another program owns the active
    // window.
    virtual SurfaceId ActiveSurface() const = 0;

    // Where top-level windows keep their retained surfaces: memory the display shares with its
    // server, or nullptr for the heap. A surface made in it may outlive the backend.
    virtual std::shared_ptr<raster::PixelStore> SurfaceStore() { return nullptr; }

    // Shows the pixels of `dirty` (surface coordinates) from the window's retained surface.
    virtual void Present(SurfaceId id, const raster::Surface& pixels,
                         const raster::Rect& dirty) = 0;

    // Let the window manager move the surface with the pointer (caption drag), if it can;
    // returns false when the caller must move the window itself.
    virtual bool BeginSystemMove(SurfaceId id, raster::Point screen) = 0;
    // The window's icon at one or more sizes; an empty list takes it away.
    virtual void SetIcon(SurfaceId id, const std::vector<IconImage>& icon) = 0;

    virtual raster::Rect ScreenRect() const = 0; // the primary monitor
    virtual raster::Rect WorkArea() const = 0;   // the primary monitor less panels (docks)
    virtual int PaletteSize() const = 0;         // 0 on a display without a palette
    virtual int BitsPerPixel() const = 0;
    virtual raster::Point PointerPosition() const = 0;

    virtual Millis Now() const = 0;
    // Returns at once with what is pending; otherwise waits for input or until `deadline`
    // (no deadline: wait for input). A virtual clock jumps to the deadline instead of sleeping.
    virtual std::vector<InputEvent> Wait(std::optional<Millis> deadline) = 0;
    // Wakes a Wait in progress (posted messages); a no-op for backends that never block.
    virtual void Wake() {}
};

} // namespace display
