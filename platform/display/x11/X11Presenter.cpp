#include "platform/display/x11/X11Presenter.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace display {

namespace {

int ShiftOf(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

XImage ImageHeader(const X11Connection& c, int width, int height, const raster::Pixel* data) {
    XImage image{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = const_cast<char*>(reinterpret_cast<const char*>(data)); // only read by Xlib
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    image.byte_order = MSBFirst;
#else
    image.byte_order = LSBFirst;
#endif
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = c.Depth();
    image.bytes_per_line = width * 4;
    image.bits_per_pixel = 32;
    image.red_mask = c.TheVisual()->red_mask;
    image.green_mask = c.TheVisual()->green_mask;
    image.blue_mask = c.TheVisual()->blue_mask;
    XInitImage(&image); // fills in the function table; allocates nothing
    return image;
}

} // namespace

X11Presenter::X11Presenter(const X11Connection& connection) : FConnection(connection) {
    Display* dpy = FConnection.Dpy();
    Pixmap probe = XCreatePixmap(dpy, FConnection.Root(), 1, 1, unsigned(FConnection.Depth()));
    XGCValues values{};
    values.graphics_exposures = False; // copies from our pixmaps never need NoExpose events
    FGc = XCreateGC(dpy, probe, GCGraphicsExposures, &values);
    XFreePixmap(dpy, probe);

    const Visual* v = FConnection.TheVisual();
    FDirect = FConnection.Depth() == 24 && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
              v->blue_mask == 0xFF;
    FRedShift = ShiftOf(v->red_mask);
    FGreenShift = ShiftOf(v->green_mask);
    FBlueShift = ShiftOf(v->blue_mask);
    if (FConnection.Depth() == 32)
        FOpaque = 0xFFFFFFFFUL & ~(v->red_mask | v->green_mask | v->blue_mask);
    if (FDirect)
        FShared = X11SharedPixels::Create(FConnection);
}

namespace {
// Kept reachable until the process ends, like the display they belong to.
std::vector<GC>& AbandonedGcs() {
    static auto* gcs = new std::vector<GC>; // never destroyed: reachable to the end
    return *gcs;
}
} // namespace

X11Presenter::~X11Presenter() {
    // Surfaces may outlive us (they hold the store); their segments no longer need the server.
    if (FShared)
        FShared->Disconnect();
    // Not after the connection is lost: Xlib would report the request it cannot send. The GC's
    // record then stays with the display, which is never closed either (X11Connection).
    if (FGc && !FConnection.IsLost())
        XFreeGC(FConnection.Dpy(), FGc);
    else if (FGc)
        AbandonedGcs().push_back(FGc);
}

unsigned long X11Presenter::ToXPixel(raster::Pixel p) const {
    return FOpaque | (((p >> 16) & 0xFFUL) << FRedShift) | (((p >> 8) & 0xFFUL) << FGreenShift) |
           ((p & 0xFFUL) << FBlueShift);
}

Pixmap X11Presenter::CreateBacking(raster::Rect size, raster::Pixel face) {
    Display* dpy = FConnection.Dpy();
    const unsigned width = unsigned(std::max(1, size.Width()));
    const unsigned height = unsigned(std::max(1, size.Height()));
    Pixmap pixmap =
        XCreatePixmap(dpy, FConnection.Root(), width, height, unsigned(FConnection.Depth()));
    XSetForeground(dpy, FGc, ToXPixel(face));
    XFillRectangle(dpy, pixmap, FGc, 0, 0, width, height);
    return pixmap;
}

void X11Presenter::FitBacking(X11Surface& s, raster::Rect keep) {
    const raster::Rect grown = s.Grown.Intersect(FConnection.RootRect());
    const raster::Rect need{0, 0, std::max({1, s.Bounds.Width(), grown.Right}),
                            std::max({1, s.Bounds.Height(), grown.Bottom})};
    if (need == s.Backed)
        return;
    Display* dpy = FConnection.Dpy();
    Pixmap backing = CreateBacking(need, s.Face);
    keep = keep.Intersect(s.Backed);
    if (!keep.IsEmpty())
        XCopyArea(dpy, s.Backing, backing, FGc, keep.Left, keep.Top, unsigned(keep.Width()),
                  unsigned(keep.Height()), keep.Left, keep.Top);
    XFreePixmap(dpy, s.Backing);
    s.Backing = backing;
    s.Backed = need;
    XSetWindowBackgroundPixmap(dpy, s.Win, s.Backing);
    // The server has already shown the larger window, the old backing repeated as tiles.
    if (!s.Grown.IsEmpty())
        XClearWindow(dpy, s.Win);
}

void X11Presenter::Present(Window window, Pixmap backing, raster::Rect backingSize,
                           const raster::Surface& pixels, raster::Rect dirty) {
    raster::Rect r = dirty.Intersect(pixels.Bounds()).Intersect(backingSize);
    if (r.IsEmpty())
        return;
    Display* dpy = FConnection.Dpy();
    if (const auto* segment = FShared ? FShared->SegmentOf(pixels.Row(0)) : nullptr) {
        // The server copies the rectangle from our memory when it gets to the request. Pixels
        // painted before then show a little early; they are presented again anyway.
        XFlushGC(dpy, FGc); // the request goes past Xlib, which may still hold changes of the GC
        const auto offset =
            std::uint32_t(reinterpret_cast<const char*>(pixels.Row(0)) - segment->Address);
        xcb_shm_put_image(FConnection.Xcb(), backing, XGContextFromGC(FGc),
                          std::uint16_t(pixels.Width()), std::uint16_t(pixels.Height()),
                          std::uint16_t(r.Left), std::uint16_t(r.Top), std::uint16_t(r.Width()),
                          std::uint16_t(r.Height()), std::int16_t(r.Left), std::int16_t(r.Top),
                          std::uint8_t(FConnection.Depth()), XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                          segment->Id, offset);
    } else if (FDirect) {
        // Whole rows: Xlib sends them straight from the surface. Of a narrower rectangle it would
        // first copy each row into a buffer of its own, and keep that buffer for good.
        raster::Rect rows = raster::Rect{0, r.Top, pixels.Width(), r.Bottom}.Intersect(backingSize);
        XImage image = ImageHeader(FConnection, pixels.Width(), pixels.Height(), pixels.Row(0));
        XPutImage(dpy, backing, FGc, &image, rows.Left, rows.Top, rows.Left, rows.Top,
                  unsigned(rows.Width()), unsigned(rows.Height()));
    } else {
        std::size_t need = std::size_t(r.Width()) * r.Height();
        if (FScratch.size() < need)
            FScratch.resize(need);
        raster::Pixel* out = FScratch.data();
        for (int y = r.Top; y < r.Bottom; ++y) {
            const raster::Pixel* row = pixels.Row(y);
            for (int x = r.Left; x < r.Right; ++x) {
                *out++ = raster::Pixel(ToXPixel(row[x]));
            }
        }
        XImage image = ImageHeader(FConnection, r.Width(), r.Height(), FScratch.data());
        XPutImage(dpy, backing, FGc, &image, 0, 0, r.Left, r.Top, unsigned(r.Width()),
                  unsigned(r.Height()));
    }
    Repaint(window, backing, r);
}

void X11Presenter::Repaint(Window window, Pixmap backing, raster::Rect area) {
    if (area.IsEmpty())
        return;
    // Through xcb, as the shared-memory image before it: both wait in xcb's buffer for the one
    // write before the next sleep. Xlib would take the socket back, and xcb write, in between.
    XFlushGC(FConnection.Dpy(), FGc);
    xcb_copy_area(FConnection.Xcb(), backing, window, XGContextFromGC(FGc), std::int16_t(area.Left),
                  std::int16_t(area.Top), std::int16_t(area.Left), std::int16_t(area.Top),
                  std::uint16_t(area.Width()), std::uint16_t(area.Height()));
}

} // namespace display
