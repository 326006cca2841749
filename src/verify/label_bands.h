#pragma once
#include <QRect>
#include <cstddef>
#include <vector>

#include "page/label_mark.h"

// A strip of a page that holds a row of labels with their quiet zones: the part of
// the page drawn at once, so that no whole page is ever held at full resolution.
struct Band {
    QRect area;                        // printer pixels of the page
    std::vector<std::size_t> marks;    // indices into the page's marks
};

// The most pixels (a byte each) a band's image holds: labels sharing rows that would need
// more, such as labels far apart on a wide sheet, are read in more than one band.
inline constexpr long long kMostBandPixels = 64LL * 1024 * 1024;

// Groups a page's labels into bands: labels whose quiet zones share rows go together, as
// far as kMostBandPixels allows; a label is never split, so one whose own quiet zone is
// larger has a band of its own. A label whose quiet zone is empty (nothing of it reaches a
// pixel) gets a band of its own with an empty area.
std::vector<Band> PlanBands(const std::vector<LabelMark>& marks);
