# Defines the target vantrel_freetype, FreeType with libpng. By default the system's shared
# libraries serve, as a distribution's package wants (docs/packaging.md). With
# VANTREL_STATIC_FREETYPE, for a binary that runs where they are not installed, the static
# archives are linked into the program where they exist, and the font engine makes a library of
# only the modules TrueType faces need (platform/raster/FreeTypeLibrary.h); where one of the
# archives is missing, the shared libraries serve all the same. docs/performance.md measures both.
# Needs pkg_check_modules of FREETYPE and PNG with IMPORTED_TARGET first.
option(VANTREL_STATIC_FREETYPE "Link FreeType and what it needs statically, with TrueType only" OFF)
set(VANTREL_FREETYPE_MODULES OFF)
include(${CMAKE_CURRENT_LIST_DIR}/StaticArchives.cmake)
if(VANTREL_STATIC_FREETYPE)
    vantrel_find_static_archives(archives freetype png16 brotlidec brotlicommon z)
    if(archives)
        # The archives must link on their own: a FreeType built with more (HarfBuzz, bzip2) needs
        # libraries this list does not hold, and then the shared one is the safe choice. The check
        # builds the font engine's own library code, so it asks for exactly its modules.
        set(check_dir ${CMAKE_BINARY_DIR}/freetype-link-check)
        file(WRITE ${check_dir}/main.cpp [=[
#include "platform/raster/FreeTypeLibrary.h"
int main() {
    if (FT_Library library = raster::NewFreeTypeLibrary())
        raster::DoneFreeTypeLibrary(library);
}
]=])
        get_filename_component(vantrel_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
        try_compile(VANTREL_STATIC_FREETYPE_LINKS ${check_dir}/build
            SOURCES ${check_dir}/main.cpp ${vantrel_root}/platform/raster/FreeTypeLibrary.cpp
            CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${vantrel_root};${FREETYPE_INCLUDE_DIRS}"
            COMPILE_DEFINITIONS -DVANTREL_FREETYPE_MODULES
            LINK_LIBRARIES ${archives} m
            CXX_STANDARD 20)
        message(STATUS "Static FreeType links: ${VANTREL_STATIC_FREETYPE_LINKS}")
        if(NOT VANTREL_STATIC_FREETYPE_LINKS)
            set(archives "")
        endif()
    endif()
    if(archives)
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
