#include "support/device_raster.h"

#include <cups/raster.h>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

// One line of dots as gray: 1-bit and 8-bit, in the additive (white) or subtractive
// (black) colour spaces a monochrome driver uses.
void ToGray(const cups_page_header2_t& header, const std::vector<unsigned char>& line, uchar* gray) {
    const bool inkIsOne = header.cupsColorSpace == CUPS_CSPACE_K;
    for (unsigned x = 0; x < header.cupsWidth; ++x) {
        bool black = false;
        if (header.cupsBitsPerColor == 1)
            black = ((line[x / 8] >> (7 - x % 8)) & 1) == (inkIsOne ? 1 : 0);
        else
            black = inkIsOne ? line[x] >= 128 : line[x] < 128;
        gray[x] = black ? 0 : 255;
    }
}

}  // namespace

DeviceRaster ReadDeviceRaster(const std::string& path) {
    DeviceRaster raster;
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return raster;
    cups_raster_t* stream = cupsRasterOpen(fd, CUPS_RASTER_READ);
    cups_page_header2_t header;
    while (stream && cupsRasterReadHeader2(stream, &header)) {
        raster.dpiAcross = static_cast<int>(header.HWResolution[0]);
        raster.dpiDown = static_cast<int>(header.HWResolution[1]);
        raster.origin = QPointF(header.cupsImagingBBox[0], header.cupsPageSize[1] - header.cupsImagingBBox[3]);
        QImage page(static_cast<int>(header.cupsWidth), static_cast<int>(header.cupsHeight), QImage::Format_Grayscale8);
        std::vector<unsigned char> line(header.cupsBytesPerLine);
        for (unsigned y = 0; y < header.cupsHeight; ++y) {
            if (cupsRasterReadPixels(stream, line.data(), header.cupsBytesPerLine) != header.cupsBytesPerLine) break;
            ToGray(header, line, page.scanLine(static_cast<int>(y)));
        }
        raster.pages.push_back(std::move(page));
    }
    if (stream) cupsRasterClose(stream);
    close(fd);
    return raster;
}
