#include "support/image_probe.h"

#include <QColor>
#include <algorithm>

#include "support/zbar_decode.h"

std::vector<std::uint8_t> GrayPixels(const QImage& image) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(gray.width()) * gray.height());
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* line = gray.constScanLine(y);
        pixels.insert(pixels.end(), line, line + gray.width());
    }
    return pixels;
}

std::vector<std::string> DecodeSymbols(const QImage& image) {
    if (image.isNull())
        return {};
    const std::vector<std::uint8_t> pixels = GrayPixels(image);
    return DecodeCode39(pixels.data(), image.width(), image.height());
}

std::string DecodeImage(const QImage& image) {
    std::string joined;
    for (const std::string& s : DecodeSymbols(image))
        joined += (joined.empty() ? "" : "|") + s;
    return joined;
}

bool IsDark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

std::string DarkRuns(const QImage& image, int y) {
    std::string runs;
    for (int x = 0; x < image.width();) {
        if (!IsDark(image, x, y)) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < image.width() && IsDark(image, x, y))
            ++x;
        runs.append(runs.empty() ? "" : ",").append(std::to_string(first)).append("-").append(std::to_string(x - 1));
    }
    return runs;
}

bool AnyDarkInRows(const QImage& image, int top, int bottom) {
    for (int y = std::max(top, 0); y <= bottom && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsDark(image, x, y))
                return true;
    return false;
}

int LastDarkColumn(const QImage& image, int y) {
    for (int x = image.width() - 1; x >= 0; --x)
        if (IsDark(image, x, y))
            return x;
    return -1;
}

EdgeSharpness MeasureEdges(const QImage& image, QRect area) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    area &= gray.rect();
    const auto value = [&](int x, int y) { return gray.constScanLine(y)[x]; };
    const auto isGray = [&](int x, int y) { return value(x, y) > 48 && value(x, y) < 208; };
    int runs = 0, grayPixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!isGray(x, y)) continue;
            ++grayPixels;
            if (x == area.left() || !isGray(x - 1, y)) ++runs;
        }
    EdgeSharpness found;
    found.grayRun = runs ? static_cast<double>(grayPixels) / runs : 0;
    int mixed = 0;
    for (int y = area.top() - area.top() % 2; y + 1 <= area.bottom(); y += 2)
        for (int x = area.left() - area.left() % 2; x + 1 <= area.right(); x += 2) {
            if (y < area.top() || x < area.left()) continue;
            const int a = value(x, y), b = value(x + 1, y), c = value(x, y + 1), d = value(x + 1, y + 1);
            if (std::min({a, b, c, d}) > 240) continue;  // no ink
            ++found.inkedBlocks;
            if (a != b || a != c || a != d) ++mixed;
        }
    found.finerThanTwo = found.inkedBlocks ? static_cast<double>(mixed) / found.inkedBlocks : 0;
    return found;
}
