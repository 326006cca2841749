#pragma once
#include <optional>
#include <string>

#include "stock/stock_length.h"

class QPageSize;

// A label's size, or a printer's medium's: across the printhead, then along the feed.
struct MediaSize {
    Micrometres width = 0, length = 0;
};

// A paper size as MediaSize, to the nearest micrometre.
MediaSize MediaSizeOf(const QPageSize& paper);

// Whether labels of one size would print on the medium a printer has loaded: nothing when
// they agree within a millimetre each way (or the medium's size is not known, zero); else
// the Big5 message naming both sizes, to a tenth of a millimetre,
// "標籤 50.0 × 25.0 mm 與印表機裝入的 101.6 × 152.4 mm 不同".
std::optional<std::string> MediaMismatch(MediaSize labels, MediaSize loaded);
