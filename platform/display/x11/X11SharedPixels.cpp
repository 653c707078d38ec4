#include "platform/display/x11/X11SharedPixels.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace display {

std::shared_ptr<X11SharedPixels> X11SharedPixels::Create(const X11Connection& connection) {
    if (connection.IsLost() || !connection.HasShm())
        return nullptr;
    return std::make_shared<X11SharedPixels>(connection);
}

bool X11SharedPixels::Attach(Segment& segment) {
    int id = shmget(IPC_PRIVATE, segment.Bytes, IPC_CREAT | 0600);
    if (id < 0)
        return false; // out of segments or over the size limit: this one comes from the heap
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    xcb_connection_t* x = FConnection->Xcb();
    segment.Id = xcb_generate_id(x);
    segment.Address = static_cast<char*>(address);
    // A server that cannot map our memory says so with an error, which comes back here rather
    // than to the error handler; it does not change later.
    xcb_generic_error_t* error =
        xcb_request_check(x, xcb_shm_attach_checked(x, segment.Id, std::uint32_t(id), 1));
    // Both of us have it mapped now (or the server never will): it goes when both let go.
    shmctl(id, IPC_RMID, nullptr);
    if (error || FConnection->IsLost()) {
        std::free(error);
        shmdt(address);
        FShares = false;
        return false;
    }
    return true;
}

raster::Pixel* X11SharedPixels::Allocate(std::size_t count) {
    if (count > SIZE_MAX / sizeof(raster::Pixel))
        throw std::bad_alloc();
    if (FShares && FConnection && !FConnection->IsLost() && count > 0) {
        auto segment = std::make_unique<Segment>();
        segment->Bytes = count * sizeof(raster::Pixel);
        if (Attach(*segment)) {
            auto* pixels = reinterpret_cast<raster::Pixel*>(segment->Address);
            FSegments.push_back(std::move(segment));
            return pixels;
        }
    }
    return std::allocator<raster::Pixel>().allocate(count);
}

void X11SharedPixels::Release(raster::Pixel* pixels, std::size_t count) noexcept {
    auto it = std::find_if(FSegments.begin(), FSegments.end(), [&](const auto& s) {
        return s->Address == reinterpret_cast<char*>(pixels);
    });
    if (it == FSegments.end()) {
        std::allocator<raster::Pixel>().deallocate(pixels, count);
        return;
    }
    // The server still reads what was presented before it detaches, in the order sent; our
    // unmapping does not take the pages from it.
    if (FConnection && !FConnection->IsLost())
        xcb_shm_detach(FConnection->Xcb(), (*it)->Id);
    shmdt((*it)->Address);
    FSegments.erase(it);
}

const X11SharedPixels::Segment* X11SharedPixels::SegmentOf(const raster::Pixel* pixels) const {
    const char* p = reinterpret_cast<const char*>(pixels);
    for (const auto& s : FSegments)
        if (p >= s->Address && p < s->Address + s->Bytes)
            return s.get();
    return nullptr;
}

} // namespace display
