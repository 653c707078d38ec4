/*
 * Simulates a window system in memory: surfaces with the pixels last presented to them, a stacking
 * order, an active window, a pointer and a virtual clock. Scripted input and changes of activation
 * become events in FQueue, which Wait hands out as one batch. FStack runs from bottom to top and
 * must hold the same ids as FSurfaces, since drawing and hit testing look its ids up with at().
 * With the queue empty, Wait lets time run up to FHorizon, which Advance moves, then asks the idle
 * handler for more, and throws HeadlessStall when nothing comes of it.
 */
#include "platform/display/HeadlessBackend.h"

#include "platform/raster/Png.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace display {
namespace {

// The bit that stands for a button in FHeldButtons. Button's own values are numbers, not bits:
// Right is 3 but maps to 16, and Middle is 2 but maps to 32.
constexpr unsigned ButtonBit(Button b) {
    switch (b) {
    case Button::Left:
        return ModLeftButton;
    case Button::Middle:
        return ModMiddleButton;
    case Button::Right:
        return ModRightButton;
    }
    return 0;
}

// The platform's virtual keys of the modifier keys, plain and left/right.
unsigned ModifierOfKey(unsigned vk) {
    switch (vk) {
    case 16: // VK_SHIFT
    case 0xA0:
    case 0xA1:
        return ModShift;
    case 17: // VK_CONTROL
    case 0xA2:
    case 0xA3:
        return ModControl;
    case 18: // VK_MENU
    case 0xA4:
    case 0xA5:
        return ModAlt;
    default:
        return 0;
    }
}

// Copies `from` (a rectangle of src) to `to` (top-left in dst); both already clipped by the caller.
void CopyRect(raster::Surface& dst, raster::Point to, const raster::Surface& src,
              const raster::Rect& from) {
    // Copied row by row, because the two surfaces may differ in width. memcpy requires that they
    // do not share memory.
    const std::size_t bytes = static_cast<std::size_t>(from.Width()) * sizeof(raster::Pixel);
    for (int y = 0; y < from.Height(); ++y)
        std::memcpy(dst.Row(to.Y + y) + to.X, src.Row(from.Top + y) + from.Left, bytes);
}

} // namespace

// Negative sizes become 0. FWorkArea is built from the clamped members, so FWidth and FHeight must
// be declared before it in the class.
HeadlessBackend::HeadlessBackend(int width, int height, int paletteSize, int bitsPerPixel)
    : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)), FPaletteSize(paletteSize),
      FBitsPerPixel(bitsPerPixel), FWorkArea{0, 0, FWidth, FHeight} {}

// Null for an unknown id. The pointer stays good while other surfaces are added or erased, as map
// entries do not move; erasing this id ends it.
HeadlessBackend::SurfaceState* HeadlessBackend::Lookup(SurfaceId id) {
    auto it = FSurfaces.find(id);
    return it == FSurfaces.end() ? nullptr : &it->second;
}

const HeadlessBackend::SurfaceState* HeadlessBackend::Find(SurfaceId id) const {
    auto it = FSurfaces.find(id);
    return it == FSurfaces.end() ? nullptr : &it->second;
}

bool HeadlessBackend::IsVisible(SurfaceId id) const {
    const SurfaceState* s = Find(id);
    return s != nullptr && s->Visible;
}

// The sort key of the stacking order: 0 for normal windows, 1 for topmost ones, 2 for menus and
// hints. A dialog takes the layer of its owner: dialog 3 of dialog 2 of topmost window 1 is
// followed 3, 2, 1 and gets 1. An owner that is not in the map counts as normal.
int HeadlessBackend::Layer(const std::map<SurfaceId, SurfaceState>& surfaces, SurfaceId id) {
    // A chain of owners is short; the bound only keeps a careless cycle from looping.
    for (int depth = 0; depth < 64; ++depth) {
        auto it = surfaces.find(id);
        if (it == surfaces.end())
            return 0;
        switch (it->second.Params.Kind) {
        case SurfaceKind::Normal:
            return 0;
        case SurfaceKind::Topmost:
            return 1;
        case SurfaceKind::PopupMenu:
        case SurfaceKind::Hint:
            return 2;
        case SurfaceKind::Dialog:
            id = it->second.Params.Owner;
            break;
        }
    }
    return 0;
}

