#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "layout/label_mark.h"
#include "symbology/edition.h"
#include "symbology/entries.h"

class PageDocument;

// The label settings of one layout, read from the window (or the command line) once.
struct LabelSettings {
    Edition edition = Edition::FullAscii;
    int narrowWidth = 3;   // tenths of a millimetre; wide is three times it
    int barHeight = 76;    // tenths of a millimetre
    int maxChars = 10;     // FMaxChars
    bool printCaption = true;
    CaptionSettings caption{"", true, Edition::FullAscii};
};

// The grid of one layout, in tenths of a millimetre.
struct LabelGrid {
    int cellWidth;
    int cellHeight;
    int columns;
    int lastRow;  // rows 0 to lastRow go on a page
    int left;     // the first column's origin: kGridMargin, or more for a wide quiet zone
};

constexpr int kGridMargin = 50;      // the grid starts 5 mm from the printable area's edges, or more
constexpr int kCaptionGap = 20;      // caption top, under the bars
constexpr int kCaptionPoints = 9;

// Works out the grid for the selected entries on the document's current page.
// Throws AppError "Division by zero" when no column fits, and names a label too wide
// for the paper as places names it (see PlaceOf).
LabelGrid PlanLabelGrid(const PageDocument& document, const std::vector<std::string>& entries,
                        const std::vector<bool>& selected, const LabelSettings& settings,
                        const EntryPlaces& places = {});

// Every selected entry, in list order, as a grid of labels over as many pages as it takes.
void LayoutLabels(PageDocument& document, const std::vector<std::string>& entries,
                  const std::vector<bool>& selected, const LabelSettings& settings);

// One label: bars from (X, Y), the caption 2 mm under them; the page keeps its mark.
void DrawLabel(PageDocument& document, std::string_view entry, int X, int Y, const LabelSettings& settings,
               GridPlace place = {});
