#pragma once
#include <QString>

class QPageSize;

// A paper's name in the set-up dialog: its common name and its size in the units it is
// known by ("A4 (210 × 297 mm)", "Letter (8.5 × 11 in)"), not Qt's translation.
QString PaperName(const QPageSize& paper);
