#pragma once
// Where a surface keeps its pixels. The heap serves unless a display can share the memory with
// its server, which then reads the pixels in place instead of having them sent.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace raster {

using Pixel = std::uint32_t;

class PixelStore {
public:
    virtual ~PixelStore() = default;
    // Room for `count` pixels; throws std::bad_alloc like the heap. A store that cannot share
    // memory (any more) hands out heap memory instead.
    virtual Pixel* Allocate(std::size_t count) = 0;
    // Gives back what Allocate returned, with the same count.
    virtual void Release(Pixel* pixels, std::size_t count) noexcept = 0;
};

// The allocator of a surface's pixel vector: a store when one is given, else the heap. A copy of
// a surface is never shown, so it goes to the heap; a moved surface takes its store along.
class PixelAllocator {
public:
    using value_type = Pixel;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    // Only ever holds pixels; the containers ask for the same type again.
    template <class U> struct rebind {
        static_assert(std::is_same_v<U, Pixel>);
        using other = PixelAllocator;
    };

    PixelAllocator() noexcept = default;
    explicit PixelAllocator(std::shared_ptr<PixelStore> store) noexcept
        : FStore(std::move(store)) {}

    Pixel* allocate(std::size_t count) {
        return FStore ? FStore->Allocate(count) : std::allocator<Pixel>().allocate(count);
    }
    void deallocate(Pixel* pixels, std::size_t count) noexcept {
        if (FStore)
            FStore->Release(pixels, count);
        else
            std::allocator<Pixel>().deallocate(pixels, count);
    }
    PixelAllocator select_on_container_copy_construction() const noexcept { return {}; }
    // Growing leaves new pixels as they are: a surface fills them itself, faster than one by one.
    void construct(Pixel* p) noexcept { ::new (static_cast<void*>(p)) Pixel; }
    template <class... Args> void construct(Pixel* p, Args&&... args) {
        ::new (static_cast<void*>(p)) Pixel(std::forward<Args>(args)...);
    }

    friend bool operator==(const PixelAllocator& a, const PixelAllocator& b) noexcept {
        return a.FStore == b.FStore;
    }

private:
    std::shared_ptr<PixelStore> FStore;
};

} // namespace raster
