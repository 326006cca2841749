#include "spreadsheet/spreadsheet.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "spreadsheet/csv_rows.h"
#include "spreadsheet/xlsx_workbook.h"
#include "spreadsheet/zip_parts.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"

namespace {

struct KindSeparator {
    SheetKind kind;
    char separator;
};

const KindSeparator kSeparators[] = {{SheetKind::Csv, ','}, {SheetKind::Tsv, '\t'}};

char SeparatorOf(SheetKind kind) {
    for (const KindSeparator& k : kSeparators)
        if (k.kind == kind) return k.separator;
    return ',';
}

// The text whole, as a list's is, up to the bound a worksheet has, so that a file that
// never ends (a device, a pipe) or a huge one is refused rather than held.
std::string ReadWhole(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int err = errno;
        throw FileError("無法開啟檔案 ", path, std::strerror(err));
    }
    std::string bytes;
    char buffer[64 * 1024];
    errno = 0;
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        if (bytes.size() + static_cast<std::size_t>(in.gcount()) > Spreadsheet::kLargestCsv)
            throw AppError(name + Big5(" 大於 ") + MebibyteText(Spreadsheet::kLargestCsv) + Big5("，超過能讀取的上限"));
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        const int err = errno;
        throw FileError("無法讀取檔案 ", path, err ? std::strerror(err) : "");
    }
    return bytes;
}

}  // namespace

Spreadsheet::Spreadsheet(const std::string& path, SheetKind kind, std::string name, ListEncoding encoding)
    : kind_(kind), name_(std::move(name)) {
    if (kind_ == SheetKind::Xlsx) {
        book_ = std::make_unique<XlsxWorkbook>(path, name_);
        return;
    }
    CsvText text = CsvTextOf(ReadWhole(path, name_), encoding, name_, SeparatorOf(kind_));
    text_ = std::move(text.bytes);
    encoding_ = text.encoding;
    // A malformed file is refused as it is opened, not once its columns have been chosen.
    ReadCsvRows(text_, SeparatorOf(kind_), name_, [](int, const std::vector<std::string>&) { return true; }, {});
}

Spreadsheet::~Spreadsheet() = default;

std::vector<std::string> Spreadsheet::SheetNames() const { return book_ ? book_->SheetNames() : std::vector<std::string>{}; }

std::string Spreadsheet::FirstSheet() const {
    return book_ ? book_->SheetNames()[static_cast<std::size_t>(book_->SheetIndex({}))] : std::string();
}

CellEncoding Spreadsheet::Encoding() const { return book_ ? CellEncoding::Utf8 : encoding_; }

std::string Spreadsheet::SheetPlace(const std::string& sheet) const {
    if (!book_) return name_;
    const std::string& named = book_->SheetNames()[static_cast<std::size_t>(book_->SheetIndex(sheet))];
    return name_ + Big5(" 工作表「") + Utf8ToBig5Lossy(named) + Big5("」");
}

void Spreadsheet::Rows(const std::string& sheet, const RowVisitor& visit, const std::vector<int>& columns) const {
    if (book_)
        book_->ReadRows(book_->SheetIndex(sheet), visit);
    else
        ReadCsvRows(text_, SeparatorOf(kind_), name_, visit,
                    columns.empty() ? KeptColumns::First(kMostSheetColumns) : KeptColumns::Of(columns));
}

std::vector<SheetPreviewRow> Spreadsheet::Preview(const std::string& sheet, int rows) const {
    std::vector<SheetPreviewRow> preview;
    Rows(sheet, [&](int row, const std::vector<std::string>& cells) {
        bool any = false;
        SheetPreviewRow shown{row, {}};
        for (const std::string& cell : cells) {
            shown.cells.push_back(Encoding() == CellEncoding::Big5 ? cell : Utf8ToBig5Lossy(cell));
            any = any || !cell.empty();
        }
        if (any) preview.push_back(std::move(shown));
        return static_cast<int>(preview.size()) < rows;
    });
    return preview;
}

SheetEntries Spreadsheet::Entries(const SheetChoice& choice) const {
    SheetEntryReader reader(choice, Encoding(), SheetPlace(choice.sheet));
    std::vector<int> columns = choice.valueColumns;
    columns.push_back(choice.descriptionColumn);
    Rows(choice.sheet, [&](int row, const std::vector<std::string>& cells) { return reader.Row(row, cells); }, columns);
    return reader.Take();
}
