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
        set(VANTREL_FREETYPE_MODULES ON)
        add_library(vantrel_freetype INTERFACE)
        target_include_directories(vantrel_freetype INTERFACE ${FREETYPE_INCLUDE_DIRS}
                                                              ${PNG_INCLUDE_DIRS})
        target_link_libraries(vantrel_freetype INTERFACE ${archives} m)
    else()
        message(STATUS "Static FreeType libraries not all found: the shared ones are used")
    endif()
endif()
if(NOT VANTREL_FREETYPE_MODULES)
    add_library(vantrel_freetype INTERFACE)
    target_link_libraries(vantrel_freetype INTERFACE PkgConfig::FREETYPE PkgConfig::PNG)
endif()
