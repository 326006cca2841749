#pragma once
// A product's labels read back from a device's pages, each cropped to its own place on the
// paper, and the widths of their bars and spaces in the device's dots.
#include <set>
#include <string>
#include <vector>

#include "stock/label_stock.h"
#include "support/device_raster.h"

struct LabelsRead {
    std::vector<std::vector<std::string>> symbols;  // what zbar reads on each label, in print order
    std::set<int> widths;  // every bar and space across each label's bars, in dots
    std::set<int> barHeights;  // how tall each label's first bar is, in dots
};

// The first `labels` labels over the pages, a sheet a page, as the device's dots lie on the
// paper from `originX`, `originY`. A label taller than wide that is its own page comes out
// upright: its page is turned back to read it as laid out.
LabelsRead ReadLabels(const DeviceRaster& raster, const LabelStock& stock, int labels, Micrometres originX = 0,
                      Micrometres originY = 0);
