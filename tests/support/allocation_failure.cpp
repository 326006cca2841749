#include "support/allocation_failure.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<std::size_t> largest{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t size) {
    if (size > largest.load(std::memory_order_relaxed))
        return nullptr;
    return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

}  // namespace

AllocationLimit::AllocationLimit(std::size_t largestBytes) { largest = largestBytes; }
AllocationLimit::~AllocationLimit() { largest = std::numeric_limits<std::size_t>::max(); }

// Every plain (not over-aligned) form, so that new and delete always pair as malloc
// and free, also under a sanitizer's own allocator.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
