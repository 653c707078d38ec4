#pragma once
// fontconfig, loaded when a face is first looked up through it. The platform's own faces are
// found without it, so most runs never need it, and loading it at every start (with expat) costs
// some 200 KB of memory and a tenth of the start-up's dynamic linking.
#include <fontconfig/fontconfig.h>

namespace raster {

#define VANTREL_FONTCONFIG_FUNCTIONS(X)                                                            \
    X(FcInitLoadConfigAndFonts)                                                                    \
    X(FcConfigDestroy)                                                                             \
    X(FcConfigSubstitute)                                                                          \
    X(FcDefaultSubstitute)                                                                         \
    X(FcFontSort)                                                                                  \
    X(FcFontRenderPrepare)                                                                         \
    X(FcFontList)                                                                                  \
    X(FcFontSetDestroy)                                                                            \
    X(FcObjectSetBuild)                                                                            \
    X(FcObjectSetDestroy)                                                                          \
    X(FcPatternCreate)                                                                             \
    X(FcPatternDestroy)                                                                            \
    X(FcPatternAddString)                                                                          \
    X(FcPatternAddInteger)                                                                         \
    X(FcPatternAddBool)                                                                            \
    X(FcPatternGetString)                                                                          \
    X(FcPatternGetInteger)

// The functions the font engine calls, each under its own name.
struct FontconfigLibrary {
#define VANTREL_FONTCONFIG_POINTER(name) decltype(&::name) name = nullptr;
    VANTREL_FONTCONFIG_FUNCTIONS(VANTREL_FONTCONFIG_POINTER)
#undef VANTREL_FONTCONFIG_POINTER
};

// The loaded library, loaded at the first call and kept for the process's life; nullptr when it
// is not installed or lacks one of the functions.
const FontconfigLibrary* LoadFontconfig();

} // namespace raster
