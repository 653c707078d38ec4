#pragma once
// Inside GDI: the objects behind brush, pen, font and bitmap handles.
#include "platform/raster/Font.h"
#include "platform/raster/Surface.h"
#include "platform/win/Windows.h"

#include <memory>
#include <optional>

namespace win {

enum class GdiKind { Brush, Pen, Font, Bitmap };

struct GdiObject {
    GdiKind Kind = GdiKind::Brush;
    bool Stock = false;                   // made at start-up, never deleted
    COLORREF Color = 0;                   // brush, pen
    bool Hollow = false;                  // NULL_BRUSH, PS_NULL
    int PenWidth = 1;                     // pen
    LOGFONT LogFont;                      // font
    std::shared_ptr<raster::Font> Opened; // font, opened at its first use
    raster::Surface Pixels;               // bitmap
};

// The object, or nullptr for a null, stale or foreign handle (or one of another kind).
GdiObject* FindGdiObject(HGDIOBJ h);
GdiObject* FindGdiObject(HGDIOBJ h, GdiKind kind);

// The font's face at its size, opened through the system's font engine on first use.
raster::Font& OpenedFont(GdiObject& font);

// The 1 x 1 bitmap that a new memory context holds.
HBITMAP DefaultBitmap();

// The colour a brush paints with: a brush handle or a system colour index + 1, as the platform
// accepts for FillRect and window class backgrounds. Empty for a hollow brush or a bad handle.
std::optional<COLORREF> BrushColor(HBRUSH brush);
// Whether `brush` names a brush at all (hollow included).
bool IsBrush(HBRUSH brush);

} // namespace win
