#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "spreadsheet/cell_number.h"
#include "spreadsheet/sheet_rows.h"

class ZipParts;

// An .xlsx workbook: its sheets by name, and each worksheet's rows with shared strings,
// inline strings and numbers as shown. Parts are read as they unpack, each bounded below.
class XlsxWorkbook {
public:
    // name stands for the file in messages (Big5). Throws FileError or AppError.
    XlsxWorkbook(const std::string& path, std::string name);
    ~XlsxWorkbook();

    // The sheets in the workbook's order, UTF-8.
    const std::vector<std::string>& SheetNames() const { return names_; }
    // The sheet called name (exactly, else in any letter case), or with an empty name the
    // first worksheet the spreadsheet shows (a hidden one is passed over), as its index;
    // throws AppError naming the sheets there are.
    int SheetIndex(const std::string& name) const;
    // Visits the sheet's rows, cells in UTF-8. Throws AppError for a part that is missing,
    // damaged, too large or not a worksheet, naming the sheet.
    void ReadRows(int sheet, const RowVisitor& visit) const;

    // What a part may unpack to: the worksheet is read as it unpacks, the shared strings are held.
    static constexpr std::uint64_t kLargestSheet = 256ull * 1024 * 1024;
    static constexpr std::uint64_t kLargestSharedStrings = 64ull * 1024 * 1024;
    // What a sheet's cells may draw from the shared strings, all told: a string is stored
    // once and may be named by every cell, so a small part could ask for gigabytes.
    static constexpr std::uint64_t kLargestSharedText = 256ull * 1024 * 1024;
    static constexpr std::uint64_t kLargestIndexPart = 8ull * 1024 * 1024;
    // Styles are read as they unpack, only each style's number format kept; some workbooks carry thousands.
    static constexpr std::uint64_t kLargestStyles = 64ull * 1024 * 1024;

private:
    struct Sheet {
        std::string part;  // empty when the workbook's relationships name none
        bool worksheet;    // a chart sheet has no cells
        bool hidden = false;
    };
    void LoadStyles(const std::string& part);
    void LoadSharedStrings() const;
    std::string_view SharedString(std::size_t index) const;

    std::unique_ptr<ZipParts> zip_;
    std::string name_;
    std::vector<std::string> names_;
    std::vector<Sheet> sheets_;
    std::string sharedStringsPart_;
    std::vector<NumberLook> looks_;  // each cell style's number format, by the cells' s attribute
    // Every shared string end to end, and where each ends: one allocation, not one a string.
    mutable bool sharedLoaded_ = false;
    mutable std::string sharedText_;
    mutable std::vector<std::size_t> sharedEnds_;
};
