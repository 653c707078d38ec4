#pragma once
// The backend's windows, the state its parts (placement, stacking, focus, events) share.
#include "platform/display/x11/X11Surface.h"

#include <vector>

namespace display {

// Our windows in the order they were made. A pointer into it holds until the next Add or Remove.
class X11SurfaceList {
public:
    X11Surface* Find(SurfaceId id);
    X11Surface* FindWindow(Window window);
    void Add(const X11Surface& surface) { FSurfaces.push_back(surface); }
    void Remove(SurfaceId id);

    auto begin() { return FSurfaces.begin(); }
    auto end() { return FSurfaces.end(); }

private:
    std::vector<X11Surface> FSurfaces;
};

} // namespace display
