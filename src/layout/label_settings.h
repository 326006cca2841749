#pragma once
#include <string>

#include "symbology/code39.h"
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
    bool checkCharacter = false;  // each symbol carries the modulo-43 check character
    bool captionShowsCheck = false;  // and the caption shows it after the value

    CaptionSettings Caption() const { return {title, valueInCaption, edition}; }
    CheckCharacter Check() const { return checkCharacter ? CheckCharacter::Modulo43 : CheckCharacter::None; }
    // The symbol string of a value as these settings encode it.
    std::string Symbols(std::string_view value) const { return EncodeValue(value, edition, Check()); }
    // The caption of a split entry as these settings print it on a page.
    std::string PageCaption(std::string_view value, std::string_view description) const;
};

// Fixed parts of every label, in tenths of a millimetre and points.
constexpr int kCaptionGap = 20;  // caption top, under the bars
constexpr int kCaptionPoints = 9;
