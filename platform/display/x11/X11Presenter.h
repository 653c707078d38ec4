#pragma once
// Showing retained pixels in X windows. Each window has a server-side copy of its pixels (a pixmap,
// also its background), so the server itself restores what another window uncovers, and a
// present sends only the dirty rectangle into the pixmap, then copies it to the window. Surfaces
// made in Store() are read by the server from shared memory; others are sent with XPutImage.
#include "platform/display/Backend.h" // first: Xlib defines Expose, a name it uses
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11SharedPixels.h"
#include "platform/display/x11/X11Surface.h"
#include "platform/raster/Surface.h"

#include <memory>

#include <vector>

namespace display {

class X11Presenter {
public:
    explicit X11Presenter(const X11Connection& connection);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Where surfaces keep pixels the server can read in place; nullptr: the heap.
    std::shared_ptr<raster::PixelStore> Store() const { return FShared; }

    // A backing pixmap of `size`, filled with `face` until presented.
    Pixmap CreateBacking(raster::Rect size, raster::Pixel face);
    // Makes the window's backing cover its picture and what a manager added to it (`Grown`, at
    // most the root's size): a new one keeps `keep` of the old pixels, so that the window does
    // not flash until the caller presents, the rest in the face, and becomes the background.
    void FitBacking(X11Surface& s, raster::Rect keep);

    // Sends `dirty` (surface coordinates, clipped to the surface and to `backingSize`) of `pixels`
    // into `backing` and onto `window`.
    void Present(Window window, Pixmap backing, raster::Rect backingSize,
                 const raster::Surface& pixels, raster::Rect dirty);

    // Copies part of the backing to the window again.
    void Repaint(Window window, Pixmap backing, raster::Rect area);

private:
    // A pixel in the visual's channel layout (TrueColor: no colormap lookup needed).
    unsigned long ToXPixel(raster::Pixel p) const;

    const X11Connection& FConnection;
    GC FGc = nullptr;
    // When the visual's channels match our pixels, images point straight at the surface;
    // otherwise rows are converted into this buffer, which only ever grows.
    bool FDirect = true;
    int FRedShift = 16, FGreenShift = 8, FBlueShift = 0;
    unsigned long FOpaque = 0; // alpha bits of a 32-bit visual
    std::vector<raster::Pixel> FScratch;
    std::shared_ptr<X11SharedPixels> FShared; // only where the visual takes our pixels as they are
};

} // namespace display