// With the stack 1, 2, 3, 4 and 3 a dialog of 1, raising 1 splits it into the group 1, 3 and the
// rest 2, 4, which gives 2, 4, 1, 3. If 4 is topmost, the sort then makes it 2, 1, 3, 4.
void HeadlessBackend::PutOnTop(SurfaceId id) {
    // The surface goes up with its dialogs (and theirs) above it, in their present order.
    std::vector<SurfaceId> group{id};
    std::vector<SurfaceId> rest;
    for (SurfaceId s : FStack) {
        if (s == id)
            continue;
        // Climbs from s through its owners until it meets id. Only dialogs lead on to an owner; a
        // surface of another kind ends the climb, even if it has an owner set.
        bool owned = false;
        SurfaceId owner = s;
        for (int depth = 0; depth < 64 && !owned; ++depth) {
            const SurfaceState* st = Find(owner);
            if (st == nullptr || st->Params.Kind != SurfaceKind::Dialog || st->Params.Owner == 0)
                break;
            owner = st->Params.Owner;
            owned = owner == id;
        }
        (owned ? group : rest).push_back(s);
    }
    rest.insert(rest.end(), group.begin(), group.end());
    FStack = std::move(rest);
    // Puts the layers back in order, so that a raised normal window stays below topmost ones. The
    // sort must be stable, or the order just built within a layer would be lost.
    std::stable_sort(FStack.begin(), FStack.end(), [this](SurfaceId a, SurfaceId b) {
        return Layer(FSurfaces, a) < Layer(FSurfaces, b);
    });
}

// The parameters are stored before PutOnTop runs, because its sort reads the kind from FSurfaces;
// without them a menu would be sorted as a normal window.
SurfaceId HeadlessBackend::CreateSurface(const SurfaceParams& params) {
    SurfaceId id = FNextId++;
    SurfaceState& s = FSurfaces[id];
    s.Params = params;
    s.Pixels = raster::Surface(params.Bounds.Width(), params.Bounds.Height());
    FStack.push_back(id);
    PutOnTop(id);
    return id;
}

void HeadlessBackend::DestroySurface(SurfaceId id) {
    if (Find(id) == nullptr)
        return;
    // Must come before the erase, since the owner that should become active is read from the
    // surface's entry. The surface is going away, so it gets no Deactivate event.
    PassActivationFrom(id, false);
    if (FPointerGrab == id)
        FPointerGrab = 0;
    FSurfaces.erase(id);
    std::erase(FStack, id);
    // Events still waiting for the surface go too, so Wait does not report an id that no longer
    // exists. The Activate event for its successor carries another id and stays.
    std::erase_if(FQueue, [id](const InputEvent& e) { return e.Surface == id; });
    // Dialogs it owned fall back to the normal layer.
    std::stable_sort(FStack.begin(), FStack.end(), [this](SurfaceId a, SurfaceId b) {
        return Layer(FSurfaces, a) < Layer(FSurfaces, b);
    });
}

void HeadlessBackend::ShowSurface(SurfaceId id) {
    SurfaceState* s = Lookup(id);
    if (s == nullptr)
        return;
    s->Visible = true;
    PutOnTop(id);
}

// Hiding a hidden surface changes nothing, neither the grab nor the activation.
void HeadlessBackend::HideSurface(SurfaceId id) {
    SurfaceState* s = Lookup(id);
    if (s == nullptr || !s->Visible)
        return;
    s->Visible = false;
    // Unmapping a window breaks a grab on it.
    if (FPointerGrab == id)
        FPointerGrab = 0;
    // Unlike in DestroySurface, the surface lives on and is told with a Deactivate event that it
    // is no longer active.
    PassActivationFrom(id, true);
}

