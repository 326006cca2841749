#include "zpl_graphic.h"

#include <cstring>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kZeroRest = ',';   // the rest of the row is zeros
constexpr char kSameRow = ':';    // the row repeats the one before
constexpr int kCountOnes = 19;    // G..Y count 1 to 19
constexpr int kCountTwenties = 19;  // g..y count 20 to 380, by twenties
constexpr int kCountMost = 400;   // z
// A run of fewer digits than this is cheaper written out.
constexpr int kShortestCounted = 3;

// The letters that repeat the digit after them `count` times.
void AppendCount(std::string& out, int count) {
    for (; count >= kCountMost; count -= kCountMost) out += 'z';
    if (const int twenties = count / 20; twenties > 0 && twenties <= kCountTwenties)
        out += static_cast<char>('g' + twenties - 1);
    if (const int ones = count % 20; ones > 0 && ones <= kCountOnes) out += static_cast<char>('G' + ones - 1);
}

// The row's digits, the first byte's high nibble first.
class Nibbles {
public:
    explicit Nibbles(const std::uint8_t* bytes) : bytes_(bytes) {}
    int operator[](std::size_t i) const { return i % 2 ? bytes_[i / 2] & 0xF : bytes_[i / 2] >> 4; }

private:
    const std::uint8_t* bytes_;
};

void AppendRow(std::string& out, const std::uint8_t* bytes, std::size_t digits) {
    const Nibbles row(bytes);
    std::size_t end = digits;
    while (end > 0 && row[end - 1] == 0) --end;
    for (std::size_t i = 0; i < end;) {
        const int digit = row[i];
        std::size_t run = i + 1;
        while (run < end && row[run] == digit) ++run;
        const int length = static_cast<int>(run - i);
        if (length >= kShortestCounted) {
            AppendCount(out, length);
            out += kHexDigits[digit];
        } else {
            out.append(static_cast<std::size_t>(length), kHexDigits[digit]);
        }
        i = run;
    }
    if (end < digits) out += kZeroRest;
}

}  // namespace

std::string CompressedHex(const MonoBitmap& bitmap) {
    const auto rowBytes = static_cast<std::size_t>(bitmap.BytesPerRow());
    std::string out;
    out.reserve(bitmap.bits.size());
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* bytes = bitmap.bits.data() + static_cast<std::size_t>(y) * rowBytes;
        if (y > 0 && std::memcmp(bytes, bytes - rowBytes, rowBytes) == 0)
            out += kSameRow;
        else
            AppendRow(out, bytes, 2 * rowBytes);
    }
    return out;
}

MonoBitmap TurnedClockwise(const MonoBitmap& bitmap) {
    MonoBitmap turned;
    turned.width = bitmap.height;
    turned.height = bitmap.width;
    turned.bits.assign(static_cast<std::size_t>(turned.TotalBytes()), 0);
    const int rowBytes = turned.BytesPerRow();
    for (int y = 0; y < turned.height; ++y)
        for (int x = 0; x < turned.width; ++x)
            if (bitmap.Black(y, bitmap.height - 1 - x))
                turned.bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return turned;
}
