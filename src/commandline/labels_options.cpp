#include "commandline/labels_options.h"

#include <QSizeF>
#include <QString>

#include "spreadsheet/sheet_kind.h"
#include "text/app_error.h"
#include "text/ascii_case.h"
#include "text/big5.h"
#include "zpl/zpl_resolution.h"

namespace {

struct FormatName {
    const char* name;
    LabelsOptions::Format format;
};

const FormatName kFormats[] = {{"pdf", LabelsOptions::Format::Pdf},
                               {"zpl", LabelsOptions::Format::Zpl},
                               {"tspl", LabelsOptions::Format::Tspl},
                               {"epl", LabelsOptions::Format::Epl}};
// How usage errors name each label printer language.
const char* FormatWord(LabelsOptions::Format format) {
    switch (format) {
        case LabelsOptions::Format::Tspl: return "TSPL2";
        case LabelsOptions::Format::Epl: return "EPL2";
        default: return "ZPL";
    }
}
constexpr int kZplDefaultDpi = 203;

struct EncodingName {
    const char* name;
    ListEncoding encoding;
};

const EncodingName kEncodings[] = {
    {"auto", ListEncoding::Auto}, {"big5", ListEncoding::Big5}, {"utf-8", ListEncoding::Utf8}, {"utf8", ListEncoding::Utf8}};

QString Q(const char* text) { return QString::fromUtf8(text); }

// Only a real, named size: Custom has no dimensions of its own.
QPageSize PaperNamed(const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (size == QPageSize::Custom) continue;
        if (QPageSize::key(size).compare(wanted, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(size).compare(wanted, Qt::CaseInsensitive) == 0) {
            const QPageSize paper(size);
            if (paper.isValid() && !paper.size(QPageSize::Millimeter).isEmpty())
                return paper;
        }
    }
    throw UsageError{"unknown paper size " + name};
}

ListEncoding EncodingNamed(const std::string& name) {
    for (const EncodingName& e : kEncodings)
        if (QString::fromStdString(name).compare(Q(e.name), Qt::CaseInsensitive) == 0)
            return e.encoding;
    throw UsageError{"--encoding takes big5, utf-8 or auto"};
}

std::optional<LabelsOptions::Format> FormatOf(const std::optional<std::string>& format, const std::string& output) {
    if (format) {
        for (const FormatName& f : kFormats)
            if (EqualInAnyCase(*format, f.name)) return f.format;
        throw UsageError{"--format takes pdf, zpl, tspl or epl"};
    }
    if (NamesZpl(output)) return LabelsOptions::Format::Zpl;
    if (NamesTspl(output)) return LabelsOptions::Format::Tspl;
    if (NamesEpl(output)) return LabelsOptions::Format::Epl;
    return std::nullopt;
}

// The columns, joiner, header and sheet of a spreadsheet FILE; none of them for another.
SheetChoice SheetChoiceOf(const LabelsArguments& read, const std::string& file) {
    const std::optional<SheetKind> kind = SpreadsheetKind(file);
    SheetChoice choice;
    if (!kind) {
        for (const char* name : {"columns", "join-with", "header", "sheet"})
            if (read.Has(name))
                throw UsageError{"--" + std::string(name) + " reads a spreadsheet: FILE ends in .csv, .tsv or .xlsx"};
        return choice;
    }
    if (const std::optional<std::string> columns = read.Text("columns"); columns && !ParseColumnList(*columns, choice))
        throw UsageError{"--columns takes VALUE[,DESCRIPTION], column numbers from 1, the value's joined with + "
                         "(such as 2+3,5)"};
    if (const std::optional<std::string> joiner = read.Text("join-with")) {
        if (choice.valueColumns.size() < 2) throw UsageError{"--join-with joins columns: give --columns with +, such as 2+3"};
        if (joiner->find_first_of(";\r\n") != std::string::npos)
            throw UsageError{"--join-with: no ; or line break, which would split the entry"};
        try {
            choice.joiner = Utf8ToBig5(*joiner);
        } catch (const AppError& e) {
            throw UsageError{"--join-with: " + Big5ToUtf8(e.message())};
        }
    }
    choice.header = read.Has("header");
    if (read.Has("sheet")) {
        if (*kind != SheetKind::Xlsx) throw UsageError{"--sheet names a sheet of an .xlsx workbook: FILE is a text file"};
        choice.sheet = *read.Text("sheet");
        if (choice.sheet.empty()) throw UsageError{"--sheet needs a sheet's name"};
    }
    if (*kind == SheetKind::Xlsx && read.Has("encoding"))
        throw UsageError{"--encoding is a text file's: an .xlsx workbook is always Unicode"};
    return choice;
}

std::int64_t SerialNumber(const LabelsArguments& read, const char* name, std::int64_t fallback) {
    const std::optional<std::string> text = read.Text(name);
    if (!text) return fallback;
    if (const std::optional<std::int64_t> n = ParseSerialNumber(*text)) return *n;
    throw UsageError{"--" + std::string(name) + " takes a whole number, such as 1"};
}

SerialPattern SerialFormat(const LabelsArguments& read, const char* name) {
    try {
        return SerialPattern::FromFormat(Utf8ToBig5(read.Text(name).value_or("")));
    } catch (const AppError& e) {
        throw UsageError{"--" + std::string(name) + ": " + Big5ToUtf8(e.message())};
    }
}

// A run asked for in full, or nothing when --serial is not given; its numbers are checked
// against each other once the edition is known, where the window checks them too.
std::optional<SerialRequest> SerialAsked(const LabelsArguments& read) {
    const char* const runOptions[] = {"from", "to", "count", "step", "describe"};
    if (!read.Has("serial")) {
        for (const char* name : runOptions)
            if (read.Has(name))
                throw UsageError{"--from, --to, --count, --step and --describe number a run: give --serial"};
        return std::nullopt;
    }
    if (read.Has("to") == read.Has("count"))
        throw UsageError{read.Has("to") ? "--to and --count exclude each other: give one" : "--serial needs --to or --count"};
    if (read.Has("encoding")) throw UsageError{"--encoding reads FILE: not with --serial"};
    SerialRequest request;
    request.value = SerialFormat(read, "serial");
    if (read.Has("describe")) request.description = SerialFormat(read, "describe");
    request.start = SerialNumber(read, "from", 1);
    if (read.Has("to")) request.end = SerialNumber(read, "to", 0);
    if (read.Has("count")) request.count = SerialNumber(read, "count", 0);
    request.step = SerialNumber(read, "step", 1);
    return request;
}

std::string Big5Title(const std::optional<std::string>& title) {
    try {
        return MakeTitle(title ? Utf8ToBig5(*title) : std::string());
    } catch (const AppError& e) {
        throw UsageError{"--title: " + Big5ToUtf8(e.message())};
    }
}

}  // namespace