// Queues no event, because the program itself asked for the move; WindowManagerMove is the one
// that reports a Moved event.
void HeadlessBackend::MoveSurface(SurfaceId id, raster::Rect bounds) {
    SurfaceState* s = Lookup(id);
    if (s == nullptr)
        return;
    if (bounds.Width() != s->Params.Bounds.Width() ||
        bounds.Height() != s->Params.Bounds.Height()) {
        // What was presented stays where it still fits, until the next present covers it.
        raster::Surface resized(bounds.Width(), bounds.Height());
        // Going from 100 x 50 to 80 x 60 keeps the top-left 80 x 50. Pixels must always have the
        // size of Bounds, as Composite and PixelAt index it by positions within Bounds.
        raster::Rect keep = resized.Bounds().Intersect(s->Pixels.Bounds());
        if (!keep.IsEmpty())
            CopyRect(resized, {0, 0}, s->Pixels, keep);
        s->Pixels = std::move(resized);
    }
    s->Params.Bounds = bounds;
}

void HeadlessBackend::SetTitle(SurfaceId id, const std::string& title) {
    if (SurfaceState* s = Lookup(id))
        s->Params.Title = title;
}

// Menus and hints cannot be turned into managed windows or the reverse, and a surface cannot own
// itself, which would make the owner chain a loop. The stack is not sorted here; the new kind
// takes effect on it at the next sort, such as the one in ShowSurface.
void HeadlessBackend::SetSurfaceKind(SurfaceId id, SurfaceKind kind, SurfaceId owner) {
    auto managed = [](SurfaceKind k) {
        return k != SurfaceKind::PopupMenu && k != SurfaceKind::Hint;
    };
    SurfaceState* s = Lookup(id);
    if (s == nullptr || !managed(s->Params.Kind) || !managed(kind) || owner == id)
        return;
    s->Params.Kind = kind;
    s->Params.Owner = owner;
}

void HeadlessBackend::RaiseSurface(SurfaceId id) {
    if (Find(id) != nullptr)
        PutOnTop(id);
}

// Judges by kind alone. Whether the surface is visible is checked separately by PassActivationFrom
// when it looks for a successor.
bool HeadlessBackend::CanBeActive(SurfaceId id) const {
    const SurfaceState* s = Find(id);
    return s != nullptr &&
           (s->Params.Kind == SurfaceKind::Normal || s->Params.Kind == SurfaceKind::Topmost ||
            s->Params.Kind == SurfaceKind::Dialog);
}

// The old surface's Deactivate is queued before the new one's Activate. An id of 0 means that no
// surface here is active, so only the Deactivate is sent; if nothing changes, there are no events
// at all.
void HeadlessBackend::ChangeActive(SurfaceId id, bool notifyOld) {
    if (id == FActive)
        return;
    SurfaceId old = FActive;
    FActive = id;
    if (old != 0 && notifyOld) {
        InputEvent e;
        e.EventType = InputEvent::Type::Deactivate;
        e.Surface = old;
        FQueue.push_back(e);
    }
    if (id != 0) {
        InputEvent e;
        e.EventType = InputEvent::Type::Activate;
        e.Surface = id;
        FQueue.push_back(e);
    }
}

// Does nothing unless the leaving surface is the active one. Its visible owner comes first, even
// if other windows lie above it; otherwise the highest visible window that can be active is taken,
// and 0 if there is none.
void HeadlessBackend::PassActivationFrom(SurfaceId leaving, bool notifyOld) {
    if (FActive != leaving)
        return;
    SurfaceId next = 0;
    const SurfaceState* s = Find(leaving);
    if (s != nullptr && s->Params.Owner != 0 && IsVisible(s->Params.Owner) &&
        CanBeActive(s->Params.Owner)) {
        next = s->Params.Owner;
    } else {
        for (auto it = FStack.rbegin(); it != FStack.rend(); ++it) {
            if (*it != leaving && IsVisible(*it) && CanBeActive(*it)) {
                next = *it;
                break;
            }
        }
    }
    ChangeActive(next, notifyOld);
}

