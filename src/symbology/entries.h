#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "symbology/edition.h"

// One line of the list: value, then optionally ';' and a description.
using BarcodeEntry = std::string;

struct SplitResult {
    std::string value;
    std::string description;
};

// Splits at the first ';'; nothing is trimmed or changed in case.
SplitResult SplitEntry(std::string_view entry);

// How a message names an entry by its 1-based place in the whole list: "第3筆".
std::string ListPlace(int position);

// How a message names entry i (from 0) of a list that is named otherwise, such as a
// file's "list.txt:36: "; made only when asked for, as a long list is checked in full.
using EntryPlaces = std::function<std::string(std::size_t)>;
// Entry i as places names it, or, without places, as ListPlace(i + 1).
std::string PlaceOf(const EntryPlaces& places, std::size_t i);

// Returns the tested value (trimmed, upper-cased in the basic edition, cut before the
// first ';') or throws AppError with the message of the first check that fails, which
// opens with place (Big5: "第3筆", or a file's "list.txt:36: ").
std::string CheckEntry(std::string_view entry, std::string_view place, Edition edition, int maxChars);
inline std::string CheckEntry(std::string_view entry, int position, Edition edition, int maxChars) {
    return CheckEntry(entry, ListPlace(position), edition, maxChars);
}

// Whether the value has anything to draw once blanks and control characters are trimmed.
bool IsDrawableValue(std::string_view value);

// FTitle from the title box: empty, or the box's text unchanged followed by " : ".
std::string MakeTitle(std::string_view titleBoxText);

enum class CaptionTarget { ScreenTarget, PageTarget };
using enum CaptionTarget;

struct CaptionSettings {
    std::string title;   // FTitle
    bool includeValue;   // CheckBox2
    Edition edition;
};

std::string CaptionText(std::string_view value, std::string_view description, CaptionTarget target,
                        const CaptionSettings& settings);
