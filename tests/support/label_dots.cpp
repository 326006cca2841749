#include "support/label_dots.h"

#include <stdexcept>
#include <utility>

LabelDots::LabelDots(int width, int length, std::string language)
    : image_(width, length, QImage::Format_Grayscale8), language_(std::move(language)) {
    if (width <= 0 || length <= 0 || image_.isNull())
        throw std::runtime_error(language_ + ": no label of " + std::to_string(width) + " x " +
                                 std::to_string(length) + " dots");
    Clear();
}

void LabelDots::Clear() { image_.fill(255); }

void LabelDots::Mark(int x, int y, bool black, Combine combine) {
    const bool inside = x >= 0 && y >= 0 && x < image_.width() && y < image_.height();
    if (!inside) {
        if (black)
            throw std::runtime_error(language_ + ": a black dot at (" + std::to_string(x) + ", " + std::to_string(y) +
                                     ") falls off the label of " + std::to_string(image_.width()) + " x " +
                                     std::to_string(image_.height()) + " dots");
        return;
    }
    uchar& dot = image_.scanLine(y)[x];
    switch (combine) {
    case Combine::Overwrite: dot = black ? 0 : 255; break;
    case Combine::Or:
        if (black) dot = 0;
        break;
    case Combine::Xor:
        if (black) dot = dot == 0 ? 255 : 0;
        break;
    }
}

void LabelDots::DrawBars(int x, int y, const std::vector<int>& runs, int height, int quarterTurns) {
    if (height <= 0) throw std::runtime_error(language_ + ": a bar code " + std::to_string(height) + " dots tall");
    int along = 0;
    for (std::size_t i = 0; i < runs.size(); along += runs[i], ++i) {
        if (i % 2) continue;  // a space
        for (int u = along; u < along + runs[i]; ++u)
            for (int v = 0; v < height; ++v) {
                // The dot (u, v) of the upright symbol, turned clockwise about (x, y).
                switch (quarterTurns % 4) {
                case 0: Mark(x + u, y + v, true, Combine::Or); break;
                case 1: Mark(x - 1 - v, y + u, true, Combine::Or); break;
                case 2: Mark(x - 1 - u, y - 1 - v, true, Combine::Or); break;
                case 3: Mark(x + v, y - 1 - u, true, Combine::Or); break;
                }
            }
    }
}

void LabelDots::PutBitmap(int x, int y, int bytesPerRow, int rows, std::string_view bits, int blackBit,
                          Combine combine) {
    if (bits.size() != static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(rows))
        throw std::runtime_error(language_ + ": a bitmap of " + std::to_string(bytesPerRow) + " x " +
                                 std::to_string(rows) + " bytes given " + std::to_string(bits.size()));
    for (int row = 0; row < rows; ++row)
        for (int across = 0; across < bytesPerRow * 8; ++across) {
            const auto byte = static_cast<unsigned char>(bits[static_cast<std::size_t>(row) * bytesPerRow + across / 8]);
            const int bit = (byte >> (7 - across % 8)) & 1;
            Mark(x + across, y + row, bit == blackBit, combine);
        }
}
