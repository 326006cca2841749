#include "commandline/labels_options.h"

#include <QCommandLineParser>
#include <QSizeF>
#include <algorithm>
#include <charconv>

#include "text/app_error.h"
#include "spreadsheet/spreadsheet.h"
#include "text/big5.h"
#include "zpl/zpl_resolution.h"

namespace {

struct OptionDef {
    const char* name;
    const char* shortName;
    const char* valueName;  // null for a flag
    const char* help;
};

const OptionDef kOptions[] = {
    {"output", "o", "V", "PDF to write, - for standard output (default labels.pdf); a name ending in .zpl writes ZPL II"},
    {"printer", nullptr, "V",
     "print on print queue V instead, on its default paper at its default resolution (600 dpi for a queue "
     "stating none); as ZPL II in one raw job where the queue's driver names ZPL"},
    {"basic", nullptr, nullptr, "basic edition: the 43 data characters only"},
    {"max-chars", nullptr, "V", "longest value in bytes, 1 to 22 (default 10)"},
    {"narrow", nullptr, "V", "narrow bar width in 0.1 mm, 2 to 5 (default 3)"},
    {"height", nullptr, "V", "bar height in 0.1 mm, 76 to 150 (default 76)"},
    {"title", nullptr, "V", "title that opens every caption"},
    {"no-caption", nullptr, nullptr, "print no caption line under the bars"},
    {"no-value", nullptr, nullptr, "leave the value out of the caption"},
    {"check-character", nullptr, nullptr,
     "end every symbol with Code 39's modulo-43 check character, before the stop character (also with --pattern)"},
    {"caption-check", nullptr, nullptr, "with --check-character: show the check character after the value in the caption"},
    {"paper", nullptr, "V", "paper size name (default A4); not with --stock"},
    {"serial", nullptr, "V",
     "lay out a numbered run instead of FILE: each # of format V one digit of the number, zero-padded "
     "(\"LOT-####\" --from 1 --to 500: LOT-0001 to LOT-0500)"},
    {"from", nullptr, "V", "with --serial: the first number, 0 or more (default 1)"},
    {"to", nullptr, "V", "with --serial: the last number, as far as the steps reach it"},
    {"count", nullptr, "V", "with --serial, instead of --to: how many numbers, 1 to 10000000"},
    {"step", nullptr, "V", "with --serial: from one number to the next, not 0; below 0 counts down (default 1)"},
    {"describe", nullptr, "V", "with --serial: every entry's description, its #s the same number"},
    {"stock", nullptr, "V",
     "one barcode a label on label stock V, \"BRAND PART\" as --list-stock names it (e.g. \"Avery L7160\"), "
     "on the product's paper and on whole dots, instead of the grid of labels sized by the barcode"},
    {"start", nullptr, "V", "with --stock: begin at label V of the first sheet, counted across then down (default 1)"},
    {"copies", nullptr, "V", "with --stock: V copies of each entry side by side, 1 to 999 (default 1)"},
    {"offset", nullptr, "V",
     "with --stock: move everything printed by V = X,Y mm, right and down, -50 to 50 each (e.g. 0.5,-1.2; default the "
     "offset kept for --printer's queue, else none); for this run only"},
    {"alignment-page", nullptr, nullptr,
     "with --stock and no FILE: one sheet with every label's outline and a cross at its centre, the offset "
     "applied, to print on plain paper and lay over a sheet of the labels"},
    {"dpi", nullptr, "V",
     "PDF resolution in dots per inch, 72 to 2400 (default 1200); ZPL: the label printer's, 152, 203, 300 or 600 "
     "(default 203); not with --printer"},
    {"format", nullptr, "V",
     "pdf, or zpl: ZPL II for a label printer, each label one format with the printer's own Code 39 (default: "
     "by -o's name; with --printer, the queue's language, ZPL II where its driver names it)"},
    {"whole-dots", nullptr, nullptr,
     "every narrow bar and space the same whole number of dots, every wide one three times it "
     "(default with --printer at 600 dpi or less)"},
    {"no-whole-dots", nullptr, nullptr, "place each bar edge in tenths of a millimetre (default for a PDF)"},
    {"encoding", nullptr, "V", "FILE's encoding: big5, utf-8 or auto (default auto); also of a .csv or .tsv FILE"},
    {"no-duplicate-warning", nullptr, nullptr,
     "do not warn on standard error of values that more than one entry carries (labels that scan alike)"},
    {"columns", nullptr, "V",
     "of a .csv, .tsv or .xlsx FILE: the value's column(s) and the description's, V = VALUE[,DESCRIPTION] from 1, "
     "columns joined with + (e.g. 2+3,5; default 1,2)"},
    {"join-with", nullptr, "V", "text between the value's joined columns (default none)"},
    {"header", nullptr, nullptr, "the spreadsheet's first row heads its columns and makes no entry"},
    {"sheet", nullptr, "V", "the .xlsx FILE's sheet named V (default the first)"},
    {"verify", nullptr, nullptr, "read every label back first; if any fails, list them, write nothing, exit 3"},
    {"verify-only", nullptr, nullptr, "read every label back as --verify, and write or print nothing"},
    {"pattern", nullptr, nullptr, "print the symbol string and element patterns of VALUE"},
    {"list-stock", nullptr, nullptr, "list the label stock whose brand and part hold every word of TEXT (all without)"},
    {"help", "h", nullptr, "show this help"},
    {"version", nullptr, nullptr, "show the program's version"},
};

struct FormatName {
    const char* name;
    LabelsOptions::Format format;
};

const FormatName kFormats[] = {{"pdf", LabelsOptions::Format::Pdf}, {"zpl", LabelsOptions::Format::Zpl}};
constexpr const char* kZplExtension = ".zpl";
constexpr int kZplDefaultDpi = 203;

struct EncodingName {
    const char* name;
    ListEncoding encoding;
};

const EncodingName kEncodings[] = {
    {"auto", ListEncoding::Auto}, {"big5", ListEncoding::Big5}, {"utf-8", ListEncoding::Utf8}, {"utf8", ListEncoding::Utf8}};

QString Q(const char* text) { return QString::fromUtf8(text); }

std::string Dashed(const QString& name) { return (name.size() == 1 ? "-" : "--") + name.toStdString(); }

void AddOptions(QCommandLineParser& parser) {
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    for (const OptionDef& o : kOptions) {
        QStringList names{Q(o.name)};
        if (o.shortName) names.prepend(Q(o.shortName));
        parser.addOption(o.valueName ? QCommandLineOption(names, Q(o.help), Q(o.valueName))
                                     : QCommandLineOption(names, Q(o.help)));
    }
}

bool TakesValue(const std::string& argument) {
    return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const OptionDef& o) {
        return o.valueName && (argument == std::string("--") + o.name ||
                               (o.shortName && argument == std::string("-") + o.shortName));
    });
}

