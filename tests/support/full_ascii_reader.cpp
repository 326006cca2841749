#include "support/full_ascii_reader.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

std::optional<std::string> ReadFullAscii(const GrayImage& image) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code39).setTryCode39ExtendedMode(true).setTryRotate(false);
    const ZXing::Result result =
        ZXing::ReadBarcode({image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum}, hints);
    if (!result.isValid()) return std::nullopt;
    return result.text();
}
