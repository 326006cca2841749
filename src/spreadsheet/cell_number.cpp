#include "spreadsheet/cell_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kSignificantDigits = 15;
// Whole numbers below this are exact in a double and shown digit for digit.
constexpr double kLargestWhole = 1e15;
// Beyond these a format is no part number's; shown in the general format instead.
constexpr int kMostDigits = 30;

struct BuiltIn {
    int id;
    const char* code;
};

const BuiltIn kBuiltIns[] = {{1, "0"}, {2, "0.00"}};

}  // namespace

NumberLook NumberLookOf(std::string_view code) {
    const std::size_t point = code.find('.');
    const std::string_view whole = code.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : code.substr(point + 1);
    const auto zeros = [](std::string_view part) { return std::all_of(part.begin(), part.end(), [](char c) { return c == '0'; }); };
    if (whole.empty() || !zeros(whole) || !zeros(fraction) || (point != std::string_view::npos && fraction.empty()) ||
        whole.size() > kMostDigits || fraction.size() > kMostDigits)
        return {};
    return {static_cast<int>(whole.size()), static_cast<int>(fraction.size())};
}

NumberLook BuiltInNumberLook(int id) {
    for (const BuiltIn& b : kBuiltIns)
        if (b.id == id) return NumberLookOf(b.code);
    return {};
}

std::string NumberAsShown(std::string_view stored, NumberLook look) {
    double number = 0;
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), number);
    if (ec != std::errc() || end != stored.data() + stored.size() || !std::isfinite(number)) return std::string(stored);
    if (number == 0) number = 0;  // no "-0"
    char text[512];
    if (look.decimals >= 0 && std::fabs(number) < kLargestWhole) {
        // Halves away from zero, as a spreadsheet rounds them, not to even as printf does.
        const double scale = std::pow(10.0, look.decimals);
        double rounded = std::round(number * scale) / scale;
        if (rounded == 0) rounded = 0;  // -0.4 shows as 0
        const int width = look.wholeDigits + (look.decimals > 0 ? look.decimals + 1 : 0) + (rounded < 0 ? 1 : 0);
        std::snprintf(text, sizeof text, "%0*.*f", width, look.decimals, rounded);
        return text;
    }
    if (number == std::trunc(number) && std::fabs(number) < kLargestWhole) {
        std::snprintf(text, sizeof text, "%.0f", number);
        return text;
    }
    // %G drops the trailing zeros and writes the exponent as a spreadsheet does (1E-07).
    std::snprintf(text, sizeof text, "%.*G", kSignificantDigits, number);
    return text;
}