class Reader {
public:
    explicit Reader(const QCommandLineParser& parser) : parser_(parser) {}

    bool has(const char* name) const { return parser_.isSet(Q(name)); }

    std::optional<std::string> text(const char* name) const {
        if (!has(name)) return std::nullopt;
        return parser_.value(Q(name)).toStdString();
    }

    int number(const char* name, int fallback, int low, int high) const {
        const std::optional<std::string> value = text(name);
        if (!value) return fallback;
        int n = 0;
        const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
        if (ec != std::errc() || end != value->data() + value->size() || n < low || n > high)
            throw UsageError{"--" + std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high)};
        return n;
    }

private:
    const QCommandLineParser& parser_;
};

void RefuseMalformedText(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!IsValidUtf8(args[i]))
            throw UsageError{"argument " + std::to_string(i + 1) + " is not valid UTF-8"};
}

// One value for one setting: a second one would leave the user guessing which counts.
void RefuseRepeats(const QCommandLineParser& parser) {
    const QStringList given = parser.optionNames();
    for (const OptionDef& o : kOptions)
        if (given.count(Q(o.name)) + (o.shortName ? given.count(Q(o.shortName)) : 0) > 1)
            throw UsageError{"--" + std::string(o.name) + " is given more than once"};
}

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
            if (QString::fromStdString(*format).compare(Q(f.name), Qt::CaseInsensitive) == 0) return f.format;
        throw UsageError{"--format takes pdf or zpl"};
    }
    if (QString::fromStdString(output).endsWith(Q(kZplExtension), Qt::CaseInsensitive))
        return LabelsOptions::Format::Zpl;
    return std::nullopt;
}

