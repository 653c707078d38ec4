/*
 * Sends each operator new through Allocate, which updates the counters and then calls malloc or
 * aligned_alloc. The throwing forms go through AllocateOrThrow; the nothrow forms hand back
 * Allocate's null. The bench functions read the same counters. Apart from Largest, which can be
 * reset, these only grow, so a caller measures a stretch of work by subtracting two readings.
 */
#include "bench/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Relaxed atomics: the figures are read by the same thread that allocates, but Google Benchmark
// may start threads of its own, and a counter must not be torn by them.
std::atomic<long long> Allocations{0};
// The counters are constant-initialised, so they are ready before other files' static initialisers
// allocate, and what those ask for is counted.
std::atomic<long long> Bytes{0};
std::atomic<std::size_t> Largest{0};
std::atomic<long long> Large{0};

void* Allocate(std::size_t size, std::size_t alignment) {
    // Counted before the memory is obtained and with the size as asked for: failed requests count
    // too, rounding up does not.
    Allocations.fetch_add(1, std::memory_order_relaxed);
    Bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (size >= bench::LargeAllocation)
        Large.fetch_add(1, std::memory_order_relaxed);
    std::size_t largest = Largest.load(std::memory_order_relaxed);
    // A failed exchange reloads `largest`, so the loop ends once this size is stored or another
    // thread has stored one at least as large.
    while (size > largest && !Largest.compare_exchange_weak(largest, size))
        ;
    // malloc(0) may return null, which AllocateOrThrow would take for a failure; the counters have
    // already recorded 0 bytes.
    if (size == 0)
        size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
        // aligned_alloc wants a size that is a multiple of the alignment.
        std::size_t rounded = (size + alignment - 1) / alignment * alignment;
        // Size 100 at alignment 64 becomes 163 / 64 * 64 = 128.
        p = std::aligned_alloc(alignment, rounded);
    }
    return p;
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = Allocate(size, alignment))
        return p;
    throw std::bad_alloc();
}

} // namespace

namespace bench {

HeapCounts HeapCountsNow() {
    return {Allocations.load(std::memory_order_relaxed), Bytes.load(std::memory_order_relaxed),
            Large.load(std::memory_order_relaxed)};
}

std::size_t LargestAllocation() {
    return Largest.load(std::memory_order_relaxed);
}

void ResetLargestAllocation() {
    Largest.store(0, std::memory_order_relaxed);
}

} // namespace bench

void* operator new(std::size_t size) {
    return AllocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return AllocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateOrThrow(size, std::size_t(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return Allocate(size, std::size_t(alignment));
}

// free takes back memory from malloc and aligned_alloc alike, so the forms below leave their size
// and alignment unused.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
