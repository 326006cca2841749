#include "commandline/labels_command.h"

#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "commandline/sheet_verify.h"
#include "layout/label_layout.h"
#include "page/page_document.h"
#include "page/page_output.h"
#include "page/page_printing.h"
#include "platform/app_error.h"
#include "platform/big5.h"
#include "platform/print_service.h"
#include "symbology/code39.h"
#include "symbology/entries.h"
#include "symbology/entry_file.h"
#include "symbology/entry_order.h"
#include "symbology/selection_check.h"

namespace {

struct OptionSpec {
    const char* name;
    const char* shortName;
    bool takesValue;
    const char* help;
};

const OptionSpec kOptions[] = {
    {"--output", "-o", true, "PDF to write (default labels.pdf)"},
    {"--printer", nullptr, true, "print on print queue V instead, at its own paper and resolution"},
    {"--basic", nullptr, false, "basic edition: the 43 data characters only"},
    {"--max-chars", nullptr, true, "longest value in bytes, 1 to 22 (default 10)"},
    {"--narrow", nullptr, true, "narrow bar width in 0.1 mm, 2 to 5 (default 3)"},
    {"--height", nullptr, true, "bar height in 0.1 mm, 76 to 150 (default 76)"},
    {"--title", nullptr, true, "title that opens every caption"},
    {"--no-caption", nullptr, false, "print no caption line under the bars"},
    {"--no-value", nullptr, false, "leave the value out of the caption"},
    {"--paper", nullptr, true, "paper size name (default A4)"},
    {"--dpi", nullptr, true, "PDF resolution in dots per inch, 72 to 2400 (default 1200)"},
    {"--verify", nullptr, false, "read every label back first; if any fails, list them, write nothing, exit 3"},
    {"--verify-only", nullptr, false, "read every label back as --verify, and write or print nothing"},
    {"--pattern", nullptr, false, "print the symbol string and element patterns of VALUE"},
    {"--help", "-h", false, "show this help"},
};

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

struct UsageError {
    std::string message;
};

// Input and output that fail: the file, the PDF, the print queue or its job.
struct IoError {
    std::string message;
};

template <typename Step>
auto AsIoError(Step&& step) {
    try {
        return step();
    } catch (const AppError& e) {
        throw IoError{Big5ToUtf8(e.message())};
    }
}

std::string Usage() {
    std::string text =
        "usage: varrick-labels [options] FILE\n"
        "       varrick-labels --pattern [--basic] [--max-chars N] VALUE\n"
        "Lays out every entry of FILE (Big5 text, one entry a line) as Code 39 labels in a PDF\n"
        "or, with --printer, as one print job.\n";
    for (const OptionSpec& o : kOptions) {
        std::string names = o.shortName ? std::string(o.shortName) + ", " + o.name : std::string("    ") + o.name;
        if (o.takesValue) names += " V";
        text += "  " + names + std::string(names.size() < 22 ? 22 - names.size() : 1, ' ') + o.help + "\n";
    }
    return text;
}

struct ParsedArgs {
    std::map<std::string, std::string> options;  // by long name; "" for flags
    std::vector<std::string> operands;
    bool has(const char* name) const { return options.count(name) != 0; }
};

ParsedArgs Parse(const std::vector<std::string>& args) {
    ParsedArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            parsed.operands.insert(parsed.operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (a.size() < 2 || a[0] != '-') {
            parsed.operands.push_back(a);
            continue;
        }
        const auto option = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const OptionSpec& o) {
            return a == o.name || (o.shortName && a == o.shortName);
        });
        if (option == std::end(kOptions)) throw UsageError{"unknown option " + a};
        if (option->takesValue && i + 1 >= args.size()) throw UsageError{a + " needs a value"};
        parsed.options[option->name] = option->takesValue ? args[++i] : "";
    }
    return parsed;
}

int IntOption(const ParsedArgs& args, const char* name, int fallback, int low, int high) {
    const auto it = args.options.find(name);
    if (it == args.options.end()) return fallback;
    int value = 0;
    const std::string& text = it->second;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError{std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high)};
    return value;
}

QPageSize PaperNamed(const std::string& name) {
    const QString wanted = QString::fromStdString(name);
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (QPageSize::key(size).compare(wanted, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(size).compare(wanted, Qt::CaseInsensitive) == 0)
            return QPageSize(size);
    }
    throw UsageError{"unknown paper size " + name};
}

std::string Utf8Option(const ParsedArgs& args, const char* name) {
    const auto it = args.options.find(name);
    if (it == args.options.end()) return {};
    try {
        return Utf8ToBig5(it->second);
    } catch (const AppError& e) {
        throw UsageError{std::string(name) + ": " + Big5ToUtf8(e.message())};
    }
}

