#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "commandline/labels_arguments.h"

// varrick-labels' answers that draw nothing: --help, --version, --pattern and bad usage
// its arguments show, with no Qt. Its exit code, or nothing when the arguments ask for more.
std::optional<int> RunQuickLabelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The --version line.
std::string VersionLine();

// --pattern: the symbol string of value (one list entry, checked as entry 1) and the
// elements of each of its characters.
int PrintPattern(const SymbolOptions& symbols, const std::string& value, std::ostream& out);
