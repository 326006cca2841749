#pragma once
#include <string>

#include "support/device_raster.h"

// The labels a ZPL printer prints from what CUPS' rastertolabel writes for it: each page a
// graphic downloaded with ~DG, placed at the label's home by one format and deleted by the
// next. ZPL counts in the printhead's dots and never names their size, hence `dpi`. Each
// page is the print width across and the graphic's rows down, as the label comes out
// (^POI turned half round), its origin the label's corner. Anything else the stream holds
// is refused with an exception naming it.
DeviceRaster ReadZplStream(const std::string& path, int dpi);