void HeadlessBackend::ActivateSurface(SurfaceId id) {
    if (CanBeActive(id))
        ChangeActive(id);
}

// 0 stands for a window of another program being active.
void HeadlessBackend::ActivateForeign() {
    ChangeActive(0);
}

void HeadlessBackend::Present(SurfaceId id, const raster::Surface& pixels,
                              const raster::Rect& dirty) {
    SurfaceState* s = Lookup(id);
    if (s == nullptr)
        return;
    // Each call for a known surface counts, even if clipping leaves nothing to copy; such a call
    // adds to the number of presents but not to the pixels.
    ++FPresentCount;
    ++s->Presents;
    // Clipped to both surfaces, as their sizes can differ and CopyRect does no checks of its own.
    raster::Rect r = dirty.Intersect(pixels.Bounds()).Intersect(s->Pixels.Bounds());
    FLastPresented = r;
    if (r.IsEmpty())
        return;
    CopyRect(s->Pixels, {r.Left, r.Top}, pixels, r);
    FPresentedPixels += static_cast<long long>(r.Width()) * r.Height();
}

void HeadlessBackend::ResetPresentCounters() {
    FPresentCount = 0;
    FPresentedPixels = 0;
    FLastPresented = {};
    for (auto& [id, s] : FSurfaces)
        s.Presents = 0;
}

// Replaces the whole icon, so an empty list removes it. Only the single-size pixels are kept;
// Double is not used, and null or empty images are dropped.
void HeadlessBackend::SetIcon(SurfaceId id, const std::vector<IconImage>& icon) {
    SurfaceState* s = Lookup(id);
    if (!s)
        return;
    s->Icon.clear();
    for (const IconImage& image : icon)
        if (image.Pixels && !image.Pixels->IsEmpty())
            s->Icon.push_back(*image.Pixels);
}

// Queues an event that names no surface, merely so that the next Wait finds the queue filled and
// returns at once.
void HeadlessBackend::Wake() {
    InputEvent e;
    e.EventType = InputEvent::Type::Expose;
    FQueue.push_back(e);
}

raster::Surface HeadlessBackend::Composite() const {
    raster::Surface screen(FWidth, FHeight, DesktopColour);
    // Drawn from the bottom up, so that higher surfaces overwrite lower ones.
    for (SurfaceId id : FStack) {
        const SurfaceState& s = FSurfaces.at(id);
        if (!s.Visible)
            continue;
        // The picture's (0, 0) is the screen's corner.
        const raster::Rect b = s.Params.Bounds.Offset(-FOrigin.X, -FOrigin.Y);
        raster::Rect onScreen = b.Intersect(screen.Bounds());
        if (onScreen.IsEmpty())
            continue;
        // The visible part is shifted back into the surface's own coordinates. A window 50 wide at
        // left -10 shows at 0 to 40 on the screen, and its columns 10 to 50 are the ones copied.
        CopyRect(screen, {onScreen.Left, onScreen.Top}, s.Pixels, onScreen.Offset(-b.Left, -b.Top));
    }
    return screen;
}

// Finds the one surface that covers the point instead of drawing the whole screen. The coordinates
// are screen coordinates, while the picture from Composite starts at FOrigin. A point off the
// screen gives 0, not the desktop colour.
raster::Pixel HeadlessBackend::PixelAt(int x, int y) const {
    raster::Point p{x, y};
    if (!ScreenRect().Contains(p))
        return 0;
    SurfaceId id = SurfaceAt(p);
    if (id == 0)
        return DesktopColour;
    const SurfaceState& s = FSurfaces.at(id);
    return s.Pixels.At(x - s.Params.Bounds.Left, y - s.Params.Bounds.Top);
}

