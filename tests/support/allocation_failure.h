#pragma once
#include <cstddef>

// Replaces the global operator new of the test binary that links it: while an
// AllocationLimit is alive, any single request above its size throws std::bad_alloc,
// as an exhausted machine would. Every other request goes to malloc, as usual.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t largestBytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};
