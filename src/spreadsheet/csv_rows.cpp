#include "spreadsheet/csv_rows.h"

#include <csv.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <exception>
#include <new>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
// Parsed a block at a time, so that a visitor that has seen enough stops the work.
constexpr std::size_t kBlock = 64 * 1024;

struct Records {
    explicit Records(const RowVisitor& v) : visit(v) {}
    const RowVisitor& visit;
    std::vector<std::string> cells;
    int row = 0;
    int lastBreak = 0;
    bool stopped = false;
    // What the visitor threw: carried past libcsv's C frames and thrown again once it returns.
    std::exception_ptr failure;
};

void OnField(void* field, std::size_t length, void* data) {
    auto& records = *static_cast<Records*>(data);
    if (records.stopped) return;
    try {
        records.cells.emplace_back(static_cast<const char*>(field), length);
    } catch (...) {
        records.failure = std::current_exception();
        records.stopped = true;
    }
}

// Every line break outside a field is reported, so that a blank line counts as the row a
// spreadsheet shows it as; the LF of a CR LF after a record is no row of its own.
void OnRecordEnd(int terminator, void* data) {
    auto& records = *static_cast<Records*>(data);
    const bool crlf = terminator == CSV_LF && records.lastBreak == CSV_CR;
    const bool bare = records.cells.empty();
    records.lastBreak = terminator;
    if (records.stopped || (bare && (crlf || terminator == -1))) return;
    ++records.row;
    try {
        if (!bare && !records.visit(records.row, records.cells)) records.stopped = true;
    } catch (...) {
        records.failure = std::current_exception();
        records.stopped = true;
    }
    records.cells.clear();
}

// Spreadsheets keep a field's blanks; libcsv would trim spaces and tabs.
int NoBlanks(unsigned char) { return 0; }

class Parser {
public:
    Parser() {
        if (csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) throw std::bad_alloc();
        csv_set_space_func(&parser_, NoBlanks);
    }
    ~Parser() { csv_free(&parser_); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    csv_parser* get() { return &parser_; }

private:
    csv_parser parser_{};
};

std::string RowText(const std::string& name, int row) { return name + Big5(" 第 ") + std::to_string(row) + Big5(" 列"); }

[[noreturn]] void ThrowParseError(int error, const std::string& name, int row) {
    if (error == CSV_ENOMEM || error == CSV_ETOOBIG) throw std::bad_alloc();
    throw AppError(RowText(name, row) + Big5(": 引號不成對或位置不對，不是有效的 CSV 檔"));
}

// The records of text, up to the visitor's stop; the rows ended. Without finish, a record the
// text leaves open is not counted.
int ParseRecords(std::string_view text, char separator, const std::string& name, const RowVisitor& visit,
                 bool finish) {
    Records records(visit);
    Parser parser;
    csv_set_delim(parser.get(), static_cast<unsigned char>(separator));
    for (std::size_t at = 0; at < text.size() && !records.stopped; at += kBlock) {
        const std::size_t length = std::min(kBlock, text.size() - at);
        const std::size_t parsed = csv_parse(parser.get(), text.data() + at, length, OnField, OnRecordEnd, &records);
        if (records.failure) std::rethrow_exception(records.failure);
        if (parsed != length) ThrowParseError(csv_error(parser.get()), name, records.row + 1);
    }
    if (finish && !records.stopped && csv_fini(parser.get(), OnField, OnRecordEnd, &records) != 0)
        ThrowParseError(csv_error(parser.get()), name, records.row + 1);
    if (records.failure) std::rethrow_exception(records.failure);
    return records.row;
}

}  // namespace

void ReadCsvRows(std::string_view text, char separator, const std::string& name, const RowVisitor& visit) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        // Named by its row, as the records before it count.
        int ended = 0;
        try {
            ended = ParseRecords(text.substr(0, nul), separator, name,
                                 [](int, const std::vector<std::string>&) { return true; }, false);
        } catch (const AppError&) {  // a quote out of place before it: the NUL is the fault still
        }
        throw AppError(RowText(name, ended + 1) + Big5("有 NUL 字元，不是 CSV 文字檔"));
    }
    ParseRecords(text, separator, name, visit, true);
}

CsvText CsvTextOf(std::string bytes, ListEncoding asked, const std::string& name) {
    const std::string_view view(bytes);
    if (view.starts_with(kUtf16LeBom) || view.starts_with(kUtf16BeBom)) {
        QStringDecoder decode(view.starts_with(kUtf16LeBom) ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decode(QByteArrayView(view.substr(2)));
        if (decode.hasError()) throw AppError(name + Big5(" 不是有效的 UTF-16 文字"));
        const QByteArray utf8 = text.toUtf8();
        return {std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())), CellEncoding::Utf8};
    }
    const ListEncoding encoding = asked == ListEncoding::Auto ? GuessListEncoding(view) : asked;
    if (encoding == ListEncoding::Big5) return {std::move(bytes), CellEncoding::Big5};
    if (view.starts_with(kUtf8Bom)) bytes.erase(0, kUtf8Bom.size());
    return {std::move(bytes), CellEncoding::Utf8};
}