bool HeadlessBackend::Screenshot(const std::string& path) const {
    return raster::WritePng(Composite(), path);
}

std::vector<SurfaceId> HeadlessBackend::StackingOrder() const {
    std::vector<SurfaceId> out;
    for (SurfaceId id : FStack)
        if (FSurfaces.at(id).Visible)
            out.push_back(id);
    return out;
}

// Searches from the top down, and finds hints as well; InputSurfaceAt is the variant for input.
SurfaceId HeadlessBackend::SurfaceAt(raster::Point screen) const {
    for (auto it = FStack.rbegin(); it != FStack.rend(); ++it) {
        const SurfaceState& s = FSurfaces.at(*it);
        if (s.Visible && s.Params.Bounds.Contains(screen))
            return *it;
    }
    return 0;
}

std::vector<SurfaceId> HeadlessBackend::VisibleSurfaces(SurfaceKind kind) const {
    std::vector<SurfaceId> out;
    for (SurfaceId id : FStack) {
        const SurfaceState& s = FSurfaces.at(id);
        if (s.Visible && s.Params.Kind == kind)
            out.push_back(id);
    }
    return out;
}

// Hints are passed over, so the window beneath a tooltip still gets the pointer.
SurfaceId HeadlessBackend::InputSurfaceAt(raster::Point screen) const {
    for (auto it = FStack.rbegin(); it != FStack.rend(); ++it) {
        const SurfaceState& s = FSurfaces.at(*it);
        if (s.Visible && s.Params.Kind != SurfaceKind::Hint && s.Params.Bounds.Contains(screen))
            return *it;
    }
    return 0;
}

SurfaceId HeadlessBackend::GrabbingPopup() const {
    for (auto it = FStack.rbegin(); it != FStack.rend(); ++it) {
        const SurfaceState& s = FSurfaces.at(*it);
        if (s.Visible && s.Params.Kind == SurfaceKind::PopupMenu)
            return *it;
    }
    return 0;
}

// A visible menu outranks a button grab. While one is shown, the pointer's events go to the menu
// under it, or to the topmost menu if it is over anything else or over nothing. Without a menu,
// the surface that holds the grab gets them, wherever the pointer is.
SurfaceId HeadlessBackend::PointerTarget() const {
    if (SurfaceId popup = GrabbingPopup()) {
        SurfaceId under = InputSurfaceAt(FPointer);
        const SurfaceState* s = Find(under);
        return s != nullptr && s->Params.Kind == SurfaceKind::PopupMenu ? under : popup;
    }
    if (FPointerGrab != 0)
        return FPointerGrab;
    return InputSurfaceAt(FPointer);
}

void HeadlessBackend::QueuePointer(InputEvent::Type type, SurfaceId target, Button button) {
    const SurfaceState* s = Find(target);
    if (s == nullptr)
        return;
    InputEvent e;
    e.EventType = type;
    e.Surface = target;
    e.Screen = FPointer;
    // During a grab the pointer may be outside the surface, so this can be negative or beyond its
    // size: with the left edge at 100 and the pointer at 90, X is -10.
    e.Position = {FPointer.X - s->Params.Bounds.Left, FPointer.Y - s->Params.Bounds.Top};
    e.MouseButton = button;
    e.Modifiers = HeldModifiers();
    FQueue.push_back(e);
}

void HeadlessBackend::MovePointer(int x, int y) {
    // The target depends on FPointer, so it is worked out both before and after the move. During a
    // button grab both are the same surface, and no PointerLeft is sent.
    SurfaceId before = PointerTarget();
    FPointer = {x, y};
    SurfaceId now = PointerTarget();
    // As an X server tells a window that the pointer has gone.
    if (before != 0 && now != before) {
        InputEvent e;
        e.EventType = InputEvent::Type::PointerLeft;
        e.Surface = before;
        e.Screen = FPointer;
        e.Modifiers = HeldModifiers();
        FQueue.push_back(e);
    }
    QueuePointer(InputEvent::Type::MouseMove, now, Button::Left);
}

