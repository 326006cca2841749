#pragma once
#include <QString>
#include <string>

class QPageSize;

// What the set-up dialog calls papers and paper sources. Never a keyword of the
// print service or the driver (w162h288, TabloidExtra, tray-1): the driver's own
// Chinese name, else the name known here, else the driver's own words, else the size.

// A paper's size in the units it is known in: "210 × 297 mm", "8.5 × 11 in"; a size
// known by none, such as a label's, in millimetres to a tenth: "57.2 × 101.6 mm".
QString PaperSizeText(const QPageSize& paper);

// "A4 (210 × 297 mm)", "Address (28.6 × 88.9 mm)", or for a size nobody names,
// only its size. driverName: what the queue's driver calls it, if anything.
QString PaperName(const QPageSize& paper, const QString& driverName = {});

// "紙匣 1", "手動送紙"; a source named by nobody is "紙張來源 N", N its place from 1.
QString SourceName(const std::string& keyword, const std::string& driverName, int position);
