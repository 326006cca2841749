#pragma once
#include <string>

#include "support/device_raster.h"

// The pages a PCL 4/5 printer prints from what CUPS' rastertohp writes for a LaserJet:
// each page the whole sheet its page size names, with the raster graphics placed where
// the printer puts them (from the left edge of PCL's logical page, which lies a little
// inside the sheet's), its origin the sheet's corner. Anything else the stream holds is
// refused with an exception naming it.
DeviceRaster ReadPclStream(const std::string& path);
