// CSV text as libcsv splits it, on arbitrary bytes: rows come in rising order, the records
// written back with every field quoted split into the same cells again, the columns kept are
// the same cells as when every column is, and the entries the columns make never hold a line
// break or a ';' in a value, nor a line break in a description. A malformed text is an
// AppError, nothing else.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "spreadsheet/csv_rows.h"
#include "spreadsheet/sheet_entries.h"
#include "text/app_error.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string Quoted(const Rows& rows, char separator) {
    std::string text;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i) text += separator;
            text += '"';
            for (const char c : row[i]) text += c == '"' ? std::string("\"\"") : std::string(1, c);
            text += '"';
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char separator : {',', '\t'}) {
        Rows rows;
        std::vector<int> rowNumbers;
        int last = 0;
        SheetChoice choice;
        choice.valueColumns = {1, 3};
        choice.joiner = "-";
        SheetEntryReader entries(choice, CellEncoding::Big5, "fuzz.csv");
        try {
            const CsvText text = CsvTextOf(bytes, ListEncoding::Big5, "fuzz.csv", separator);
            ReadCsvRows(text.bytes, separator, "fuzz.csv", [&](int row, const std::vector<std::string>& cells) {
                REQUIRE(row > last);
                last = row;
                rows.push_back(cells);
                rowNumbers.push_back(row);
                try {
                    entries.Row(row, cells);
                } catch (const AppError&) {  // a value with a break or a ';': refused, as it should be
                }
                return true;
            }, KeptColumns::First(kMostSheetColumns));
            std::size_t seen = 0;
            ReadCsvRows(text.bytes, separator, "fuzz.csv", [&](int row, const std::vector<std::string>& cells) {
                REQUIRE(seen < rows.size() && rowNumbers[seen] == row);
                const std::vector<std::string>& whole = rows[seen++];
                for (std::size_t i = 0; i < std::max(whole.size(), cells.size()); ++i) {
                    const std::string cell = i < cells.size() ? cells[i] : std::string();
                    const bool kept = i == 0 || i == 2;
                    REQUIRE(cell == (kept && i < whole.size() ? whole[i] : std::string()));
                }
                return true;
            }, KeptColumns::Of({1, 3}));
            REQUIRE(seen == rows.size());
        } catch (const AppError&) {
            continue;
        }
        // A row whose text lies past the columns kept has no cells to write back.
        std::erase_if(rows, [](const std::vector<std::string>& cells) { return cells.empty(); });
        Rows again;
        ReadCsvRows(Quoted(rows, separator), separator, "again.csv", [&](int, const std::vector<std::string>& cells) {
            again.push_back(cells);
            return true;
        }, KeptColumns::First(kMostSheetColumns));
        REQUIRE(again == rows);
        for (const std::string& entry : entries.Take().entries) {
            const std::size_t semicolon = entry.find(';');
            REQUIRE(entry.substr(0, semicolon).find_first_of("\r\n") == std::string::npos);
            if (semicolon != std::string::npos) REQUIRE(entry.find_first_of("\r\n", semicolon) == std::string::npos);
        }
    }
    return 0;
}
