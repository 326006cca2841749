#include "commandline/sheet_verify.h"

#include "text/big5.h"
#include "threads/progress.h"

namespace {

std::string Quoted(const std::string& utf8) { return "\"" + utf8 + "\""; }

std::string WhatWasRead(const std::vector<std::string>& read) {
    if (read.empty()) return "nothing";
    std::string text;
    for (std::size_t i = 0; i < read.size(); ++i)
        text += (i == 0 ? "" : i + 1 == read.size() ? " and " : ", ") + Quoted(read[i]);
    return text;
}

}  // namespace

std::string FailureReport(const Verification& result) {
    std::string report;
    for (const LabelVerdict& v : result.labels) {
        if (v.outcome != LabelOutcome::Failed) continue;
        // A label whose bars do not carry its value reads as what a scanner makes of them.
        const std::string read = v.valueDiffers ? Quoted(Big5ToUtf8(v.mark.carried)) : WhatWasRead(v.read);
        report += "varrick-labels: page " + std::to_string(v.page) + ", row " + std::to_string(v.mark.row + 1) +
                  ", column " + std::to_string(v.mark.column + 1) + ": value " + Quoted(Big5ToUtf8(v.mark.value)) +
                  (v.offLabel ? std::string(" ") + kOffLabelReason : " reads as " + read) + "\n";
    }
    return report;
}

SheetVerdict VerifySheet(const PageDocument& document, const std::string& withheld, std::ostream& out,
                 std::unique_ptr<Progress> progress) {
    const Verification result = VerifyDocument(document, progress.get());
    progress.reset();
    const int failed = result.Failed();
    if (failed > 0)
        return {false, FailureReport(result) + "varrick-labels: " + std::to_string(failed) + " of " +
                           std::to_string(result.Total()) + " labels cannot be read; " + withheld + "\n"};
    out << "verified " << result.Total() << " label" << (result.Total() == 1 ? "" : "s") << ": all read back\n";
    return {};
}
