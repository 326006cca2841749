#include "spreadsheet/header_guess.h"

#include <algorithm>
#include <string_view>

namespace {

// A number as a sheet shows one: an optional sign, digits, and a decimal point among or
// after them; blanks around it allowed.
bool IsNumber(std::string_view cell) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!cell.empty() && blank(cell.front())) cell.remove_prefix(1);
    while (!cell.empty() && blank(cell.back())) cell.remove_suffix(1);
    if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) cell.remove_prefix(1);
    bool digit = false, point = false;
    for (const char c : cell) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

bool AnyNumber(const SheetPreviewRow& row) {
    return std::any_of(row.cells.begin(), row.cells.end(), [](const std::string& cell) { return IsNumber(cell); });
}

}  // namespace

bool LooksLikeHeader(const std::vector<SheetPreviewRow>& rows) {
    if (rows.size() < 2) return false;
    const std::vector<std::string>& first = rows.front().cells;
    const bool allText = std::none_of(first.begin(), first.end(), [](const std::string& cell) { return IsNumber(cell); });
    const bool anyFilled = std::any_of(first.begin(), first.end(), [](const std::string& cell) { return !cell.empty(); });
    return allText && anyFilled && std::all_of(rows.begin() + 1, rows.end(), AnyNumber);
}
