#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/sheet_entries.h"
#include "spreadsheet/sheet_kind.h"
#include "symbology/list_encoding.h"

class XlsxWorkbook;

// The first rows of a sheet as a preview shows them, cells in Big5 (what Big5 cannot hold as '?').
struct SheetPreviewRow {
    int row;
    std::vector<std::string> cells;
};

// A spreadsheet file opened to read a list from: a CSV or tab-separated file (its text read
// whole, as a list's is), or a workbook (its index read; each sheet read as it unpacks).
class Spreadsheet {
public:
    // A CSV file is held whole while it is read: no more than a workbook's sheet may unpack to.
    static constexpr std::size_t kLargestCsv = 256u * 1024 * 1024;

    // name stands for the file in messages (Big5). The encoding applies to CSV text.
    // Throws FileError for a file that cannot be read, AppError for one that is malformed.
    Spreadsheet(const std::string& path, SheetKind kind, std::string name, ListEncoding encoding = ListEncoding::Auto);
    ~Spreadsheet();

    // A workbook's sheets (UTF-8); none for CSV, whose file is its one sheet.
    std::vector<std::string> SheetNames() const;
    // The sheet read when none is named: a workbook's first shown worksheet; empty for CSV.
    std::string FirstSheet() const;
    // The first rows that hold anything, of the sheet named (empty: the first).
    std::vector<SheetPreviewRow> Preview(const std::string& sheet, int rows) const;
    // The list the choice makes. Throws AppError for a sheet that is not there or is malformed,
    // and for a cell that cannot be a list's text, naming its sheet, row and column.
    SheetEntries Entries(const SheetChoice& choice) const;

private:
    // A CSV file's rows keep only the columns named (none: every column a sheet may have).
    void Rows(const std::string& sheet, const RowVisitor& visit, const std::vector<int>& columns = {}) const;
    CellEncoding Encoding() const;
    // "book.xlsx 工作表「庫存」", or a CSV file's name: what a message names the sheet by.
    std::string SheetPlace(const std::string& sheet) const;

    SheetKind kind_;
    std::string name_;
    std::string text_;  // CSV
    CellEncoding encoding_ = CellEncoding::Utf8;
    std::unique_ptr<XlsxWorkbook> book_;
};
