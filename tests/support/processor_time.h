#pragma once
#include <ctime>

// The processor's time this process has spent since start (std::clock()), every thread's:
// unlike the wall clock's, not stretched by other work on a shared machine.
inline double ProcessorSecondsSince(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

// How many times slower a sanitizer's instrumented code runs, for a bound on processor time.
#if defined(__has_feature)
#define VARRICK_HAS_FEATURE(x) __has_feature(x)
#else
#define VARRICK_HAS_FEATURE(x) 0
#endif
#if defined(__SANITIZE_THREAD__) || VARRICK_HAS_FEATURE(thread_sanitizer)
inline constexpr double kInstrumentedSlowdown = 15;
#elif defined(__SANITIZE_ADDRESS__) || VARRICK_HAS_FEATURE(address_sanitizer)
inline constexpr double kInstrumentedSlowdown = 4;
#else
inline constexpr double kInstrumentedSlowdown = 1;
#endif
#undef VARRICK_HAS_FEATURE
