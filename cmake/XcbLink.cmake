# Defines the target vantrel_x11: Xlib, and xcb's RandR and MIT-SHM for the requests the backend
# sends past Xlib so that they can go out together (libX11-xcb hands the connection over). By
# default all of them are the system's shared libraries. With VANTREL_STATIC_XCB the three small
# ones (libX11-xcb, libxcb-randr, libxcb-shm), which each serve a handful of requests, are linked
# in where their static archives exist and link; libX11 and libxcb stay shared either way: every X
# client on the desktop maps them, so their pages are shared too. Needs pkg_check_modules of X11,
# XCB, X11_XCB, XCB_RANDR and XCB_SHM with IMPORTED_TARGET first.
option(VANTREL_STATIC_XCB "Link libX11-xcb, libxcb-randr and libxcb-shm statically" OFF)
set(VANTREL_XCB_STATIC OFF)
include(${CMAKE_CURRENT_LIST_DIR}/StaticArchives.cmake)
if(VANTREL_STATIC_XCB)
    vantrel_find_static_archives(xcb_archives X11-xcb xcb-randr xcb-shm)
    if(xcb_archives)
        # Archives built to need more than libX11 and libxcb do not link from this list; the check
        # calls what the backend calls.
        set(xcb_check_dir ${CMAKE_BINARY_DIR}/xcb-link-check)
        file(WRITE ${xcb_check_dir}/main.cpp [=[
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/randr.h>
#include <xcb/shm.h>

#include <cstdlib>
int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    xcb_connection_t* c = XGetXCBConnection(display);
    xcb_prefetch_extension_data(c, &xcb_randr_id);
    std::free(xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, 0, 1), nullptr));
    xcb_shm_detach(c, 0);
    XCloseDisplay(display);
}
]=])
        try_compile(VANTREL_STATIC_XCB_LINKS ${xcb_check_dir}/build
            SOURCES ${xcb_check_dir}/main.cpp
            CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${X11_INCLUDE_DIRS};${XCB_RANDR_INCLUDE_DIRS}"
            LINK_LIBRARIES ${xcb_archives} PkgConfig::X11 PkgConfig::XCB
            CXX_STANDARD 20)
        message(STATUS "Static libX11-xcb, libxcb-randr and libxcb-shm link: ${VANTREL_STATIC_XCB_LINKS}")
        if(VANTREL_STATIC_XCB_LINKS)
            set(VANTREL_XCB_STATIC ON)
        endif()
    endif()
    if(VANTREL_XCB_STATIC)
        add_library(vantrel_x11 INTERFACE)
        target_include_directories(vantrel_x11 INTERFACE ${XCB_RANDR_INCLUDE_DIRS})
        target_link_libraries(vantrel_x11 INTERFACE ${xcb_archives} PkgConfig::X11
            PkgConfig::XCB)
    else()
        message(STATUS "Static xcb extension libraries missing or not linking: the shared ones serve")
    endif()
endif()
if(NOT VANTREL_XCB_STATIC)
    add_library(vantrel_x11 INTERFACE)
    target_link_libraries(vantrel_x11 INTERFACE PkgConfig::X11 PkgConfig::XCB PkgConfig::X11_XCB
        PkgConfig::XCB_RANDR PkgConfig::XCB_SHM)
endif()
