#pragma once
#include <functional>
#include <string>
#include <vector>

#include "page/label_mark.h"

class PageDocument;
class PagePicture;

enum class LabelOutcome { Unchecked, Passed, Failed };

struct LabelVerdict {
    int page = 0;  // 1-based
    LabelMark mark;
    LabelOutcome outcome = LabelOutcome::Unchecked;
    std::vector<std::string> read;  // what was read in the label's quiet zone, as printed
};

struct Verification {
    std::vector<LabelVerdict> labels;  // page by page, each page's labels in the order they were drawn
    bool cancelled = false;            // then no label is reported as checked

    int Passed() const;
    int Failed() const;
    int Total() const { return static_cast<int>(labels.size()); }
};

// Called on the verifying thread while the workers read: labels read so far, and in all.
// Returning false cancels the verification.
using VerifyProgress = std::function<bool(int read, int total)>;

// Draws the pages as the printer will, at its resolution in gray, one row of labels at a
// time on every core, and reads each label's quiet zone: a label passes when exactly its
// symbol string, start and stop left out, is read there, and fails when nothing or anything
// else is. Pages need not be closed, but nothing may draw on them meanwhile.
Verification VerifyPages(const std::vector<const PagePicture*>& pages, int dpi, const VerifyProgress& progress = {});
Verification VerifyDocument(const PageDocument& document, const VerifyProgress& progress = {});
