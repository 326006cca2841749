#pragma once
#include <stdexcept>
#include <vector>

class QIODevice;

// The device the joined PDF goes to refused its bytes; what says why is the device's.
struct PdfWriteFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the pages of the PDFs open on the given descriptors, in order, as one PDF to
// out. Streams are copied as they are, never decoded and compressed again. The
// descriptors stay open and are read from their start.
void JoinPdfs(const std::vector<int>& parts, QIODevice& out);
