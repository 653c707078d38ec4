/*
 * Looks windows up by linear scan, by id or by X window, and hands out pointers into the vector,
 * null when none matches; removing an absent id changes nothing.
 */
#include "platform/display/x11/X11SurfaceList.h"

#include <algorithm>

namespace display {

X11Surface* X11SurfaceList::Find(SurfaceId id) {
    for (X11Surface& s : FSurfaces)
        if (s.Id == id)
            return &s;
    return nullptr;
}

X11Surface* X11SurfaceList::FindWindow(Window window) {
    for (X11Surface& s : FSurfaces)
        if (s.Win == window)
            return &s;
    return nullptr;
}

void X11SurfaceList::Remove(SurfaceId id) {
    std::erase_if(FSurfaces, [id](const X11Surface& s) { return s.Id == id; });
}

} // namespace display
