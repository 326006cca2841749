#include "support/image_probe.h"

#include <QColor>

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
