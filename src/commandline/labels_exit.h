#pragma once
#include <functional>
#include <ostream>
#include <stdexcept>

// How varrick-labels ends: each kind of failure with its exit code and its words.

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

// Input and output that fail: the file, the PDF, the print queue or its job (UTF-8).
struct IoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A selection with nothing to print: said as it stands, with no error's full stop (Big5).
struct Warning : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nothing to list, said in UTF-8 with the text as typed and the folder as named.
struct NothingListed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs task and returns its exit code; a failure is told on err (UTF-8) and gives its own.
int ExitOf(const std::function<int()>& task, std::ostream& err);
