#include "spreadsheet/cell_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kSignificantDigits = 15;
// Whole numbers below this are exact in a double and shown digit for digit.
constexpr double kLargestWhole = 1e15;

}  // namespace

std::string NumberAsShown(std::string_view stored) {
    double number = 0;
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), number);
    if (ec != std::errc() || end != stored.data() + stored.size() || !std::isfinite(number)) return std::string(stored);
    char text[64];
    if (number == std::trunc(number) && std::fabs(number) < kLargestWhole) {
        std::snprintf(text, sizeof text, "%.0f", number == 0 ? 0.0 : number);  // no "-0"
        return text;
    }
    // %G drops the trailing zeros and writes the exponent as a spreadsheet does (1E-07).
    std::snprintf(text, sizeof text, "%.*G", kSignificantDigits, number);
    return text;
}
