#include "commandline/terminal_progress.h"

#include <unistd.h>

#include <ostream>

TerminalProgress::~TerminalProgress() {
    if (shown_ >= 0) out_ << '\n' << std::flush;
}

bool TerminalProgress::Report(int done, int total) {
    if (done == shown_) return true;
    shown_ = done;
    out_ << '\r' << what_ << ' ' << done << " of " << total << std::flush;
    return true;
}

std::unique_ptr<Progress> ProgressOnTerminal(std::ostream& err, const char* what) {
    if (!isatty(STDERR_FILENO)) return nullptr;
    return std::make_unique<TerminalProgress>(err, what);
}
