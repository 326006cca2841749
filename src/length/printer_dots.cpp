#include "length/printer_dots.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kMicrometresAnInch = 25'400;

// Thousandths as a decimal, no trailing zeros after the point.
std::string Thousandths(std::uint64_t thousandths) {
    std::string text = std::to_string(thousandths / 1000);
    auto fraction = static_cast<int>(thousandths % 1000);
    if (fraction == 0) return text;
    char digits[4] = {static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
                      static_cast<char>('0' + fraction % 10), '\0'};
    int length = 3;
    while (digits[length - 1] == '0') --length;
    text += '.';
    text.append(digits, static_cast<std::size_t>(length));
    return text;
}

int Saturated(__int128 value) {
    return static_cast<int>(std::clamp<__int128>(value, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max()));
}

// numerator / denominator (denominator > 0) as the rounding asks.
__int128 Divided(__int128 numerator, __int128 denominator, DotRounding rounding) {
    const __int128 floor = numerator >= 0 ? numerator / denominator : -((-numerator + denominator - 1) / denominator);
    const __int128 rest = numerator - floor * denominator;  // 0 <= rest < denominator
    switch (rounding) {
    case DotRounding::Down: return floor;
    case DotRounding::Up: return rest == 0 ? floor : floor + 1;
    case DotRounding::Nearest:
        if (2 * rest > denominator || (2 * rest == denominator && numerator >= 0)) return floor + 1;
        return floor;
    }
    return floor;
}

int Dots(std::int64_t length, std::int64_t unitsAnInch, int dpi, DotRounding rounding) {
    if (dpi <= 0) return 0;
    return Saturated(Divided(static_cast<__int128>(length) * dpi, unitsAnInch, rounding));
}

}  // namespace

int DotsFromMicrometres(std::int64_t micrometres, int dpi, DotRounding rounding) {
    return Dots(micrometres, kMicrometresAnInch, dpi, rounding);
}

int DotsFromTenths(std::int64_t tenths, int dpi, DotRounding rounding) { return Dots(tenths, 254, dpi, rounding); }

int DotsFromHundredths(std::int64_t hundredths, int dpi, DotRounding rounding) {
    return Dots(hundredths, 2540, dpi, rounding);
}

int DotsFromPoints(double points, int dpi) {
    const double dots = std::round(points * dpi / 72.0);
    if (std::isnan(dots)) return 0;
    if (dots <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return dots >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(dots);
}

std::int64_t MicrometresFromDots(std::int64_t dots, int dpi) {
    if (dpi <= 0) return 0;
    const __int128 micrometres = Divided(static_cast<__int128>(dots) * kMicrometresAnInch, dpi, DotRounding::Nearest);
    return static_cast<std::int64_t>(std::clamp<__int128>(micrometres, std::numeric_limits<std::int64_t>::min(),
                                                          std::numeric_limits<std::int64_t>::max()));
}

double PointsFromDots(double dots, int dpi) { return dpi <= 0 ? 0 : dots * 72.0 / dpi; }

int ClassicPixelsPerMM(int dpi) { return dpi * 10 / 254; }

int ClassicPixels(std::int64_t tenths, int pixelsPerMM) {
    // Truncated toward zero, as the integer division it stands for.
    return Saturated(static_cast<__int128>(tenths) * pixelsPerMM / 10);
}

std::string MillimetresText(std::int64_t micrometres) {
    const std::uint64_t size = micrometres < 0 ? 0 - static_cast<std::uint64_t>(micrometres) : static_cast<std::uint64_t>(micrometres);
    std::string text(micrometres < 0 ? 1 : 0, '-');
    text.append(Thousandths(size));
    return text;
}
