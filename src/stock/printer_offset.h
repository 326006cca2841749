#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "stock/stock_length.h"
#include "text/app_error.h"

// How far to move every mark on one printer's labels, right and down, to make up for the
// little by which each printer misses the sheet. Read off its alignment page by the user.
struct PrinterOffset {
    Micrometres x = 0, y = 0;
    bool operator==(const PrinterOffset&) const = default;
};

// No printer is off by more than this; a larger figure is a typing slip.
constexpr Micrometres kLargestOffset = 50'000;

// "X,Y" in millimetres ("0.5,-1.2"); nothing for any other text or a figure beyond
// kLargestOffset.
std::optional<PrinterOffset> ParseOffset(std::string_view text);

// "X,Y" in millimetres as ParseOffset reads it.
std::string FormatOffset(PrinterOffset offset);

// A kept offset that is none (a damaged or hand-edited settings file, or one beyond
// kLargestOffset): it is not used, and says so, naming the queue and the text kept.
struct BadSavedOffset : AppError {
    using AppError::AppError;
};

// The offset kept in the user's settings for the queue; none kept is no offset. Throws
// BadSavedOffset for a kept text ParseOffset does not read.
PrinterOffset SavedOffset(const std::string& queue);
// Throws FileError when the settings file cannot be written.
void SaveOffset(const std::string& queue, PrinterOffset offset);