int PrintPattern(const ParsedArgs& args, Edition edition, int maxChars, std::ostream& out) {
    if (args.operands.size() != 1) throw UsageError{"--pattern takes one VALUE"};
    const std::string entry = Utf8ToBig5(args.operands[0]);
    CheckEntry(entry, 1, edition, maxChars);
    const SplitResult split = SplitEntry(entry);
    if (!IsDrawableValue(split.value))
        throw AppError(WarningText(SelectionVerdict::NothingPrintable));
    const std::string symbols = EncodeValue(split.value, edition);
    out << symbols << '\n';
    for (std::size_t i = 0; i < symbols.size(); ++i)
        out << (i ? " " : "") << ElementPattern(symbols[i]);
    out << '\n';
    return 0;
}

int WriteSheet(const ParsedArgs& args, Edition edition, int maxChars, std::ostream& out) {
    if (args.operands.size() != 1) throw UsageError{"expected one FILE"};
    const bool toQueue = args.has("--printer");
    if (toQueue && (args.has("--output") || args.has("--dpi") || args.has("--paper")))
        throw UsageError{"--printer prints at the queue's own paper and resolution: no --output, --dpi or --paper"};
    LabelSettings settings;
    settings.edition = edition;
    settings.maxChars = maxChars;
    settings.narrowWidth = IntOption(args, "--narrow", 3, 2, 5);
    settings.barHeight = IntOption(args, "--height", 76, 76, 150);
    settings.printCaption = !args.has("--no-caption");
    settings.caption = {MakeTitle(Utf8Option(args, "--title")), !args.has("--no-value"), edition};
    const int dpi = IntOption(args, "--dpi", 1200, 72, 2400);
    const QPageSize paper = PaperNamed(args.has("--paper") ? args.options.at("--paper") : "A4");
    const std::string output = args.has("--output") ? args.options.at("--output") : "labels.pdf";

    std::vector<std::string> entries = AsIoError([&] { return ReadEntryFile(args.operands[0]); });
    SortEntries(entries);
    const std::vector<bool> selected(entries.size(), true);
    if (const SelectionVerdict verdict = CheckSelection(entries, selected, edition, maxChars);
        verdict != SelectionVerdict::GoAhead)
        throw AppError(WarningText(verdict));

    const std::unique_ptr<QPrinter> queue =
        toQueue ? AsIoError([&] { return OpenPrintQueue(args.options.at("--printer")); }) : nullptr;
    PageDocument document(queue ? AsIoError([&] { return GeometryOf(*queue); }) : PdfPrinterGeometry(dpi, paper));
    LayoutLabels(document, entries, selected, settings);
    document.ClosePage();
    if (args.has("--verify") || args.has("--verify-only")) {
        VerifySheet(document, queue ? "nothing printed" : "nothing written", out);
        if (args.has("--verify-only")) return 0;
    }
    const int pages = static_cast<int>(document.FPages.size());
    AsIoError([&] {
        if (queue)
            PrintPages(document, *queue, 1, pages);
        else
            WritePdf(document, output);
    });
    const std::string where = queue ? "print queue " + args.options.at("--printer") : output;
    out << (queue ? "printed " : "wrote ") << entries.size() << " entries on " << pages << " page"
        << (pages == 1 ? "" : "s") << " to " << where << '\n';
    return 0;
}

}  // namespace

int RunLabelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        const ParsedArgs parsed = Parse(args);
        if (parsed.has("--help")) {
            out << Usage();
            return 0;
        }
        const Edition edition = parsed.has("--basic") ? Edition::Basic : Edition::FullAscii;
        const int maxChars = IntOption(parsed, "--max-chars", 10, 1, 22);
        if (parsed.has("--pattern"))
            return PrintPattern(parsed, edition, maxChars, out);
        return WriteSheet(parsed, edition, maxChars, out);
    } catch (const UsageError& e) {
        err << "varrick-labels: " << e.message << "\n" << Usage();
        return kExitUsage;
    } catch (const SheetFails& e) {
        err << e.report;
        return kExitLabelsFail;
    } catch (const IoError& e) {
        err << "varrick-labels: " << e.message << '\n';
        return kExitUsage;
    } catch (const AppError& e) {
        std::string text = Big5ToUtf8(ErrorDisplayText(e.message()));
        std::replace(text.begin(), text.end(), '\r', '\n');  // the message's line break, for a terminal
        err << text << '\n';
        return kExitRefused;
    }
}
