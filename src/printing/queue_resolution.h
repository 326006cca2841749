#pragma once
#include <string>
#include <vector>

class QPrinter;

// What a print queue states of its resolutions: the ones it prints at, and which it
// takes when a job names none. A queue stating none prints at kUnstatedDpi.
inline constexpr int kUnstatedDpi = 600;

struct QueueResolutions {
    int preferred = kUnstatedDpi;
    std::vector<int> offered;  // dots per inch across, ascending; the preferred one included
};

// Read from the queue's driver description (its Resolution choices, or its
// DefaultResolution) or, for a queue without one, from what the service says over IPP
// (printer-resolution-default and -supported).
QueueResolutions ResolutionsOf(const std::string& queue);

// Makes the printer draw at dpi and its jobs ask the driver for it, so that no filter
// resamples the pages. Nothing for a printer that writes a file.
void SetQueueResolution(QPrinter& printer, int dpi);
