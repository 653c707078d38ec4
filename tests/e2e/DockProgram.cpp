// A panel program for the end-to-end tests: dock windows that reserve edges of the screen, as a
// desktop's panels do (type DOCK, _NET_WM_STRUT_PARTIAL and _NET_WM_STRUT). It runs until it is
// killed.
//     e2e_dock TOP LEFT [RIGHT BOTTOM]   (thickness in pixels; 0 leaves that edge free)
// The top and bottom panels span the screen's width; the side panels the height between them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace {

void MakeDock(Display* dpy, int x, int y, int width, int height, const long strut[12]) {
    Window root = DefaultRootWindow(dpy);
    XSetWindowAttributes attrs{};
    attrs.background_pixel = 0x404040;
    Window dock = XCreateWindow(dpy, root, x, y, unsigned(width), unsigned(height), 0,
                                CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attrs);
    XStoreName(dpy, dock, "e2e dock");
    // Its place is its own (twm would wait for the user to place a window without it).
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | PWinGravity;
    hints.x = x;
    hints.y = y;
    hints.win_gravity = StaticGravity;
    XSetWMNormalHints(dpy, dock, &hints);
    Atom type = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(dpy, dock, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    XChangeProperty(dpy, dock, XInternAtom(dpy, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(dpy, dock, XInternAtom(dpy, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    XMapWindow(dpy, dock);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5)
        return 2;
    const int top = std::atoi(argv[1]), left = std::atoi(argv[2]);
    const int right = argc == 5 ? std::atoi(argv[3]) : 0;
    const int bottom = argc == 5 ? std::atoi(argv[4]) : 0;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return 1;
    const int width = DisplayWidth(dpy, DefaultScreen(dpy));
    const int height = DisplayHeight(dpy, DefaultScreen(dpy));
    const int sideTop = top, sideBottom = height - bottom - 1; // what the side panels span
    // left, right, top, bottom; then the first and last pixel each spans along its edge.
    if (top > 0) {
        const long strut[12] = {0, 0, top, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
        MakeDock(dpy, 0, 0, width, top, strut);
    }
    if (left > 0) {
        const long strut[12] = {left, 0, 0, 0, sideTop, sideBottom, 0, 0, 0, 0, 0, 0};
        MakeDock(dpy, 0, sideTop, left, sideBottom - sideTop + 1, strut);
    }
    if (right > 0) {
        const long strut[12] = {0, right, 0, 0, 0, 0, sideTop, sideBottom, 0, 0, 0, 0};
        MakeDock(dpy, width - right, sideTop, right, sideBottom - sideTop + 1, strut);
    }
    if (bottom > 0) {
        const long strut[12] = {0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, 0, width - 1};
        MakeDock(dpy, 0, height - bottom, width, bottom, strut);
    }
    XFlush(dpy);
    for (;;) {
        XEvent e;
        XNextEvent(dpy, &e); // ends with the server, or when killed
    }
}
