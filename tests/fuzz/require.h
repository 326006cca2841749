#pragma once
#include <cstdio>
#include <cstdlib>

// A property that failed ends the run as a crash, naming itself, so libFuzzer keeps the input.
#define REQUIRE(condition)                                                                       \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)
