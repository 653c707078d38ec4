#pragma once
// The program's icon, shown by the window manager and task bar for its captioned windows.
#include "platform/raster/Surface.h"
#include "platform/win/Windows.h"

namespace win {

// Keeps `icon` for the rest of the run and gives it to every top-level window with a caption bar:
// those that exist now and those made later. An empty surface takes the icon away again. Does
// nothing before the window system started.
void SetApplicationIcon(const raster::Surface& icon);

// A square icon `size` pixels wide made from a picture: the picture's middle square, each icon
// pixel the average of the picture pixels it covers. Empty for a size below 1 or an empty
// picture.
raster::Surface IconFromPicture(const raster::Surface& picture, int size);
// The same from a GDI bitmap; empty for a handle that is no bitmap.
raster::Surface IconFromBitmap(HBITMAP bitmap, int size);

} // namespace win
