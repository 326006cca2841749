#pragma once
#include <string>

#include "support/device_raster.h"

// The labels a Dymo LabelWriter prints from what CUPS' rastertolabel writes for it: each
// label its length, the bytes of a line, then lines of dots and runs of blank lines up to
// a form feed. The stream names neither the size of a dot (`dpi`) nor where the head meets
// the label: that is where the driver's margins end, the page's origin. Each page is the
// line's dots across and the label's length inside its margins down. Anything else the
// stream holds is refused with an exception naming it.
DeviceRaster ReadDymoStream(const std::string& path, int dpi);
