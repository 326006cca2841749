#pragma once
#include <string>
#include <vector>

#include "page/label_mark.h"

class PageDocument;
class PagePicture;
class Progress;

enum class LabelOutcome { Unchecked, Passed, Failed };

struct LabelVerdict {
    int page = 0;  // 1-based
    LabelMark mark;
    LabelOutcome outcome = LabelOutcome::Unchecked;
    std::vector<std::string> read;  // what was read in the label's quiet zone, as printed
    // Read as its own symbols, which do not carry the value its caption shows.
    bool valueDiffers = false;
    // Its bars or quiet zones cross its label's edge: cut off there, or on the next label.
    bool offLabel = false;
};

// Why a label that is off its label fails (UTF-8).
inline constexpr const char* kOffLabelReason = "靜區超出標籤";

struct Verification {
    std::vector<LabelVerdict> labels;  // page by page, each page's labels in the order they were drawn
    bool cancelled = false;            // then no label is reported as checked

    int Passed() const;
    int Failed() const;
    int Total() const { return static_cast<int>(labels.size()); }
};

// Draws the pages as the printer will, at its resolution in gray, one row of labels at a
// time on every core, and reads each label's quiet zone: a label passes when exactly its
// symbol string, start and stop left out, is read there and that string carries the value
// its caption shows; it fails when nothing or anything else is read, when the value
// differs, or when its quiet zone does not lie wholly on its label (when it has one).
// Pages need not be closed, but nothing may draw on them meanwhile.
// Progress counts labels and is told on the calling thread while the workers read; a
// report that asks to stop cancels the verification.
Verification VerifyPages(const std::vector<const PagePicture*>& pages, int dpi, Progress* progress = nullptr);
Verification VerifyDocument(const PageDocument& document, Progress* progress = nullptr);
