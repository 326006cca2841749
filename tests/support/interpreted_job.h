#pragma once
#include <QImage>
#include <vector>

// What a label printer would print from a stream of its own language, as the tests'
// interpreters of TSPL2 and EPL2 read it.

// One print command's label: the image buffer as printed, the label's width across and
// its length down, 8-bit gray (black 0, white 255); and how many of it come out.
struct InterpretedLabel {
    QImage dots;
    int copies = 1;
};

// The media the stream sets up (gapDots is the black mark's height when blackMark; no gap
// and no mark is continuous media) and its labels in order.
struct InterpretedJob {
    int widthDots = 0, lengthDots = 0, gapDots = 0;
    bool blackMark = false;
    std::vector<InterpretedLabel> labels;
};
