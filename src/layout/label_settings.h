#pragma once
#include <string>

#include "symbology/edition.h"
#include "symbology/entries.h"

// The label settings of one layout, read from the window (or the command line) once.
struct LabelSettings {
    Edition edition = Edition::FullAscii;
    int narrowWidth = 3;   // tenths of a millimetre; wide is three times it
    int barHeight = 76;    // tenths of a millimetre
    int maxChars = 10;     // FMaxChars
    bool printCaption = true;
    std::string title;            // FTitle, Big5
    bool valueInCaption = true;   // CheckBox2

    CaptionSettings Caption() const { return {title, valueInCaption, edition}; }
};

// Fixed parts of every label, in tenths of a millimetre and points.
constexpr int kCaptionGap = 20;  // caption top, under the bars
constexpr int kCaptionPoints = 9;
