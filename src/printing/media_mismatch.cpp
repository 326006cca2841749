#include "printing/media_mismatch.h"

#include <QPageSize>
#include <QSizeF>
#include <cmath>
#include <cstdio>

#include "text/big5.h"

namespace {

// How far a medium may be from the labels' size, either way, and still take them.
constexpr Micrometres kMediaTolerance = 1000;

// "50.0 × 25.0 mm", each to the nearest tenth of a millimetre.
std::string SizeText(MediaSize size) {
    const auto tenths = [](Micrometres length) {
        return static_cast<long long>(std::llround(static_cast<double>(length) / 100.0));
    };
    const auto millimetres = [&](Micrometres length) {
        const long long t = tenths(length);
        char text[32];
        std::snprintf(text, sizeof text, "%s%lld.%lld", t < 0 ? "-" : "", std::llabs(t) / 10, std::llabs(t) % 10);
        return std::string(text);
    };
    return millimetres(size.width) + Big5(" × ") + millimetres(size.length) + " mm";
}

}  // namespace

MediaSize MediaSizeOf(const QPageSize& paper) {
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return {std::llround(mm.width() * 1000), std::llround(mm.height() * 1000)};
}

std::optional<std::string> MediaMismatch(MediaSize labels, MediaSize loaded) {
    if (loaded.width <= 0 || loaded.length <= 0) return std::nullopt;
    if (std::llabs(labels.width - loaded.width) <= kMediaTolerance &&
        std::llabs(labels.length - loaded.length) <= kMediaTolerance)
        return std::nullopt;
    return Big5("標籤 ") + SizeText(labels) + Big5(" 與印表機裝入的 ") + SizeText(loaded) + Big5(" 不同");
}
