#include "layout/label_fit.h"

#include <string>

#include "symbology/byte_text.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr std::size_t kShownValueBytes = 30;  // a value in a message box, cut beyond this

// Pixels a millimetre from dots per inch, as the page document computes it.
int PixelsPerMMAt(int dpi) { return dpi * 10 / 254; }

// The value as the checks see it, cut at a character boundary when long.
std::string ShownValue(std::string_view value) {
    const std::string trimmed = Trim(value);
    std::size_t end = 0;
    while (end < trimmed.size()) {
        const std::size_t n = IsDoubleByteChar(std::string_view(trimmed).substr(end)) ? 2 : 1;
        if (end + n > kShownValueBytes) return trimmed.substr(0, end) + "...";
        end += n;
    }
    return trimmed;
}

}  // namespace

int LowestUsableDpi(int narrowWidth) {
    if (narrowWidth < 1) return 0;
    // A narrow element covers at least narrow x PixelsPerMM div 10 whole pixels.
    const int pixelsPerMM = (10 + narrowWidth - 1) / narrowWidth;
    int dpi = (pixelsPerMM * 254 + 9) / 10;
    while (PixelsPerMMAt(dpi) < pixelsPerMM) ++dpi;
    return dpi;
}

void CheckResolution(int dpi, int narrowWidth) {
    const int lowest = LowestUsableDpi(narrowWidth);
    if (lowest == 0)
        throw AppError(Big5("細線寬度 ") + std::to_string(narrowWidth) + Big5(" 無法印製"));
    if (dpi < lowest)
        throw AppError(Big5("印表機解析度 ") + std::to_string(dpi) + Big5(" dpi 過低，細線寬度 ") +
                       std::to_string(narrowWidth) + Big5(" 至少需要 ") + std::to_string(lowest) + " dpi");
}

void ThrowTooWide(std::string_view place, std::string_view value) {
    throw AppError(std::string(place) + Big5("資料 ") + ShownValue(value) +
                   Big5(" 的條碼太寬，紙張放不下"));
}

void ThrowTooTall(std::int64_t barHeight) {
    throw AppError(Big5("條碼長度 ") + std::to_string(barHeight) + Big5(" 太長，紙張放不下"));
}
