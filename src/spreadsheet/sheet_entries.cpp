#include "spreadsheet/sheet_entries.h"

#include <algorithm>
#include <charconv>

#include "symbology/entry_file.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

// A caption is one line: CR LF, CR and LF each become one space.
std::string OneLine(std::string text) {
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        line += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    return line;
}

}  // namespace

namespace {

// A column number from 1 to the sheet's last, or 0.
int ColumnNumber(std::string_view text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() && n >= 1 && n <= kMostSheetColumns ? n : 0;
}

}  // namespace

bool ParseColumnList(std::string_view text, SheetChoice& choice) {
    const std::size_t comma = text.find(',');
    std::string_view values = text.substr(0, comma);
    int description = 0;
    if (comma != std::string_view::npos && !(description = ColumnNumber(text.substr(comma + 1)))) return false;
    std::vector<int> columns;
    for (;;) {
        const std::size_t plus = values.find('+');
        const int column = ColumnNumber(values.substr(0, plus));
        if (!column) return false;
        columns.push_back(column);
        if (plus == std::string_view::npos) break;
        values.remove_prefix(plus + 1);
    }
    choice.valueColumns = std::move(columns);
    choice.descriptionColumn = description;
    return true;
}

std::string ColumnsText(const std::vector<int>& columns) {
    std::string text;
    for (const int c : columns) {
        if (!text.empty()) text += '+';
        text += ColumnLetters(c);
    }
    return text;
}

std::string CellPlace(const std::string& sheetPlace, int row, const std::string& columns) {
    return sheetPlace + Big5(" 第 ") + std::to_string(row) + Big5(" 列 ") + columns + Big5(" 欄: ");
}

std::string SheetEntries::Place(std::size_t i) const { return CellPlace(sheetPlace, rows.at(i), valueColumnsText); }

EntryPlaces SheetEntries::Places() const {
    return [this](std::size_t i) { return Place(i); };
}

SheetEntryReader::SheetEntryReader(const SheetChoice& choice, CellEncoding encoding, std::string sheetPlace)
    : choice_(choice), encoding_(encoding), headerPassed_(!choice.header) {
    list_.sheetPlace = std::move(sheetPlace);
    list_.valueColumnsText = ColumnsText(choice.valueColumns);
    if (choice.joiner.find_first_of(";\r\n") != std::string::npos)
        throw AppError(Big5("連接字元不能有分號或換行"));
}

std::string SheetEntryReader::Cell(int row, const std::vector<std::string>& cells, int column) const {
    if (column < 1 || static_cast<std::size_t>(column) > cells.size()) return {};
    const std::string& cell = cells[static_cast<std::size_t>(column) - 1];
    if (encoding_ == CellEncoding::Big5 || cell.empty()) return cell;
    const std::string place = CellPlace(list_.sheetPlace, row, ColumnLetters(column));
    if (!IsValidUtf8(cell)) throw AppError(place + Big5("不是有效的 UTF-8 文字"));
    try {
        return Utf8ToBig5(cell);
    } catch (const AppError& e) {
        throw AppError(place + e.message());
    }
}

bool SheetEntryReader::Row(int row, const std::vector<std::string>& cells) {
    // Every row visited holds something, if only in a column not read: the first is the header.
    if (!headerPassed_) {
        headerPassed_ = true;
        return true;
    }
    std::string value;
    for (const int column : choice_.valueColumns) {
        std::string part = Cell(row, cells, column);
        if (part.empty()) continue;
        const std::string place = CellPlace(list_.sheetPlace, row, ColumnLetters(column));
        if (part.find_first_of("\r\n") != std::string::npos) throw AppError(place + Big5("資料含有換行字元"));
        if (part.find(';') != std::string::npos) throw AppError(place + Big5("資料含有分號[;]，清單的值不能有分號"));
        if (!value.empty()) value += choice_.joiner;
        value += part;
    }
    std::string description = OneLine(Cell(row, cells, choice_.descriptionColumn));
    if (value.empty() && description.empty()) return true;
    if (description.size() > kLongestDescription) {
        description.resize(CharacterPrefix(description, kLongestDescription).size());
        list_.cutDescriptionRows.push_back(row);
    }
    list_.entries.push_back(description.empty() ? std::move(value) : value + ';' + description);
    list_.rows.push_back(row);
    return true;
}

std::string SheetEntries::CutDescriptionWarning() const {
    std::string text = sheetPlace + Big5(" 第 ") + std::to_string(cutDescriptionRows.front()) + Big5(" 列的說明長於 ") +
                       std::to_string(kLongestDescription) + Big5(" 位元組，只保留前 ") +
                       std::to_string(kLongestDescription) + Big5(" 位元組");
    if (cutDescriptionRows.size() > 1) text += Big5("（共 ") + std::to_string(cutDescriptionRows.size()) + Big5(" 列）");
    return text;
}
