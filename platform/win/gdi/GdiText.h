#pragma once
// Inside GDI: drawing laid-out lines of text into a device context.
#include "platform/win/gdi/GdiDeviceContexts.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/TextLayout.h"

namespace win {

// The font object selected into the context (the system font when there is none).
GdiObject* SelectedFont(DeviceContext& dc);

// Draws one line with its top-left at `topLeft` (surface coordinates), its cell `lineHeight`
// high, within `clip`: in OPAQUE mode the cell box is filled with the background colour first;
// the glyphs take the text colour; access-key marks, the font's underline and strike-out are
// drawn as lines.
void PaintLine(DeviceContext& dc, GdiObject& font, const LaidLine& line, raster::Point topLeft,
               int lineHeight, const raster::Region& clip);

} // namespace win
