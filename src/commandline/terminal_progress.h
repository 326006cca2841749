#pragma once
#include <iosfwd>
#include <memory>

#include "ui/progress.h"

// Progress as one line on a terminal, rewritten in place as pages are done and ended
// when the work is.
class TerminalProgress : public Progress {
public:
    explicit TerminalProgress(std::ostream& out) : out_(out) {}
    ~TerminalProgress() override;
    bool Report(int done, int total) override;

private:
    std::ostream& out_;
    int shown_ = -1;
};

// Progress on err when the process's standard error is a terminal; otherwise none,
// so that logs and pipes get nothing but the messages.
std::unique_ptr<Progress> ProgressOnTerminal(std::ostream& err);
