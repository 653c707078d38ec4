#pragma once
// The colour dialog's parts paint solid rectangles and frames in a colour value, system colours
// included.
#include "platform/vcl/classes/Types.h"
#include "platform/vcl/graphics/Colors.h"

namespace colordialog {

inline COLORREF Ref(TColor color) {
    return COLORREF(ColorToRGB(color));
}

inline void Fill(HDC dc, const TRect& r, TColor color) {
    HBRUSH brush = CreateSolidBrush(Ref(color));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

inline void Frame(HDC dc, const TRect& r, TColor color) {
    HBRUSH brush = CreateSolidBrush(Ref(color));
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

} // namespace colordialog