// The columns, joiner, header and sheet of a spreadsheet FILE; none of them for another.
SheetChoice SheetChoiceOf(const Reader& read, const std::string& file) {
    const std::optional<SheetKind> kind = SpreadsheetKind(file);
    SheetChoice choice;
    if (!kind) {
        for (const char* name : {"columns", "join-with", "header", "sheet"})
            if (read.has(name))
                throw UsageError{"--" + std::string(name) + " reads a spreadsheet: FILE ends in .csv, .tsv or .xlsx"};
        return choice;
    }
    if (const std::optional<std::string> columns = read.text("columns"); columns && !ParseColumnList(*columns, choice))
        throw UsageError{"--columns takes VALUE[,DESCRIPTION], column numbers from 1, the value's joined with + "
                         "(such as 2+3,5)"};
    if (const std::optional<std::string> joiner = read.text("join-with")) {
        if (choice.valueColumns.size() < 2) throw UsageError{"--join-with joins columns: give --columns with +, such as 2+3"};
        if (joiner->find_first_of(";\r\n") != std::string::npos)
            throw UsageError{"--join-with: no ; or line break, which would split the entry"};
        try {
            choice.joiner = Utf8ToBig5(*joiner);
        } catch (const AppError& e) {
            throw UsageError{"--join-with: " + Big5ToUtf8(e.message())};
        }
    }
    choice.header = read.has("header");
    if (read.has("sheet")) {
        if (*kind != SheetKind::Xlsx) throw UsageError{"--sheet names a sheet of an .xlsx workbook: FILE is a text file"};
        choice.sheet = *read.text("sheet");
        if (choice.sheet.empty()) throw UsageError{"--sheet needs a sheet's name"};
    }
    if (*kind == SheetKind::Xlsx && read.has("encoding"))
        throw UsageError{"--encoding is a text file's: an .xlsx workbook is always Unicode"};
    return choice;
}

std::int64_t SerialNumber(const Reader& read, const char* name, std::int64_t fallback) {
    const std::optional<std::string> text = read.text(name);
    if (!text) return fallback;
    if (const std::optional<std::int64_t> n = ParseSerialNumber(*text)) return *n;
    throw UsageError{"--" + std::string(name) + " takes a whole number, such as 1"};
}

SerialPattern SerialFormat(const Reader& read, const char* name) {
    try {
        return SerialPattern::FromFormat(Utf8ToBig5(read.text(name).value_or("")));
    } catch (const AppError& e) {
        throw UsageError{"--" + std::string(name) + ": " + Big5ToUtf8(e.message())};
    }
}

