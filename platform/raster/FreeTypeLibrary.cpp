#include "platform/raster/FreeTypeLibrary.h"

#include FT_MODULE_H

#ifdef VANTREL_FREETYPE_MODULES
#include <cstdlib>
#include <initializer_list>

// The module classes FreeType's own module list names (FT_USE_MODULE); each begins with the
// FT_Module_Class that FT_Add_Module reads.
extern "C" {
extern const FT_Module_Class autofit_module_class;
extern const FT_Module_Class tt_driver_class;
extern const FT_Module_Class psnames_module_class;
extern const FT_Module_Class ft_raster1_renderer_class;
extern const FT_Module_Class sfnt_module_class;
}

namespace {

void* Allocate(FT_Memory, long size) {
    return std::malloc(std::size_t(size));
}
void Release(FT_Memory, void* block) {
    std::free(block);
}
void* Reallocate(FT_Memory, long, long size, void* block) {
    return std::realloc(block, std::size_t(size));
}

FT_MemoryRec_ Memory{nullptr, Allocate, Release, Reallocate};

} // namespace
#endif

namespace raster {

FT_Library NewFreeTypeLibrary() {
    FT_Library library = nullptr;
#ifdef VANTREL_FREETYPE_MODULES
    if (FT_New_Library(&Memory, &library) != 0)
        return nullptr;
    // TrueType faces (the driver and the tables it reads, glyph names), the autohinter for faces
    // without instructions, and the one-bit renderer. In the order of FreeType's own list.
    for (const FT_Module_Class* module :
         {&autofit_module_class, &tt_driver_class, &psnames_module_class,
          &ft_raster1_renderer_class, &sfnt_module_class}) {
        if (FT_Add_Module(library, module) != 0) {
            FT_Done_Library(library);
            return nullptr;
        }
    }
    // FT_Set_Default_Properties (FREETYPE_PROPERTIES) is left out: it lives beside FreeType's
    // full module list and would link every module in.
#else
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
#endif
    return library;
}

void DoneFreeTypeLibrary(FT_Library library) {
#ifdef VANTREL_FREETYPE_MODULES
    FT_Done_Library(library);
#else
    FT_Done_FreeType(library);
#endif
}

} // namespace raster
