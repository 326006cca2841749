#pragma once
#include <iosfwd>
#include <memory>

#include "threads/progress.h"

// Progress as one line on a terminal, "what N of M", rewritten in place as the work
// goes on and ended when it is done.
class TerminalProgress : public Progress {
public:
    TerminalProgress(std::ostream& out, const char* what) : out_(out), what_(what) {}
    ~TerminalProgress() override;
    bool Report(int done, int total) override;

private:
    std::ostream& out_;
    const char* what_;
    int shown_ = -1;
};

// Progress on err when err is a terminal; otherwise none, so that logs and pipes get
// nothing but the messages.
std::unique_ptr<Progress> ProgressOnTerminal(std::ostream& err, bool terminal, const char* what);
