#pragma once
#include <stdexcept>

// The device a PDF goes to refused its bytes; what says why is the device's.
struct PdfWriteFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};
