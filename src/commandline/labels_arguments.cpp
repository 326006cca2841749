#include "commandline/labels_arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

#include "spreadsheet/sheet_kind.h"
#include "text/ascii_case.h"
#include "text/big5.h"

namespace {

struct OptionDef {
    const char* name;
    const char* shortName;
    const char* valueName;  // null for a flag
    const char* help;
};

const OptionDef kOptions[] = {
    {"output", "o", "V",
     "PDF to write, - for standard output (default labels.pdf); a name ending in .zpl writes ZPL II, in .tspl TSPL2, "
     "in .epl EPL2"},
    {"printer", nullptr, "V",
     "print on print queue V instead, on its default paper at its default resolution (600 dpi for a queue "
     "stating none); as ZPL II, TSPL2 or EPL2 in one raw job where the queue's language is one (chosen in the "
     "window's printer set-up, or named by its driver)"},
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
     "PDF resolution in dots per inch, 72 to 2400 (default 1200); ZPL, TSPL2, EPL2: the label printer's, 152, 203, "
     "300 or 600 "
     "(default 203); not with --printer"},
    {"format", nullptr, "V",
     "pdf, or a label printer's language: zpl (ZPL II), tspl (TSPL2) or epl (EPL2), each label (each row of a "
     "roll with several labels across) one format with the printer's own Code 39 (default: by -o's name; with "
     "--printer, the queue's language)"},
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

constexpr std::string_view kEndOfOptions = "--";

const OptionDef* Named(std::string_view name) {
    const auto it = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const OptionDef& o) {
        return name == o.name || (o.shortName && name == o.shortName);
    });
    return it == std::end(kOptions) ? nullptr : &*it;
}

// The bytes of the UTF-8 character that starts with lead; the arguments are valid UTF-8.
std::size_t CharacterLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    return byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
}

std::string Dashed(std::string_view name) { return (name.size() == 1 ? "-" : "--") + std::string(name); }

bool TakesValue(const std::string& argument) {
    return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const OptionDef& o) {
        return o.valueName && (argument == std::string("--") + o.name ||
                               (o.shortName && argument == std::string("-") + o.shortName));
    });
}

void RefuseMalformedText(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!IsValidUtf8(args[i]))
            throw UsageError{"argument " + std::to_string(i + 1) + " is not valid UTF-8"};
}

}  // namespace

LabelsArguments::LabelsArguments(const std::vector<std::string>& args) {
    RefuseMalformedText(args);
    std::optional<std::string> unknown, fault;
    bool missingValue = false;
    bool optionsEnded = false;
    // An option's value in the next argument.
    const auto take = [&](const OptionDef& o, std::size_t& i) {
        if (i + 1 < args.size()) {
            given_.push_back({o.name, args[++i]});
        } else {
            missingValue = true;
            if (!fault) fault = "Missing value after '" + Dashed(o.name) + "'.";
        }
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view argument = args[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            operands_.push_back(args[i]);
        } else if (argument == kEndOfOptions) {
            optionsEnded = true;
        } else if (argument.starts_with(kEndOfOptions)) {
            const std::string_view body = argument.substr(2);
            const std::size_t equals = body.find('=');
            const std::string_view name = body.substr(0, equals);
            const OptionDef* o = Named(name);
            if (!o) {
                if (!unknown) unknown = Dashed(name);
            } else if (o->valueName) {
                if (equals == std::string_view::npos) take(*o, i);
                else given_.push_back({o->name, std::string(body.substr(equals + 1))});
            } else if (equals != std::string_view::npos) {
                if (!fault) fault = "Unexpected value after '" + Dashed(name) + "'.";
            } else {
                given_.push_back({o->name, {}});
            }
        } else {
            // Short options run together: a flag, or an option taking the rest as its value.
            for (std::size_t at = 1; at < argument.size(); ++at) {
                const std::string_view name = argument.substr(at, 1);
                const OptionDef* o = Named(name);
                if (!o) {
                    // Named whole in the message: a character of several bytes, not its first byte.
                    const std::size_t length = CharacterLength(argument[at]);
                    if (!unknown) unknown = std::string("-").append(argument.substr(at, length));
                    at += length - 1;
                    continue;
                }
                const std::string_view rest = argument.substr(at + 1);
                if (o->valueName) {
                    if (rest.empty()) take(*o, i);
                    else given_.push_back({o->name, std::string(rest.substr(rest.starts_with('=') ? 1 : 0))});
                    break;
                }
                if (rest.starts_with('=')) {
                    if (!fault) fault = "Unexpected value after '" + Dashed(name) + "'.";
                    break;
                }
                given_.push_back({o->name, {}});
            }
        }
    }
    if (unknown) throw UsageError{"unknown option " + *unknown + " (see --help)"};
    // Only the last argument can lack its value: any other has one after it.
    if (missingValue && TakesValue(args.back())) throw UsageError{args.back() + " needs a value"};
    if (fault) throw UsageError{*fault};
    // One value for one setting: a second one would leave the user guessing which counts.
    for (const OptionDef& o : kOptions)
        if (std::count_if(given_.begin(), given_.end(), [&](const Given& g) { return g.name == o.name; }) > 1)
            throw UsageError{"--" + std::string(o.name) + " is given more than once"};
}

