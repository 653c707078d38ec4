/*
 * Sets up surfaces on a HeadlessBackend and turns its event queue into short strings, so that a
 * test can compare a whole sequence of events at once. Taking the events empties the queue.
 */
#pragma once
// Small helpers shared by the headless display tests.
#include "platform/display/HeadlessBackend.h"

#include <string>
#include <vector>

namespace headless_test {

using display::HeadlessBackend;
using display::InputEvent;
using display::SurfaceId;
using display::SurfaceKind;

// Creates, fills with one colour, presents and (by default) shows a surface.
inline SurfaceId MakeSurface(HeadlessBackend& screen, SurfaceKind kind, raster::Rect bounds,
                             raster::Pixel colour, bool show = true, SurfaceId owner = 0) {
    display::SurfaceParams params;
    params.Kind = kind;
    params.Bounds = bounds;
    params.Owner = owner;
    SurfaceId id = screen.CreateSurface(params);
    raster::Surface pixels(bounds.Width(), bounds.Height(), colour);
    // The dirty rectangle is in the surface's own coordinates, so it starts at (0,0) wherever
    // bounds lies. This present is counted by the backend like any other.
    screen.Present(id, pixels, pixels.Bounds());
    if (show)
        screen.ShowSurface(id);
    return id;
}

// Events in a compact, comparable form: "Activate 1", "ButtonDown 2 (5,6)".
inline std::string Describe(const InputEvent& e) {
    // Indexed by the value of the event type, so the names have to stay in the order of
    // InputEvent::Type, with one for each value.
    static const char* const names[] = {"MouseMove", "ButtonDown", "ButtonUp",    "KeyDown",
                                        "KeyUp",     "Activate",   "Deactivate",  "Close",
                                        "Moved",     "Expose",     "PointerLeft", "ConnectionLost"};
    std::string out = names[static_cast<int>(e.EventType)];
    out += " " + std::to_string(e.Surface);
    switch (e.EventType) {
    case InputEvent::Type::MouseMove:
    case InputEvent::Type::ButtonDown:
    case InputEvent::Type::ButtonUp:
        // Relative to the surface, unlike the screen position printed for Moved.
        out += " (" + std::to_string(e.Position.X) + "," + std::to_string(e.Position.Y) + ")";
        break;
    case InputEvent::Type::KeyDown:
    case InputEvent::Type::KeyUp:
        out += " key " + std::to_string(e.Key);
        break;
    case InputEvent::Type::Moved:
        out += " to (" + std::to_string(e.Screen.X) + "," + std::to_string(e.Screen.Y) + ")";
        break;
    // The other types are told by name and surface alone.
    default:
        break;
    }
    return out;
}

inline std::vector<std::string> Describe(const std::vector<InputEvent>& events) {
    std::vector<std::string> out;
    for (const InputEvent& e : events)
        out.push_back(Describe(e));
    return out;
}

// The queued events, taken with a poll (which never moves the clock).
inline std::vector<std::string> Drain(HeadlessBackend& screen) {
    return Describe(screen.Wait(screen.Now()));
}

} // namespace headless_test
