#pragma once
// Retained surfaces in memory the X server shares (the MIT-SHM extension): a present then names
// the rectangle and the server copies it from our memory, instead of every pixel crossing the
// socket, and the pages the server has read count as shared rather than ours alone. Each
// allocation is one segment, attached read-only by the server and marked for removal at once, so
// none outlives the two processes. Where the server lacks the extension or cannot map our memory
// (another machine, another user), allocations come from the heap and presents send pixels.
#include "platform/display/x11/X11Connection.h"
#include "platform/raster/PixelStore.h"

#include <xcb/shm.h>

#include <memory>
#include <vector>

namespace display {

class X11SharedPixels final : public raster::PixelStore {
public:
    // nullptr when the server has no MIT-SHM: the heap serves.
    static std::shared_ptr<X11SharedPixels> Create(const X11Connection& connection);
    explicit X11SharedPixels(const X11Connection& connection) : FConnection(&connection) {}

    raster::Pixel* Allocate(std::size_t count) override;
    void Release(raster::Pixel* pixels, std::size_t count) noexcept override;

    struct Segment {
        xcb_shm_seg_t Id = 0; // the server's name for it
        char* Address = nullptr;
        std::size_t Bytes = 0;
    };
    // The segment that holds `pixels`, or nullptr for memory of the heap.
    const Segment* SegmentOf(const raster::Pixel* pixels) const;
    // False once the server could not attach a segment: from then on the heap serves.
    bool Shares() const { return FShares; }
    // The connection is going: segments are only unmapped from now on.
    void Disconnect() { FConnection = nullptr; }

private:
    bool Attach(Segment& segment);

    const X11Connection* FConnection;
    std::vector<std::unique_ptr<Segment>> FSegments; // stable addresses: presents point at them
    bool FShares = true;
};

} // namespace display