bool LabelsArguments::Has(std::string_view name) const {
    return std::any_of(given_.begin(), given_.end(), [&](const Given& g) { return g.name == name; });
}

std::optional<std::string> LabelsArguments::Text(std::string_view name) const {
    const auto it = std::find_if(given_.begin(), given_.end(), [&](const Given& g) { return g.name == name; });
    if (it == given_.end()) return std::nullopt;
    return it->value;
}

int LabelsArguments::Number(std::string_view name, int fallback, int low, int high) const {
    const std::optional<std::string> value = Text(name);
    if (!value) return fallback;
    int n = 0;
    const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), n);
    if (ec != std::errc() || end != value->data() + value->size() || n < low || n > high)
        throw UsageError{"--" + std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high)};
    return n;
}

LabelsTask TaskOf(const LabelsArguments& read) {
    if (read.Has("serial") && (read.Has("list-stock") || read.Has("pattern") || read.Has("alignment-page")))
        throw UsageError{"--serial makes the list to lay out: not with --pattern, --list-stock or --alignment-page"};
    if (read.Has("help")) return LabelsTask::Help;
    if (read.Has("version")) return LabelsTask::Version;
    if (read.Has("list-stock")) return LabelsTask::ListStock;
    if (read.Has("pattern")) return LabelsTask::Pattern;
    if (read.Has("alignment-page")) return LabelsTask::AlignmentPage;
    return LabelsTask::Sheet;
}

bool NamesZpl(std::string_view output) { return EndsInAnyCase(output, kZplExtension); }
bool NamesTspl(std::string_view output) { return EndsInAnyCase(output, kTsplExtension); }
bool NamesEpl(std::string_view output) { return EndsInAnyCase(output, kEplExtension); }

bool WritesPdfOnly(const LabelsArguments& read) {
    const LabelsTask task = TaskOf(read);
    if (task == LabelsTask::ListStock) return true;
    if (task != LabelsTask::Sheet && task != LabelsTask::AlignmentPage) return false;
    if (read.Has("printer") || read.Has("verify") || read.Has("verify-only")) return false;
    if (const std::optional<std::string> format = read.Text("format")) return EqualInAnyCase(*format, "pdf");
    if (const std::string output = read.Text("output").value_or("");
        NamesZpl(output) || NamesTspl(output) || NamesEpl(output))
        return false;
    return std::none_of(read.Operands().begin(), read.Operands().end(),
                        [](const std::string& operand) { return SpreadsheetKind(operand).has_value(); });
}

SymbolOptions ReadSymbolOptions(const LabelsArguments& read) {
    SymbolOptions s;
    s.edition = read.Has("basic") ? Edition::Basic : Edition::FullAscii;
    s.maxChars = read.Number("max-chars", 10, 1, 22);
    s.checkCharacter = read.Has("check-character");
    s.captionShowsCheck = read.Has("caption-check");
    if (s.captionShowsCheck && !s.checkCharacter) throw UsageError{"--caption-check needs --check-character"};
    return s;
}

std::string PatternValue(const LabelsArguments& read) {
    if (read.Operands().size() != 1) throw UsageError{"--pattern takes one VALUE"};
    return read.Operands().front();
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
        "as Code 39 labels in a PDF (or ZPL II, TSPL2 or EPL2 for a label printer) or, with --printer, as one print job.\n";
    for (const OptionDef& o : kOptions) {
        std::string names = o.shortName ? std::string("-").append(o.shortName).append(", ") : std::string("    ");
        names.append("--").append(o.name);
        if (o.valueName) names += " V";
        text += "  " + names + std::string(names.size() < 22 ? 22 - names.size() : 1, ' ') + o.help + "\n";
    }
    text +=
        "Environment:\n"
        "  VARRICK_LABELS_RESIDENT=S  for a script that runs this once a label: a run that only writes a PDF\n"
        "                        leaves its job waiting S seconds (1 to 86400) in $XDG_RUNTIME_DIR for the next\n"
        "                        such run of the same user and environment, which it then serves at once\n";
    return text;
}