// A run asked for in full, or nothing when --serial is not given; its numbers are checked
// against each other once the edition is known, where the window checks them too.
std::optional<SerialSpec> SerialAsked(const Reader& read) {
    const char* const runOptions[] = {"from", "to", "count", "step", "describe"};
    if (!read.has("serial")) {
        for (const char* name : runOptions)
            if (read.has(name))
                throw UsageError{"--from, --to, --count, --step and --describe number a run: give --serial"};
        return std::nullopt;
    }
    if (read.has("to") == read.has("count"))
        throw UsageError{read.has("to") ? "--to and --count exclude each other: give one" : "--serial needs --to or --count"};
    if (read.has("encoding")) throw UsageError{"--encoding reads FILE: not with --serial"};
    SerialSpec spec;
    spec.value = SerialFormat(read, "serial");
    if (read.has("describe")) spec.description = SerialFormat(read, "describe");
    spec.start = SerialNumber(read, "from", 1);
    if (read.has("to")) spec.end = SerialNumber(read, "to", 0);
    if (read.has("count")) spec.count = SerialNumber(read, "count", 0);
    spec.step = SerialNumber(read, "step", 1);
    return spec;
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
    RefuseMalformedText(args);
    QStringList arguments{QStringLiteral("varrick-labels")};
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    QCommandLineParser parser;
    AddOptions(parser);
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty())
            throw UsageError{"unknown option " + Dashed(parser.unknownOptionNames().front()) + " (see --help)"};
        // Only the last argument can lack its value: any other has one after it.
        if (!args.empty() && TakesValue(args.back()))
            throw UsageError{args.back() + " needs a value"};
        throw UsageError{parser.errorText().toStdString()};
    }
    RefuseRepeats(parser);
    const Reader read(parser);

    LabelsOptions o;
    if (read.has("help") || read.has("version")) {
        o.task = read.has("help") ? LabelsOptions::Task::Help : LabelsOptions::Task::Version;
        return o;
    }
    o.task = read.has("pattern") ? LabelsOptions::Task::Pattern : LabelsOptions::Task::Sheet;
    const Edition edition = read.has("basic") ? Edition::Basic : Edition::FullAscii;
    o.settings.edition = edition;
    o.settings.maxChars = read.number("max-chars", 10, 1, 22);
    o.settings.checkCharacter = read.has("check-character");
    o.settings.captionShowsCheck = read.has("caption-check");
    if (o.settings.captionShowsCheck && !o.settings.checkCharacter)
        throw UsageError{"--caption-check needs --check-character"};
    const QStringList operands = parser.positionalArguments();
    o.serial = SerialAsked(read);
    if (o.serial && (read.has("list-stock") || read.has("pattern") || read.has("alignment-page")))
        throw UsageError{"--serial makes the list to lay out: not with --pattern, --list-stock or --alignment-page"};
    if (read.has("list-stock")) {
        if (read.has("pattern")) throw UsageError{"--list-stock and --pattern are two tasks: give one"};
        o.task = LabelsOptions::Task::ListStock;
        o.operand = operands.join(QLatin1Char(' ')).toStdString();
        return o;
    }
    if (o.task == LabelsOptions::Task::Pattern) {
        if (operands.size() != 1) throw UsageError{"--pattern takes one VALUE"};
        o.operand = operands.front().toStdString();
        return o;
    }
    if (read.has("alignment-page")) {
        o.task = LabelsOptions::Task::AlignmentPage;
        if (!read.has("stock")) throw UsageError{"--alignment-page outlines the labels of label stock: give --stock"};
        if (!operands.isEmpty()) throw UsageError{"--alignment-page prints outlines, not a list: no FILE"};
    } else if (o.serial) {
        if (!operands.isEmpty()) throw UsageError{"--serial makes the list: no FILE"};
    } else {
        if (operands.size() != 1) throw UsageError{"expected one FILE"};
        o.operand = operands.front().toStdString();
    }
    o.printer = read.text("printer");
    if (o.printer && (read.has("output") || read.has("dpi") || read.has("paper")))
        throw UsageError{
            "--printer prints on the queue's default paper at its default resolution: no --output, --dpi or --paper"};
    if (read.has("whole-dots") && read.has("no-whole-dots"))
        throw UsageError{"--whole-dots and --no-whole-dots exclude each other"};
    if (read.has("whole-dots") || read.has("no-whole-dots")) o.wholeDots = read.has("whole-dots");
    o.settings.narrowWidth = read.number("narrow", 3, 2, 5);
    o.settings.barHeight = read.number("height", 76, 76, 150);
    o.settings.printCaption = !read.has("no-caption");
    o.settings.title = Big5Title(read.text("title"));
    o.settings.valueInCaption = !read.has("no-value");
    o.output = read.text("output").value_or("labels.pdf");
    o.format = FormatOf(read.text("format"), o.output);
    const bool zpl = o.format == LabelsOptions::Format::Zpl;
    o.dpi = read.number("dpi", zpl ? kZplDefaultDpi : 1200, 72, 2400);
    if (zpl) {
        if (!IsZplResolution(o.dpi))
            throw UsageError{"--dpi for ZPL takes a label printer's resolution: " + ZplResolutions() +
                             " (6, 8, 12 or 24 dots a millimetre)"};
        if (read.has("no-whole-dots")) throw UsageError{"ZPL puts every bar on whole dots: no --no-whole-dots"};
        if (read.has("alignment-page")) throw UsageError{"--alignment-page is printed on plain paper: no ZPL"};
    }
    o.paper = PaperNamed(read.text("paper").value_or("A4"));
    o.stock = read.text("stock");
    if (o.stock) {
        if (read.has("paper")) throw UsageError{"--stock prints on the product's own paper: no --paper"};
        if (read.has("no-whole-dots")) throw UsageError{"--stock lays labels out on whole dots: no --no-whole-dots"};
    } else if (read.has("start") || read.has("copies")) {
        throw UsageError{"--start and --copies place labels on label stock: give --stock"};
    }
    if (const std::optional<std::string> offset = read.text("offset")) {
        const std::string most = std::to_string(kLargestOffset / 1000);
        if (!o.stock) throw UsageError{"--offset moves what is printed on label stock: give --stock"};
        o.offset = ParseOffset(*offset);
        if (!o.offset)
            throw UsageError{"--offset " + *offset + ": give X,Y in millimetres, each from -" + most + " to " +
                             most + ", such as 0.5,-1.2"};
    }
    o.start = read.number("start", 1, 1, 9999);
    o.copies = read.number("copies", 1, 1, 999);
    o.encoding = EncodingNamed(read.text("encoding").value_or("auto"));
    o.sheet = SheetChoiceOf(read, o.operand);
    o.verifyOnly = read.has("verify-only");
    o.duplicateWarning = !read.has("no-duplicate-warning");
    o.verify = o.verifyOnly || read.has("verify");
    return o;
}

