/*
 * Compares bytes through std::tolower, sizes first, so std::equal cannot run past b.
 */
#include "text/ascii_case.h"

#include <algorithm>
#include <cctype>

bool EqualInAnyCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsInAnyCase(std::string_view text, std::string_view end) {
    // The size test keeps the subtraction from wrapping below zero.
    return text.size() >= end.size() && EqualInAnyCase(text.substr(text.size() - end.size()), end);
}
