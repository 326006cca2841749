#pragma once
#include <ctime>

// The processor's time this process has spent since start (std::clock()), every thread's:
// unlike the wall clock's, not stretched by other work on a shared machine.
inline double ProcessorSecondsSince(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }
