#pragma once
#include <memory>
#include <ostream>
#include <string>

#include "verify/label_verify.h"

class PageDocument;
class Progress;

// What reading a sheet back found: whether every label read, and when not, what to
// tell on stderr (UTF-8 lines).
struct SheetVerdict {
    bool allRead = true;
    std::string report;
};

constexpr int kExitLabelsFail = 3;

// One line per failing label: its page, row and column (from 1), its value and what was read.
std::string FailureReport(const Verification& result);

// Reads back every label of a laid-out sheet; when all read, says so on out, and when any
// fails, the verdict's report lists them. `withheld` says what is then not done
// ("nothing written"). The progress, if any, is ended before the verdict is told.
SheetVerdict VerifySheet(const PageDocument& document, const std::string& withheld, std::ostream& out,
                 std::unique_ptr<Progress> progress = nullptr);
