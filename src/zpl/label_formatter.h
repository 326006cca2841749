#pragma once
#include <QRect>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "layout/label_description.h"

// A run of printer labels in one label printer's language: what must reach the printer once
// for the whole job (each keyed, sent before the first format that needs it), then the formats.
struct PrinterRun {
    std::vector<std::pair<std::uint64_t, std::string>> downloads;
    std::string formats;
};

// One label printer language: renders printer labels, each from the labels laid out on it,
// into runs. A run stands alone but for its downloads, so that runs made apart, on several
// threads, print as one when written one after another. One per thread.
//
// A further language is one more of these and its table of commands, named in
// MakeFormatter and PrinterLanguage.
class LabelFormatter {
public:
    virtual ~LabelFormatter() = default;
    // Starts a run: nothing pending.
    virtual void Begin() = 0;
    // One printer label lying at `label` (page dots): the labels on it (one, or a row across
    // the liner), turned a quarter clockwise on the printer when `turned`. Identical printer
    // labels one after another go as one format printed that many times.
    virtual void Format(std::span<const LabelDescription> labels, const QRect& label, bool turned) = 0;
    // The run, ending with the last format; the next run begins empty.
    virtual PrinterRun Finish() = 0;

    long long Labels() const { return labels_; }

protected:
    long long labels_ = 0;
};
