#include "spreadsheet/csv_rows.h"

#include <csv.h>

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <exception>
#include <new>
#include <optional>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";
// Parsed a block at a time, so that a visitor that has seen enough stops the work.
constexpr std::size_t kBlock = 64 * 1024;

struct Records {
    Records(const RowVisitor& v, const KeptColumns& k) : visit(v), kept(k) {}
    const RowVisitor& visit;
    const KeptColumns& kept;
    std::vector<std::string> cells;
    int fields = 0;      // of the record so far
    bool text = false;   // whether any of them holds anything, kept or not
    int row = 0;
    int lastBreak = 0;
    bool stopped = false;
    // What the visitor threw: carried past libcsv's C frames and thrown again once it returns.
    std::exception_ptr failure;
};

void OnField(void* field, std::size_t length, void* data) {
    auto& records = *static_cast<Records*>(data);
    if (records.stopped) return;
    const int column = ++records.fields;
    records.text = records.text || length > 0;
    // A field not asked for costs nothing: a row of a million empty fields is no million strings.
    if (length == 0 || !records.kept.Has(column)) return;
    try {
        records.cells.resize(static_cast<std::size_t>(column));
        records.cells.back().assign(static_cast<const char*>(field), length);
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
    const bool bare = records.fields == 0;
    records.lastBreak = terminator;
    if (records.stopped || (bare && (crlf || terminator == -1))) return;
    ++records.row;
    try {
        if (records.text && !records.visit(records.row, records.cells)) records.stopped = true;
    } catch (...) {
        records.failure = std::current_exception();
        records.stopped = true;
    }
    records.cells.clear();
    records.fields = 0;
    records.text = false;
}

// Spreadsheets keep a field's blanks; libcsv would trim spaces and tabs.
int NoBlanks(unsigned char) { return 0; }

// libcsv grows a field's buffer by its block size, 128 bytes unless told: a field of
// 200 MiB was over a million reallocations. Set before each block parsed to what the
// buffer holds already, the buffer at most doubles in a block: a few dozen in all.
void GrowInStep(csv_parser* parser) { csv_set_blk_size(parser, std::max(kBlock, csv_get_buffer_size(parser))); }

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
                 const KeptColumns& kept, bool finish) {
    Records records(visit, kept);
    Parser parser;
    csv_set_delim(parser.get(), static_cast<unsigned char>(separator));
    for (std::size_t at = 0; at < text.size() && !records.stopped; at += kBlock) {
        const std::size_t length = std::min(kBlock, text.size() - at);
        GrowInStep(parser.get());
        const std::size_t parsed = csv_parse(parser.get(), text.data() + at, length, OnField, OnRecordEnd, &records);
        if (records.failure) std::rethrow_exception(records.failure);
        if (parsed != length) ThrowParseError(csv_error(parser.get()), name, records.row + 1);
    }
    if (finish && !records.stopped && csv_fini(parser.get(), OnField, OnRecordEnd, &records) != 0)
        ThrowParseError(csv_error(parser.get()), name, records.row + 1);
    if (records.failure) std::rethrow_exception(records.failure);
    return records.row;
}

// The row a fault at the end of text lies in, as the records before it count.
int RowAtEnd(std::string_view text, char separator, const std::string& name) {
    try {
        return ParseRecords(text, separator, name, [](int, const std::vector<std::string>&) { return true; }, {},
                            false) + 1;
    } catch (const AppError&) {  // a quote out of place before it: the fault at the end is the fault still
        return 1;
    }
}

// Where UTF-16 text first fails: a surrogate without its pair, or a last byte alone.
struct Utf16Fault {
    std::size_t at;  // bytes into the text
    bool oddByte;
};

std::optional<Utf16Fault> FirstUtf16Fault(std::string_view bytes, bool littleEndian) {
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return littleEndian ? first | second << 8 : first << 8 | second;
    };
    const auto high = [](int u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto low = [](int u) { return u >= 0xDC00 && u <= 0xDFFF; };
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const int u = unit(i);
        if (high(u) && i + 1 < units && low(unit(i + 1)))
            ++i;
        else if (high(u) || low(u))
            return Utf16Fault{2 * i, false};
    }
    if (bytes.size() % 2 != 0) return Utf16Fault{bytes.size() - 1, true};
    return std::nullopt;
}

std::string Utf8Of(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace

KeptColumns KeptColumns::First(int count) {
    KeptColumns kept;
    kept.kept_.assign(static_cast<std::size_t>(std::max(0, count)), true);
    return kept;
}

KeptColumns KeptColumns::Of(const std::vector<int>& columns) {
    KeptColumns kept;
    for (const int column : columns) {
        if (column < 1) continue;
        if (kept.kept_.size() < static_cast<std::size_t>(column)) kept.kept_.resize(static_cast<std::size_t>(column));
        kept.kept_[static_cast<std::size_t>(column) - 1] = true;
    }
    return kept;
}

void ReadCsvRows(std::string_view text, char separator, const std::string& name, const RowVisitor& visit,
                 const KeptColumns& kept) {
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos)
        throw AppError(RowText(name, RowAtEnd(text.substr(0, nul), separator, name)) +
                       Big5("有 NUL 字元，不是 CSV 文字檔"));
    ParseRecords(text, separator, name, visit, kept, true);
}

CsvText CsvTextOf(std::string bytes, ListEncoding asked, const std::string& name, char separator) {
    const std::string_view view(bytes);
    if (view.starts_with(kUtf16LeBom) || view.starts_with(kUtf16BeBom)) {
        const bool little = view.starts_with(kUtf16LeBom);
        const std::string_view units = view.substr(2);
        const auto decoded = [&](std::string_view part) {
            QStringDecoder decode(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
            const QString text = decode(QByteArrayView(part));
            if (decode.hasError()) throw AppError(name + Big5(" 不是有效的 UTF-16 文字"));
            return Utf8Of(text);
        };
        // Qt's decoder would put a replacement character for a lone surrogate and keep an
        // odd last byte for more to come: the cell would read otherwise than the file.
        if (const std::optional<Utf16Fault> fault = FirstUtf16Fault(units, little))
            throw AppError(RowText(name, RowAtEnd(decoded(units.substr(0, fault->at)), separator, name)) +
                           Big5(fault->oddByte ? "的結尾多出一個位元組，不是有效的 UTF-16 文字"
                                               : "有不成對的 UTF-16 代理字元，不是有效的 UTF-16 文字"));
        return {decoded(units), CellEncoding::Utf8};
    }
    const ListEncoding encoding = asked == ListEncoding::Auto ? GuessListEncoding(view) : asked;
    if (encoding == ListEncoding::Big5) return {std::move(bytes), CellEncoding::Big5};
    if (view.starts_with(kUtf8Bom)) bytes.erase(0, kUtf8Bom.size());
    return {std::move(bytes), CellEncoding::Utf8};
}