// Pressing a button that is already held does nothing.
void HeadlessBackend::PressButton(Button button) {
    unsigned bit = ButtonBit(button);
    if ((FHeldButtons & bit) != 0)
        return;
    // Taken before any state changes. While a menu is shown, a press neither starts a grab nor
    // activates or raises a window.
    bool grabbedByMenu = GrabbingPopup() != 0;
    SurfaceId target = PointerTarget();
    FHeldButtons |= bit;
    // The first button pressed starts the grab; further ones leave it where it is. Activation
    // comes before the ButtonDown is queued, so the window learns that it is active before it sees
    // the press.
    if (!grabbedByMenu && FPointerGrab == 0 && target != 0) {
        FPointerGrab = target;
        if (CanBeActive(target)) {
            PutOnTop(target);
            ChangeActive(target);
        }
    }
    QueuePointer(InputEvent::Type::ButtonDown, target, button);
}

void HeadlessBackend::ReleaseButton(Button button) {
    unsigned bit = ButtonBit(button);
    if ((FHeldButtons & bit) == 0)
        return;
    // Found before the grab is dropped, so the release reaches the surface that took the press
    // even if the pointer has left it.
    SurfaceId target = PointerTarget();
    FHeldButtons &= ~bit;
    // The grab lasts until the last button is up: with left and right held, releasing left keeps
    // it.
    if (FHeldButtons == 0)
        FPointerGrab = 0;
    QueuePointer(InputEvent::Type::ButtonUp, target, button);
}

void HeadlessBackend::Click(int x, int y, Button button) {
    MovePointer(x, y);
    PressButton(button);
    ReleaseButton(button);
}

void HeadlessBackend::PressKey(unsigned vk, unsigned modifiers, std::string text) {
    // Recorded even when no surface can take the key, so that later events still know the modifier
    // is held. The modifiers argument applies to this one event only.
    FHeldKeys |= ModifierOfKey(vk);
    SurfaceId popup = GrabbingPopup();
    // An open menu takes the keys ahead of the active window.
    SurfaceId target = popup != 0 ? popup : FActive;
    if (target == 0)
        return;
    InputEvent e;
    e.EventType = InputEvent::Type::KeyDown;
    e.Surface = target;
    e.Key = vk;
    e.Modifiers = HeldModifiers() | modifiers;
    e.Text = std::move(text);
    e.Screen = FPointer;
    FQueue.push_back(std::move(e));
}

void HeadlessBackend::ReleaseKey(unsigned vk, unsigned modifiers) {
    FHeldKeys &= ~ModifierOfKey(vk);
    // Looked up afresh, so a release can go to another surface than its press if a menu or the
    // activation changed in between.
    SurfaceId popup = GrabbingPopup();
    SurfaceId target = popup != 0 ? popup : FActive;
    if (target == 0)
        return;
    InputEvent e;
    e.EventType = InputEvent::Type::KeyUp;
    e.Surface = target;
    e.Key = vk;
    e.Modifiers = HeldModifiers() | modifiers;
    e.Screen = FPointer;
    FQueue.push_back(std::move(e));
}

void HeadlessBackend::TypeKey(unsigned vk, unsigned modifiers, std::string text) {
    PressKey(vk, modifiers, std::move(text));
    ReleaseKey(vk, modifiers);
}

