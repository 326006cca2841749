#pragma once
#include <QImage>
#include <string>
#include <string_view>
#include <vector>

// A label printer's image buffer as the tests' interpreters draw into it: one gray dot a
// dot, white until marked. A black dot off the label is refused with an exception (the
// printer would silently lose it, which is what the tests are to catch); white ones off it,
// such as a bitmap's padding to whole bytes, are dropped.
class LabelDots {
public:
    // `language` starts every message, so a failure names the interpreter.
    LabelDots(int width, int length, std::string language);

    void Clear();

    // Bars of a symbol: `runs` are the widths of bar, space, bar, ... from the first bar,
    // `height` dots tall, their first bar's top-left corner at (x, y); turned clockwise by
    // quarterTurns quarters about that corner, as the printers turn a bar code about its
    // start point.
    void DrawBars(int x, int y, const std::vector<int>& runs, int height, int quarterTurns);

    // How a bitmap's dots meet what is already there.
    enum class Combine { Overwrite, Or, Xor };
    // Rows of bytesPerRow bytes from `bits`, the first dot in each byte's high bit, the bit
    // value blackBit printing black; the top-left dot at (x, y).
    void PutBitmap(int x, int y, int bytesPerRow, int rows, std::string_view bits, int blackBit, Combine combine);

    const QImage& Image() const { return image_; }

private:
    void Mark(int x, int y, bool black, Combine combine);

    QImage image_;
    std::string language_;
};