LabelsOptions ParseLabelsOptions(const std::vector<std::string>& args) {
    const LabelsArguments read(args);
    LabelsOptions o;
    o.task = TaskOf(read);
    if (o.task == LabelsTask::Help || o.task == LabelsTask::Version) return o;
    const SymbolOptions symbols = ReadSymbolOptions(read);
    o.settings.edition = symbols.edition;
    o.settings.maxChars = symbols.maxChars;
    o.settings.checkCharacter = symbols.checkCharacter;
    o.settings.captionShowsCheck = symbols.captionShowsCheck;
    const std::vector<std::string>& operands = read.Operands();
    o.serial = SerialAsked(read);
    if (o.task == LabelsTask::ListStock) {
        if (read.Has("pattern")) throw UsageError{"--list-stock and --pattern are two tasks: give one"};
        for (const std::string& word : operands) o.operand += (o.operand.empty() ? "" : " ") + word;
        return o;
    }
    if (o.task == LabelsTask::Pattern) {
        o.operand = PatternValue(read);
        return o;
    }
    if (o.task == LabelsTask::AlignmentPage) {
        if (!read.Has("stock")) throw UsageError{"--alignment-page outlines the labels of label stock: give --stock"};
        if (!operands.empty()) throw UsageError{"--alignment-page prints outlines, not a list: no FILE"};
    } else if (o.serial) {
        if (!operands.empty()) throw UsageError{"--serial makes the list: no FILE"};
    } else {
        if (operands.size() != 1) throw UsageError{"expected one FILE"};
        o.operand = operands.front();
    }
    o.printer = read.Text("printer");
    if (o.printer && (read.Has("output") || read.Has("dpi") || read.Has("paper")))
        throw UsageError{
            "--printer prints on the queue's default paper at its default resolution: no --output, --dpi or --paper"};
    if (read.Has("whole-dots") && read.Has("no-whole-dots"))
        throw UsageError{"--whole-dots and --no-whole-dots exclude each other"};
    if (read.Has("whole-dots") || read.Has("no-whole-dots")) o.wholeDots = read.Has("whole-dots");
    o.settings.narrowWidth = read.Number("narrow", 3, 2, 5);
    o.settings.barHeight = read.Number("height", 76, 76, 150);
    o.settings.printCaption = !read.Has("no-caption");
    o.settings.title = Big5Title(read.Text("title"));
    o.settings.valueInCaption = !read.Has("no-value");
    o.output = read.Text("output").value_or("labels.pdf");
    o.format = FormatOf(read.Text("format"), o.output);
    const bool labelPrinter = o.format && *o.format != LabelsOptions::Format::Pdf;
    o.dpi = read.Number("dpi", labelPrinter ? kZplDefaultDpi : 1200, 72, 2400);
    if (labelPrinter) {
        const std::string word = FormatWord(*o.format);
        if (!IsZplResolution(o.dpi))
            throw UsageError{"--dpi for " + word + " takes a label printer's resolution: " + ZplResolutions() +
                             " (6, 8, 12 or 24 dots a millimetre)"};
        if (read.Has("no-whole-dots")) throw UsageError{word + " puts every bar on whole dots: no --no-whole-dots"};
        if (read.Has("alignment-page")) throw UsageError{"--alignment-page is printed on plain paper: no " + word};
    }
    o.paper = PaperNamed(read.Text("paper").value_or("A4"));
    o.stock = read.Text("stock");
    if (o.stock) {
        if (read.Has("paper")) throw UsageError{"--stock prints on the product's own paper: no --paper"};
        if (read.Has("no-whole-dots")) throw UsageError{"--stock lays labels out on whole dots: no --no-whole-dots"};
    } else if (read.Has("start") || read.Has("copies")) {
        throw UsageError{"--start and --copies place labels on label stock: give --stock"};
    }
    if (const std::optional<std::string> offset = read.Text("offset")) {
        const std::string most = std::to_string(kLargestOffset / 1000);
        if (!o.stock) throw UsageError{"--offset moves what is printed on label stock: give --stock"};
        o.offset = ParseOffset(*offset);
        if (!o.offset)
            throw UsageError{"--offset " + *offset + ": give X,Y in millimetres, each from -" + most + " to " +
                             most + ", such as 0.5,-1.2"};
    }
    o.start = read.Number("start", 1, 1, 9999);
    o.copies = read.Number("copies", 1, 1, 999);
    o.encoding = EncodingNamed(read.Text("encoding").value_or("auto"));
    o.sheet = SheetChoiceOf(read, o.operand);
    o.verifyOnly = read.Has("verify-only");
    o.duplicateWarning = !read.Has("no-duplicate-warning");
    o.verify = o.verifyOnly || read.Has("verify");
    return o;
}
