#include "spreadsheet/header_guess.h"

#include <gtest/gtest.h>

namespace {
std::vector<SheetPreviewRow> Rows(std::vector<std::vector<std::string>> cells) {
    std::vector<SheetPreviewRow> rows;
    int row = 0;
    for (auto& r : cells) rows.push_back({++row, std::move(r)});
    return rows;
}
}  // namespace

TEST(HeaderGuess, AFirstRowOfTextOverRowsWithNumbersIsAHeader) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> cells;
        bool header;
    };
    const Case cases[] = {
        {"names over numbers", {{"Part", "Qty"}, {"A1", "7"}, {"A2", "12.5"}}, true},
        {"a blank cell in the header", {{"Part", "", "Qty"}, {"A1", "x", "-3"}}, true},
        {"all text throughout", {{"A1", "Bolt"}, {"A2", "Nut"}}, false},
        {"a number in the first row", {{"Part", "2024"}, {"A1", "7"}}, false},
        {"a later row without a number", {{"Part", "Qty"}, {"A1", "7"}, {"A2", "none"}}, false},
        {"one row only", {{"Part", "Qty"}}, false},
        {"an empty first row", {{"", ""}, {"A1", "7"}}, false},
        {"codes that look like numbers with letters", {{"Part", "Qty"}, {"1E5X", "7A"}}, false},
        {"a sign and blanks around a number", {{"Part", "Qty"}, {"A1", " +42 "}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(LooksLikeHeader(Rows(c.cells)), c.header) << c.what;
}
