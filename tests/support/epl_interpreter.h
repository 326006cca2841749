#pragma once
#include <string_view>

#include "support/interpreted_job.h"

// The labels an EPL2 printer of `dpi` dots an inch prints from a stream, read as the
// printer's programming guide describes its commands: N, q, Q (gap, black line "B", or 0
// for continuous), R, B (Code 39, types 3 and 3C), GW, P, ZT/ZB, and a few that set up the
// printer without drawing (I, S, D, JF, JB, O with no options). Lines end with LF, CR LF
// allowed; blank lines are passed over. Each P gives one label, q dots across and Q's
// length down, turned half round under ZB as it comes out of the printer. Throws
// std::runtime_error naming any command it does not know, any malformed one, and any black
// dot drawn off the label.
InterpretedJob InterpretEpl(std::string_view stream, int dpi);
