# Defines the target vantrel_x11, Xlib with RandR and MIT-SHM. libX11 and its xcb libraries stay
# shared: every X client on the desktop maps them, so their pages are shared too (linked in, their
# code was some 400 KiB of private memory). libXrandr and the two libraries it brings, libXext
# (which also has MIT-SHM) and libXrender, serve one query of the monitors and a few requests, but
# loading them was some 0.9 ms of every start: where their static archives exist and link, they
# are linked in. Otherwise the shared ones serve. Needs pkg_check_modules of X11, XRANDR and XEXT
# with IMPORTED_TARGET first.
option(VANTREL_STATIC_XRANDR "Link libXrandr, libXext and libXrender statically" ON)
set(VANTREL_XRANDR_STATIC OFF)
include(${CMAKE_CURRENT_LIST_DIR}/StaticArchives.cmake)
if(VANTREL_STATIC_XRANDR)
    # In link order: each after the ones that call it.
    vantrel_find_static_archives(xrandr_archives Xrandr Xrender Xext)
    if(xrandr_archives)
        # Archives built to need more than libX11 do not link from this list; the check calls
        # what the backend calls.
        set(xrandr_check_dir ${CMAKE_BINARY_DIR}/xrandr-link-check)
        file(WRITE ${xrandr_check_dir}/main.cpp [=[
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    int event = 0, error = 0;
    if (XRRQueryExtension(display, &event, &error))
        XRRFreeMonitors(XRRGetMonitors(display, DefaultRootWindow(display), True, &event));
    XShmQueryExtension(display);
    XkbLookupKeySym(display, 0, 0, nullptr, nullptr);
    XCloseDisplay(display);
}
]=])
        try_compile(VANTREL_STATIC_XRANDR_LINKS ${xrandr_check_dir}/build
            SOURCES ${xrandr_check_dir}/main.cpp
            CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${X11_INCLUDE_DIRS};${XRANDR_INCLUDE_DIRS}"
            LINK_LIBRARIES ${xrandr_archives} PkgConfig::X11
            CXX_STANDARD 20)
        message(STATUS "Static libXrandr links: ${VANTREL_STATIC_XRANDR_LINKS}")
        if(VANTREL_STATIC_XRANDR_LINKS)
            set(VANTREL_XRANDR_STATIC ON)
        endif()
    endif()
    if(VANTREL_XRANDR_STATIC)
        add_library(vantrel_x11 INTERFACE)
        target_include_directories(vantrel_x11 INTERFACE ${XRANDR_INCLUDE_DIRS})
        target_link_libraries(vantrel_x11 INTERFACE ${xrandr_archives} PkgConfig::X11)
    else()
        message(STATUS "Static libXrandr missing or not linking: the shared one serves")
    endif()
endif()
if(NOT VANTREL_XRANDR_STATIC)
    add_library(vantrel_x11 INTERFACE)
    target_link_libraries(vantrel_x11 INTERFACE PkgConfig::X11 PkgConfig::XRANDR PkgConfig::XEXT)
endif()
