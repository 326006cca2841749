#pragma once
#include <optional>
#include <string>

#include "symbology/edition.h"

// What the window programs answer on the command line without opening a window:
// --help (-h) and --version, as the command-line tool does. The text to print, or
// nothing when the arguments ask for the window.
std::optional<std::string> InfoOptionText(int argc, const char* const* argv, Edition edition);
