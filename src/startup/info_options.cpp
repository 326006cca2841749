#include "startup/info_options.h"

#include <string_view>

namespace {

struct ProgramNames {
    Edition edition;
    const char* program;
    const char* encodes;
};

const ProgramNames kPrograms[] = {
    {Edition::FullAscii, "varrick", "any 7-bit character (full-ASCII edition)"},
    {Edition::Basic, "varrick-basic", "the 43 data characters of Code 39 (basic edition)"},
};

const ProgramNames& NamesOf(Edition edition) {
    for (const ProgramNames& names : kPrograms)
        if (names.edition == edition) return names;
    return kPrograms[0];
}

}  // namespace

std::optional<std::string> InfoOptionText(int argc, const char* const* argv, Edition edition) {
    if (argc != 2) return std::nullopt;
    const std::string_view option = argv[1];
    const ProgramNames& names = NamesOf(edition);
    if (option == "--version") return std::string(names.program) + " " VARRICK_VERSION "\n";
    if (option == "--help" || option == "-h")
        return std::string("usage: ") + names.program +
               "\n"
               "Opens the window that keeps a list of barcode entries and prints them as Code 39\n"
               "labels; its barcodes encode " +
               names.encodes +
               ".\n"
               "  -h, --help     show this help\n"
               "      --version  show the program's version\n"
               "varrick-labels lays out and prints a list from the command line.\n";
    return std::nullopt;
}
