#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/sheet_rows.h"
#include "symbology/entries.h"

// Which of a sheet's columns make the list: the value, one column or several joined in the
// order given, and the description; and whether the first row heads the columns.
struct SheetChoice {
    std::string sheet;                // a workbook's sheet, UTF-8; empty: the first
    std::vector<int> valueColumns{1};  // from 1
    std::string joiner;               // Big5, between joined value columns
    int descriptionColumn = 2;        // from 1; 0 for none
    bool header = false;
    bool operator==(const SheetChoice&) const = default;
};

// The list a sheet makes: its entries (Big5 "value;description"), each one's row in the
// sheet, and the rows whose description was cut to kLongestDescription bytes.
struct SheetEntries {
    std::vector<std::string> entries;
    std::vector<int> rows;
    std::vector<int> cutDescriptionRows;
    std::string sheetPlace;  // "book.xlsx 工作表「庫存」", naming the sheet in messages (Big5)
    std::string valueColumnsText;  // "B" or "B+C"

    // How a message names entry i: its sheet, row and value column(s) ("... 第 3 列 B 欄: ").
    std::string Place(std::size_t i) const;
    EntryPlaces Places() const;  // Place, for as long as this list lives
    // The warning for descriptions cut, naming the first row and how many (Big5); some must be.
    std::string CutDescriptionWarning() const;
};

// "book.xlsx 工作表「庫存」第 3 列 B 欄: ", what a message about one cell opens with.
std::string CellPlace(const std::string& sheetPlace, int row, const std::string& columns);

// Turns rows into entries as they are read, each row holding something (the first is the
// header, when there is one). A row whose columns chosen are all empty makes no entry; the joined value leaves empty cells out. A cell that cannot be a list's text (no
// Big5, a line break or ';' in a value) throws AppError named by CellPlace; a line break in a
// description becomes a space, as a caption is one line.
class SheetEntryReader {
public:
    SheetEntryReader(const SheetChoice& choice, CellEncoding encoding, std::string sheetPlace);
    bool Row(int row, const std::vector<std::string>& cells);
    SheetEntries Take() { return std::move(list_); }

private:
    std::string Cell(int row, const std::vector<std::string>& cells, int column) const;

    SheetChoice choice_;
    CellEncoding encoding_;
    SheetEntries list_;
    bool headerPassed_;
};

// Columns as the command line gives them, "2+3,5": value columns from 1 joined with '+', then
// ',' and the description column, if any (none without). False, choice untouched, for any other text.
bool ParseColumnList(std::string_view text, SheetChoice& choice);

// The value columns as a message names them: "B+C".
std::string ColumnsText(const std::vector<int>& columns);
