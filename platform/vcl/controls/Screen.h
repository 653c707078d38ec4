#pragma once
// The screen as the program sees it: its size in pixels, and where it lies.
#include "platform/vcl/classes/Object.h"
#include "platform/vcl/classes/Types.h"

class TScreen : public TObject {
public:
    // Read afresh at every call (GetSystemMetrics), so they follow the running window system.
    int Width() const;
    int Height() const;
    // The whole screen in the platform's coordinates, whose origin is the work area's corner: its
    // left and top lie below 0 where docks hold the screen's left or top edge.
    TRect DesktopRect() const;
};

extern TScreen* const Screen;