std::string LabelsUsage() {
    std::string text =
        "usage: varrick-labels [options] FILE\n"
        "       varrick-labels --stock \"BRAND PART\" [--start N] [--copies K] [--offset X,Y] [options] FILE\n"
        "       varrick-labels --serial FORMAT [--from N] (--to M | --count N) [--step K] [--describe FORMAT] [options]\n"
        "       varrick-labels --stock \"BRAND PART\" --alignment-page [--offset X,Y] [options]\n"
        "       varrick-labels --pattern [--basic] [--max-chars N] [--check-character] VALUE\n"
        "       varrick-labels --list-stock [TEXT]\n"
        "Lays out every entry of FILE (one entry a line; Big5, or UTF-8 converted to Big5; - for standard input;\n"
        "a FILE ending in .csv, .tsv or .xlsx is a spreadsheet, one entry a row, see --columns)\n"
        "as Code 39 labels in a PDF (or ZPL II for a label printer) or, with --printer, as one print job.\n";
    for (const OptionDef& o : kOptions) {
        std::string names = o.shortName ? std::string("-").append(o.shortName).append(", ") : std::string("    ");
        names.append("--").append(o.name);
        if (o.valueName) names += " V";
        text += "  " + names + std::string(names.size() < 22 ? 22 - names.size() : 1, ' ') + o.help + "\n";
    }
    return text;
}
