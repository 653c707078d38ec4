// Surfaces keep their pixels where their store says, through resizes and moves; a copy goes to
// the heap; every allocation is given back to the store it came from.
#include "platform/raster/Surface.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using raster::Pixel;
using raster::Surface;

// Hands out heap memory and keeps a ledger of what is out.
class LedgerStore final : public raster::PixelStore {
public:
    Pixel* Allocate(std::size_t count) override {
        Pixel* p = new Pixel[count];
        Out[p] = count;
        ++Allocations;
        return p;
    }
    void Release(Pixel* pixels, std::size_t count) noexcept override {
        auto it = Out.find(pixels);
        if (it == Out.end() || it->second != count) {
            ++Foreign; // not ours, or given back with another count: never freed here
            return;
        }
        Out.erase(it);
        delete[] pixels;
    }
    bool Holds(const Surface& s) const { return Out.count(const_cast<Pixel*>(s.Row(0))) == 1; }

    std::map<Pixel*, std::size_t> Out;
    int Allocations = 0;
    int Foreign = 0;
};

TEST(PixelStore, SurfacePixelsComeFromItsStoreAndGoBack) {
    auto store = std::make_shared<LedgerStore>();
    {
        Surface s(4, 3, 0x123456, store);
        EXPECT_TRUE(store->Holds(s));
        EXPECT_EQ(s.At(3, 2), 0x123456u);

        s.Resize(40, 30, 0xABCDEF); // larger: a new allocation, the old one given back
        EXPECT_TRUE(store->Holds(s));
        EXPECT_EQ(store->Out.size(), 1u);
        EXPECT_EQ(s.At(39, 29), 0xABCDEFu);

        Surface copy(s); // never shown: the heap
        EXPECT_FALSE(store->Holds(copy));
        EXPECT_EQ(copy.Pixels(), s.Pixels());

        Surface moved(std::move(s));
        EXPECT_TRUE(store->Holds(moved));

        Surface target(2, 2, 0, store);
        target = copy; // keeps its own store, takes the pixels
        EXPECT_TRUE(store->Holds(target));
        EXPECT_EQ(target.Pixels(), copy.Pixels());

        Surface heap(5, 5);
        heap = std::move(moved); // a moved surface takes its store along
        EXPECT_TRUE(store->Holds(heap));
        EXPECT_EQ(store->Out.size(), 2u);
    }
    EXPECT_TRUE(store->Out.empty());
    EXPECT_EQ(store->Foreign, 0);
}

} // namespace
