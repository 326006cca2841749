#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "symbology/edition.h"

// varrick-labels' arguments read as options and operands, with no Qt: what needs nothing
// else (--help, --version, --pattern, and bad usage) is answered before any library the
// drawing takes is loaded.

// A command line that cannot be followed; the message is UTF-8 and names the fault.
struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& text) : std::runtime_error(text), message(text) {}
    std::string message;
};

enum class LabelsTask { Sheet, AlignmentPage, Pattern, ListStock, Help, Version };

// Options as varrick-labels takes them: --name, --name=V or --name V; -h, -o V or -oV, and
// short flags run together; "--" ends the options, "-" alone is an operand. Every
// argument is UTF-8 and no option is given twice. Throws UsageError.
class LabelsArguments {
public:
    explicit LabelsArguments(const std::vector<std::string>& args);

    bool Has(std::string_view name) const;  // by its long name
    std::optional<std::string> Text(std::string_view name) const;
    // A whole number from low to high, fallback when not given.
    int Number(std::string_view name, int fallback, int low, int high) const;
    const std::vector<std::string>& Operands() const { return operands_; }

private:
    struct Given {
        std::string_view name;  // the long name, from the table of options
        std::string value;
    };
    std::vector<Given> given_;
    std::vector<std::string> operands_;
};

// The task the arguments ask for.
LabelsTask TaskOf(const LabelsArguments& arguments);

// An output named so is written in a label printer's language (ZPL II, TSPL2, EPL2),
// unless --format says otherwise.
inline constexpr const char* kZplExtension = ".zpl";
inline constexpr const char* kTsplExtension = ".tspl";
inline constexpr const char* kEplExtension = ".epl";
// Whether the output's name ends so, in any letter case.
bool NamesZpl(std::string_view output);
bool NamesTspl(std::string_view output);
bool NamesEpl(std::string_view output);

// Whether the run writes a PDF, or lists label stock, and nothing more: no print queue,
// a label printer's language, reading labels back or spreadsheet, each of which loads libraries of its own,
// so that a job which has none of them can do it.
bool WritesPdfOnly(const LabelsArguments& arguments);

// Which symbols a value makes, for --pattern and the labels alike.
struct SymbolOptions {
    Edition edition = Edition::FullAscii;
    int maxChars = 10;
    bool checkCharacter = false;
    bool captionShowsCheck = false;
};
SymbolOptions ReadSymbolOptions(const LabelsArguments& arguments);

// --pattern's VALUE.
std::string PatternValue(const LabelsArguments& arguments);

// The --help text.
std::string LabelsUsage();
