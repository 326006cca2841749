#include "zpl_graphic.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kZeroRest = ',';   // the rest of the row is zeros
constexpr char kSameRow = ':';    // the row repeats the one before
// G..Y count 1 to 19, g..y 20 to 380 by twenties, z 400.
constexpr int kCountMost = 400;   // z
// A run of fewer digits than this is cheaper written out.
constexpr int kShortestCounted = 3;

// What a run of `length` digits (1 to kCountMost - 1) is written as: the letters that count
// it, then its digit once, or a short run's digit written out once or twice.
struct RunCode {
    char letters[2];
    std::uint8_t letterCount;
    std::uint8_t digitCount;
};

constexpr std::array<RunCode, kCountMost> MakeRunCodes() {
    std::array<RunCode, kCountMost> codes{};
    for (int length = 1; length < kCountMost; ++length) {
        RunCode& code = codes[static_cast<std::size_t>(length)];
        if (length < kShortestCounted) {
            code.digitCount = static_cast<std::uint8_t>(length);
            continue;
        }
        code.digitCount = 1;
        if (const int twenties = length / 20; twenties > 0) code.letters[code.letterCount++] = static_cast<char>('g' + twenties - 1);
        if (const int ones = length % 20; ones > 0) code.letters[code.letterCount++] = static_cast<char>('G' + ones - 1);
    }
    return codes;
}
constexpr std::array<RunCode, kCountMost> kRunCodes = MakeRunCodes();

// Writes a run at out, which has two characters of room past it; returns its end.
char* PutRun(char* out, int digit, std::size_t length) {
    if (length >= kCountMost) {  // a long row of one digit: counted whatever is left
        for (; length >= kCountMost; length -= kCountMost) *out++ = 'z';
        const auto rest = static_cast<int>(length);
        if (rest / 20 > 0) *out++ = static_cast<char>('g' + rest / 20 - 1);
        if (rest % 20 > 0) *out++ = static_cast<char>('G' + rest % 20 - 1);
        *out++ = kHexDigits[digit];
        return out;
    }
    const RunCode& code = kRunCodes[length];
    out[0] = code.letters[0];
    out[1] = code.letters[1];
    out += code.letterCount;
    out[0] = out[1] = kHexDigits[digit];
    return out + code.digitCount;
}

// Where each digit differs from the one before it, 64 digits from `from` (the first of a
// row always does); bits past `end` are clear.
std::uint64_t Changes(const std::uint8_t* digits, std::size_t from, std::size_t end) {
    std::uint64_t changes = 0;
    const std::size_t n = std::min<std::size_t>(64, end - from);
    std::size_t k = 0;
#ifdef __SSE2__
    for (; k + 16 <= n; k += 16) {
        const std::uint8_t* at = digits + from + k;
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
        const auto same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, before)));
        changes |= std::uint64_t{~same & 0xFFFFu} << k;
    }
#endif
    // The digit before the first lies at digits[-1]: reached through a pointer, not an index
    // that wraps.
    for (; k < n; ++k) {
        const std::uint8_t* at = digits + from + k;
        changes |= std::uint64_t{at[0] != at[-1]} << k;
    }
    return changes;
}

// Writes the row at out, which has room for two digits a byte and three more; returns its
// end. `digits` holds one spare before the row's and room for 16 past its end.
char* PutRow(char* out, std::uint8_t* digits, const std::uint8_t* bytes, std::size_t rowBytes) {
    std::size_t lastByte = rowBytes;
    while (lastByte > 0 && bytes[lastByte - 1] == 0) --lastByte;
    const std::size_t end = 2 * lastByte - (lastByte > 0 && (bytes[lastByte - 1] & 0xF) == 0 ? 1 : 0);
    if (end > 0) {
        std::uint8_t* row = digits + 1;
        for (std::size_t b = 0; b < lastByte; ++b) {
            row[2 * b] = bytes[b] >> 4;
            row[2 * b + 1] = bytes[b] & 0xF;
        }
        row[-1] = static_cast<std::uint8_t>(~row[0]);  // the first digit starts a run
        std::size_t start = 0;
        for (std::size_t block = 0; block < end; block += 64) {
            std::uint64_t changes = Changes(row, block, end);
            if (block == 0) changes &= ~std::uint64_t{1};
            while (changes) {
                const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(changes));
                changes &= changes - 1;
                out = PutRun(out, row[start], at - start);
                start = at;
            }
        }
        out = PutRun(out, row[start], end - start);
    }
    if (end < 2 * rowBytes) *out++ = kZeroRest;
    return out;
}

}  // namespace

std::string CompressedHex(const MonoBitmap& bitmap) {
    const auto rowBytes = static_cast<std::size_t>(bitmap.BytesPerRow());
    // At most every digit written out, and a row's mark; room for a run's last write.
    std::string hex(static_cast<std::size_t>(bitmap.height) * (2 * rowBytes + 1) + 2, '\0');
    char* out = hex.data();
    thread_local std::vector<std::uint8_t> digits;
    digits.resize(2 * rowBytes + 1 + 16);
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* bytes = bitmap.bits.data() + static_cast<std::size_t>(y) * rowBytes;
        if (y > 0 && std::memcmp(bytes, bytes - rowBytes, rowBytes) == 0)
            *out++ = kSameRow;
        else
            out = PutRow(out, digits.data(), bytes, rowBytes);
    }
    hex.resize(static_cast<std::size_t>(out - hex.data()));
    return hex;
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

MonoBitmap Cropped(const MonoBitmap& bitmap, const QRect& part) {
    MonoBitmap cut;
    cut.width = part.width();
    cut.height = part.height();
    cut.bits.assign(static_cast<std::size_t>(cut.TotalBytes()), 0);
    const int rowBytes = cut.BytesPerRow();
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x)
            if (bitmap.Black(part.left() + x, part.top() + y))
                cut.bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return cut;
}

std::vector<std::uint8_t> ClearBitsBlack(const MonoBitmap& bitmap) {
    std::vector<std::uint8_t> flipped(bitmap.bits.size());
    std::transform(bitmap.bits.begin(), bitmap.bits.end(), flipped.begin(),
                   [](std::uint8_t byte) { return static_cast<std::uint8_t>(~byte); });
    return flipped;
}
