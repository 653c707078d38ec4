/*
 * Treats each axis on its own, so a window too wide but not too tall shifts only sideways; its
 * size is kept.
 */
#include "platform/display/LargeWindow.h"

#include <algorithm>

namespace display {

namespace {

int Start(int asked, int size, int workStart, int workSize, int monitorStart, int monitorEnd) {
    if (size <= workSize)
        return asked;
    // Max goes last so the near edge wins: with work from 30 and monitor 0 to 600, size 590 starts
    // at 10, size 700 at 0, not -100.
    return std::max(monitorStart, std::min(workStart, monitorEnd - size));
}

} // namespace

raster::Rect PlaceLargeWindow(raster::Rect window, raster::Rect work, raster::Rect monitor) {
    const int w = window.Width(), h = window.Height();
    const int x = Start(window.Left, w, work.Left, work.Width(), monitor.Left, monitor.Right);
    const int y = Start(window.Top, h, work.Top, work.Height(), monitor.Top, monitor.Bottom);
    return raster::Rect::FromSize(x, y, w, h);
}

} // namespace display
