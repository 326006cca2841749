#include "commandline/terminal_progress.h"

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

std::unique_ptr<Progress> ProgressOnTerminal(std::ostream& err, bool terminal, const char* what) {
    if (!terminal) return nullptr;
    return std::make_unique<TerminalProgress>(err, what);
}
