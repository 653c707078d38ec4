#pragma once
// The program's icon, shown by the window manager and task bar for its captioned windows.
#include "platform/raster/Surface.h"
#include "platform/win/Windows.h"

#include <vector>

namespace win {

// The platform's icons are at most this wide; a larger picture serves high-DPI screens.
constexpr int LargestIconSize = 64;

// Keeps the icon, one picture at several sizes, for the rest of the run and gives it to every
// top-level window with a caption bar: those that exist now and those made later. Each size is
// shown as it is, and a size twice as large as another also serves as that one's double on a
// screen at scale 2 or more; one that is such a double and larger than LargestIconSize serves only
// so. An empty list takes the icon away again. Does nothing before the window system started.
void SetApplicationIcon(std::vector<raster::Surface> sizes);

// A square icon `size` pixels wide made from a picture: the picture's middle square, each icon
// pixel the average of the picture pixels it covers. Empty for a size below 1 or an empty
// picture.
raster::Surface IconFromPicture(const raster::Surface& picture, int size);
// The same from a GDI bitmap; empty for a handle that is no bitmap.
raster::Surface IconFromBitmap(HBITMAP bitmap, int size);

} // namespace win
