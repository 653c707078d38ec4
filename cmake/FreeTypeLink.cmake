# Defines the target vantrel_freetype, FreeType with libpng. Where the static archives exist, they
# are linked into the program, and the font engine makes a library of only the modules TrueType
# faces need (platform/raster/FreeTypeLibrary.h): the shared library and the four it loads
# (libpng, zlib and two of brotli) cost some 400 KB of memory and a part of every start. Where one
# of the archives is missing, the shared libraries serve. Needs pkg_check_modules of FREETYPE and
# PNG with IMPORTED_TARGET first.
option(VANTREL_STATIC_FREETYPE "Link FreeType and what it needs statically, with TrueType only" ON)
set(VANTREL_FREETYPE_MODULES OFF)
if(VANTREL_STATIC_FREETYPE)
    set(archives)
    foreach(lib freetype png16 brotlidec brotlicommon z)
        find_library(VANTREL_STATIC_LIB_${lib} NAMES lib${lib}.a)
        if(VANTREL_STATIC_LIB_${lib})
            list(APPEND archives ${VANTREL_STATIC_LIB_${lib}})
        endif()
    endforeach()
    list(LENGTH archives found)
    if(found EQUAL 5)
        # The archives must link on their own: a FreeType built with more (HarfBuzz, bzip2) needs
        # libraries this list does not hold, and then the shared one is the safe choice.
        include(CheckCXXSourceCompiles)
        set(CMAKE_REQUIRED_INCLUDES ${FREETYPE_INCLUDE_DIRS})
        set(CMAKE_REQUIRED_LIBRARIES ${archives} m)
        check_cxx_source_compiles([=[
            #include <ft2build.h>
            #include FT_FREETYPE_H
            #include FT_MODULE_H
            #include <cstdlib>
            #include <initializer_list>
            extern "C" const FT_Module_Class tt_driver_class, sfnt_module_class,
                autofit_module_class, psnames_module_class, ft_raster1_renderer_class;
            int main() {
                static FT_MemoryRec_ memory{nullptr,
                    [](FT_Memory, long n) { return std::malloc(std::size_t(n)); },
                    [](FT_Memory, void* p) { std::free(p); },
                    [](FT_Memory, long, long n, void* p) { return std::realloc(p, std::size_t(n)); }};
                FT_Library library = nullptr;
                FT_New_Library(&memory, &library);
                for (const FT_Module_Class* m : {&tt_driver_class, &sfnt_module_class,
                         &autofit_module_class, &psnames_module_class, &ft_raster1_renderer_class})
                    FT_Add_Module(library, m);
                FT_Done_Library(library);
            }]=] VANTREL_STATIC_FREETYPE_LINKS)
        unset(CMAKE_REQUIRED_INCLUDES)
        unset(CMAKE_REQUIRED_LIBRARIES)
        if(NOT VANTREL_STATIC_FREETYPE_LINKS)
            set(found 0)
        endif()
    endif()
    if(found EQUAL 5)
        set(VANTREL_FREETYPE_MODULES ON)
        add_library(vantrel_freetype INTERFACE)
        target_include_directories(vantrel_freetype INTERFACE ${FREETYPE_INCLUDE_DIRS}
                                                              ${PNG_INCLUDE_DIRS})
        target_link_libraries(vantrel_freetype INTERFACE ${archives} m)
    else()
        message(STATUS "Static FreeType libraries missing or not linking: the shared ones serve")
    endif()
endif()
if(NOT VANTREL_FREETYPE_MODULES)
    add_library(vantrel_freetype INTERFACE)
    target_link_libraries(vantrel_freetype INTERFACE PkgConfig::FREETYPE PkgConfig::PNG)
endif()
