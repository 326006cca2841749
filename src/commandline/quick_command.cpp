#include "commandline/quick_command.h"

#include "commandline/labels_exit.h"
#include "symbology/code39.h"
#include "symbology/entries.h"
#include "symbology/selection_check.h"
#include "text/big5.h"

std::optional<int> RunQuickLabelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool needsMore = false;
    const int exit = ExitOf(
        [&] {
            const LabelsArguments read(args);
            switch (TaskOf(read)) {
                case LabelsTask::Help: out << LabelsUsage(); return 0;
                case LabelsTask::Version: out << VersionLine(); return 0;
                case LabelsTask::Pattern: return PrintPattern(ReadSymbolOptions(read), PatternValue(read), out);
                case LabelsTask::ListStock:
                case LabelsTask::Sheet:
                case LabelsTask::AlignmentPage: break;
            }
            needsMore = true;
            return 0;
        },
        err);
    if (needsMore) return std::nullopt;
    return exit;
}

std::string VersionLine() { return "varrick-labels " VARRICK_VERSION "\n"; }

int PrintPattern(const SymbolOptions& s, const std::string& value, std::ostream& out) {
    const std::string entry = Utf8ToBig5(value);
    CheckEntry(entry, 1, s.edition, s.maxChars);
    const SplitResult split = SplitEntry(entry);
    if (!IsDrawableValue(split.value))
        throw Warning(WarningText(SelectionVerdict::NothingPrintable));
    const std::string symbols =
        EncodeValue(split.value, s.edition, s.checkCharacter ? CheckCharacter::Modulo43 : CheckCharacter::None);
    out << symbols << '\n';
    for (std::size_t i = 0; i < symbols.size(); ++i)
        out << (i ? " " : "") << ElementPattern(symbols[i]);
    out << '\n';
    return 0;
}
