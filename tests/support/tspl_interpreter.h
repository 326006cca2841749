#pragma once
#include <string_view>

#include "support/interpreted_job.h"

// The labels a TSPL2 printer of `dpi` dots an inch prints from a stream, read as the
// printer's programming manual describes its commands: SIZE, GAP, BLINE, DIRECTION,
// REFERENCE, CLS, BARCODE (Code 39: "39S", and "39C" with its check character but without
// full ASCII's pairs), BITMAP, PRINT and a few that set up
// the printer without drawing (SPEED, DENSITY, CODEPAGE, SET TEAR/PEEL/CUTTER). Every
// command ends with CR LF. Each PRINT gives one label, turned half round under DIRECTION 1
// and mirrored under DIRECTION n,1, as it comes out of the printer. Throws
// std::runtime_error naming any command it does not know, any malformed one, and any black
// dot drawn off the label.
InterpretedJob InterpretTspl(std::string_view stream, int dpi);
