#pragma once
// The screen as the program sees it: its size in pixels.
#include "platform/vcl/Object.h"

class TScreen : public TObject {
public:
    // Read afresh at every call (GetSystemMetrics), so they follow the running window system.
    int Width() const;
    int Height() const;
};

extern TScreen* const Screen;
