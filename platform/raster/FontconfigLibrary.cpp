#include "platform/raster/FontconfigLibrary.h"

#include <dlfcn.h>

namespace raster {
namespace {

const FontconfigLibrary* Load() {
    void* handle = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return nullptr;
    static FontconfigLibrary library;
    bool complete = true;
#define VANTREL_FONTCONFIG_LOOKUP(name)                                                            \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                      \
    complete = complete && library.name != nullptr;
    VANTREL_FONTCONFIG_FUNCTIONS(VANTREL_FONTCONFIG_LOOKUP)
#undef VANTREL_FONTCONFIG_LOOKUP
    // The handle stays open: configurations made through it may live until the process ends.
    return complete ? &library : nullptr;
}

} // namespace

const FontconfigLibrary* LoadFontconfig() {
    static const FontconfigLibrary* loaded = Load();
    return loaded;
}

} // namespace raster
