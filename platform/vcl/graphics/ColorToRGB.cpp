// Kept apart from Colors.cpp: only this part needs the window layer's system colours.
#include "platform/vcl/graphics/Colors.h"

#include "platform/win/Windows.h"

std::int32_t ColorToRGB(TColor color) {
    if (color >= 0)
        return color;
    // 64-bit arithmetic: -(INT32_MIN) does not fit 32 bits.
    std::int64_t index = -std::int64_t(color) - 1;
    return static_cast<std::int32_t>(GetSysColor(static_cast<int>(index)));
}
