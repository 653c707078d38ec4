#pragma once
// The FreeType library object of the font engine. Where the program carries FreeType inside
// (VANTREL_FREETYPE_MODULES), the library holds only the modules that TrueType faces need, so
// that the rest of FreeType is not linked in; otherwise it is the shared library's full set.
#include <ft2build.h>
#include FT_FREETYPE_H

namespace raster {

// A new library, or nullptr when FreeType cannot start.
FT_Library NewFreeTypeLibrary();
// Frees a library that NewFreeTypeLibrary made.
void DoneFreeTypeLibrary(FT_Library library);

} // namespace raster
