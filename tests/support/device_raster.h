#pragma once
#include <QImage>
#include <QPointF>
#include <string>
#include <vector>

// A device stream of CUPS raster pages, as a raster printer's driver hands it over.
struct DeviceRaster {
    int dpiAcross = 0;
    int dpiDown = 0;
    // Where the first dot lies on the paper, in points from its top-left corner: a driver
    // hands over only the part of the paper inside its unprintable margins.
    QPointF origin;
    std::vector<QImage> pages;  // 8-bit gray, black dots 0 and white 255
};

// Reads every page of the stream in the file with libcups; none when it holds no raster.
DeviceRaster ReadDeviceRaster(const std::string& path);
