#pragma once
#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

// A one-bit picture as a label printer takes it: rows of whole bytes, the first dot in
// each byte's high bit, a set bit printed black.
struct MonoBitmap {
    int width = 0;   // dots
    int height = 0;  // rows
    std::vector<std::uint8_t> bits;

    int BytesPerRow() const { return (width + 7) / 8; }
    int TotalBytes() const { return BytesPerRow() * height; }
    bool Black(int x, int y) const { return bits[static_cast<std::size_t>(y * BytesPerRow() + x / 8)] & (0x80 >> (x % 8)); }
};

// The bitmap's bytes in ZPL II's compressed ASCII hexadecimal: repeated digits counted by
// letters, a row's trailing zeros as ',', a row like the one before it as ':'. What ^GF and
// ~DG take after their sizes.
std::string CompressedHex(const MonoBitmap& bitmap);

// The bitmap turned a quarter clockwise: its first row becomes its last column.
MonoBitmap TurnedClockwise(const MonoBitmap& bitmap);

// The part of the bitmap within `part` (its own dots), which lies inside it.
MonoBitmap Cropped(const MonoBitmap& bitmap, const QRect& part);

// The bitmap with every bit flipped, its rows' last bits past the width set: for the
// languages in which a clear bit prints black.
std::vector<std::uint8_t> ClearBitsBlack(const MonoBitmap& bitmap);
