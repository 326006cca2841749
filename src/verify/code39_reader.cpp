#include "verify/code39_reader.h"

#include <zbar.h>

using namespace zbar;  // in C++ the C API lives in this namespace

namespace {

struct Setting {
    zbar_symbol_type_t symbology;
    zbar_config_t config;
    int value;
};

// Code 39 only, read as printed. Bars run down the label, so only lines along the
// rows cross them: every row, no columns.
const Setting kSettings[] = {
    {ZBAR_NONE, ZBAR_CFG_ENABLE, 0},
    {ZBAR_CODE39, ZBAR_CFG_ENABLE, 1},
    {ZBAR_CODE39, ZBAR_CFG_ASCII, 0},
    {ZBAR_NONE, ZBAR_CFG_POSITION, 0},
    {ZBAR_NONE, ZBAR_CFG_X_DENSITY, 0},
    {ZBAR_NONE, ZBAR_CFG_Y_DENSITY, 1},
};

zbar_image_scanner_t* ScannerOf(void* p) { return static_cast<zbar_image_scanner_t*>(p); }

}  // namespace

Code39Reader::Code39Reader() : scanner_(zbar_image_scanner_create()) {
    for (const Setting& s : kSettings)
        zbar_image_scanner_set_config(ScannerOf(scanner_), s.symbology, s.config, s.value);
}

Code39Reader::~Code39Reader() { zbar_image_scanner_destroy(ScannerOf(scanner_)); }

std::vector<std::string> Code39Reader::Read(const std::uint8_t* gray, int width, int height) {
    std::vector<std::string> found;
    if (width <= 0 || height <= 0) return found;
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    zbar_image_set_data(image, gray, static_cast<unsigned long>(width) * static_cast<unsigned long>(height), nullptr);
    if (zbar_scan_image(ScannerOf(scanner_), image) > 0)
        for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
            found.emplace_back(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
    zbar_image_destroy(image);
    return found;
}