void HeadlessBackend::TypeText(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so it starts a character
        // of two bytes.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // One UTF-8 character at a time; a broken sequence is passed on byte by byte.
        std::size_t length = c < 0x80           ? 1
                             : (c >> 5) == 0x6  ? 2
                             : (c >> 4) == 0xE  ? 3
                             : (c >> 3) == 0x1E ? 4
                                                : 1;
        // Keeps a character that is cut off at the end of the text from reaching past it.
        length = std::min(length, text.size() - i);
        std::string ch = text.substr(i, length);
        i += length;
        unsigned vk = 0;
        unsigned mods = 0;
        // Both 'a' and 'A' give key 65, the capital with ModShift added but without a Shift key
        // event of its own. Other characters, such as punctuation, go with key 0 and only their
        // text.
        if (c >= 'a' && c <= 'z') {
            vk = c - 'a' + 'A';
        } else if (c >= 'A' && c <= 'Z') {
            vk = c;
            mods = ModShift;
        } else if ((c >= '0' && c <= '9') || c == ' ') {
            vk = c;
        }
        TypeKey(vk, mods, ch);
    }
}

// Only asks, as a window manager does; the surface stays until the program destroys it.
void HeadlessBackend::Close(SurfaceId id) {
    if (Find(id) == nullptr)
        return;
    InputEvent e;
    e.EventType = InputEvent::Type::Close;
    e.Surface = id;
    FQueue.push_back(e);
}

// The bounds change first and the event follows, so they already hold the new place when the
// program handles it. The size is kept, and with it the pixels.
void HeadlessBackend::WindowManagerMove(SurfaceId id, raster::Point topLeft) {
    SurfaceState* s = Lookup(id);
    if (s == nullptr)
        return;
    raster::Rect& b = s->Params.Bounds;
    b = b.Offset(topLeft.X - b.Left, topLeft.Y - b.Top);
    InputEvent e;
    e.EventType = InputEvent::Type::Moved;
    e.Surface = id;
    e.Screen = topLeft;
    FQueue.push_back(e);
}

// Moves only the limit up to which Wait may let time pass. FNow stays where it is, so timers on
// the way still come due one by one at their own times.
void HeadlessBackend::Advance(Millis ms) {
    assert(ms >= 0 && "the virtual clock only moves forward");
    if (ms > 0)
        FHorizon += ms;
}

std::vector<InputEvent> HeadlessBackend::Wait(std::optional<Millis> deadline) {
    int idleCallsWithoutProgress = 0;
    for (;;) {
        if (!FQueue.empty())
            return std::exchange(FQueue, {});
        // With the horizon at 100, waits until 30 and 60 return with the clock at 30 and 60; a
        // wait until 120 goes on to the idle handler. The maximum keeps a deadline already past
        // from turning the clock back.
        if (deadline && *deadline <= FHorizon) {
            FNow = std::max(FNow, *deadline);
            return {};
        }
        if (FIdle) {
            // The program waits beyond the time given: all of that time passes before the
            // script goes on, so that what it does next happens at the horizon, not at the last
            // timer that fired on the way.
            FNow = std::max(FNow, FHorizon);
            // A copy, so that the handler may replace itself while it runs.
            IdleHandler handler = FIdle;
            Millis horizonBefore = FHorizon;
            if (handler(*this)) {
                // Input or a later horizon counts as progress. A handler that keeps returning true
                // without giving either is asked again only until the limit is reached, which
                // prevents an endless loop.
                bool progress = !FQueue.empty() || FHorizon != horizonBefore;
                idleCallsWithoutProgress = progress ? 0 : idleCallsWithoutProgress + 1;
                if (idleCallsWithoutProgress < MaxIdleCallsWithoutProgress)
                    continue;
            }
        }
        FNow = std::max(FNow, FHorizon);
        if (deadline && *deadline == FNow)
            return {};
        std::string what = deadline ? "waits until " + std::to_string(*deadline) + " ms"
                                    : "waits for input with no timer due";
        // Thrown instead of blocking, because the virtual clock does not move by itself and a real
        // wait here could hang the test.
        throw HeadlessStall("headless display: the program " + what + " at virtual time " +
                            std::to_string(FNow) +
                            " ms, and the test gives it neither input nor time (queue input "
                            "or Advance the clock)");
    }
}

} // namespace display
