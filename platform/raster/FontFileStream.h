#pragma once
// Opening a face file for FreeType through reads instead of a memory map. Of a mapped file the
// kernel keeps whole blocks resident around every table and glyph that FreeType touches, some
// 800 KB for the two faces of the main window, where the bytes FreeType needs, copied into its
// own buffers, are a small part of that.
#include <ft2build.h>
#include FT_FREETYPE_H

namespace raster {

// FT_New_Face, but the file is read with pread through a descriptor that the face keeps and
// closes when it is done.
FT_Error OpenFaceFile(FT_Library library, const char* path, FT_Long index, FT_Face* face);

} // namespace raster
