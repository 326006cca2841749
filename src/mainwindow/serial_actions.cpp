// 產生序號: a numbered run asked for in a dialog, checked whole, then added to the list.
#include <algorithm>

#include "mainwindow/bar_main.h"
#include "mainwindow/entry_list_model.h"
#include "symbology/entry_order.h"
#include "symbology/serial_run.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "ui/dialogs.h"

namespace {

const char* const kProgressText = "產生序號";
const char* const kNotANumber = "「%1」不是整數";
const char* const kStartName = "起始值";
const char* const kEndName = "結束值";
const char* const kCountName = "個數";
const char* const kStepName = "間隔";
const char* const kShownRun = "第一個: %1\r最後一個: %2\r共 %3 個";

constexpr int kReportEvery = 16384;  // entries between reports: often enough for a repaint

std::int64_t NumberOf(const std::string& typed, const char* name) {
    if (const std::optional<std::int64_t> n = ParseSerialNumber(typed)) return *n;
    std::string text = Big5(kNotANumber);
    text.replace(text.find("%1"), 2, typed);
    throw AppError(Big5(name) + text);
}

SerialRequest SpecOf(const SerialChoice& c) {
    SerialRequest request;
    request.value = c.byParts ? SerialPattern::FromParts(c.prefix, c.width, c.suffix) : SerialPattern::FromFormat(c.format);
    if (!c.describe.empty()) request.description = SerialPattern::FromFormat(c.describe);
    request.start = NumberOf(c.start, kStartName);
    if (c.byCount)
        request.count = NumberOf(c.count, kCountName);
    else
        request.end = NumberOf(c.end, kEndName);
    request.step = NumberOf(c.step, kStepName);
    return request;
}

std::string Shown(const SerialRun& run) {
    std::string text = Big5(kShownRun);
    for (const auto& [mark, value] : {std::pair{"%1", run.First()}, std::pair{"%2", run.Last()},
                                      std::pair{"%3", std::to_string(run.Count())}})
        text.replace(text.find(mark), 2, value);
    return text;
}

}  // namespace

void TfmBarCode::btSerialClick() {
    ReadEntrySettings();
    const SerialPreview preview = [this](const SerialChoice& choice) -> SerialShown {
        try {
            return {Shown(SerialRun(SpecOf(choice), edition_, FMaxChars)), true};
        } catch (const AppError& e) {
            return {e.message(), false};
        }
    };
    const std::optional<SerialChoice> choice = dialogs_.AskSerialRun(serial_, preview);
    if (!choice) return;
    serial_ = *choice;
    const SerialRun run(SpecOf(*choice), edition_, FMaxChars);

    // The run is made whole before the list changes, so that a cancelled one adds nothing.
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(run.Count()));
    const int total = static_cast<int>(run.Count());
    const std::unique_ptr<Progress> progress = dialogs_.StartProgress(Big5(kProgressText));
    const bool made = run.ForEach([&](std::string_view entry) {
        entries.emplace_back(entry);
        const int done = static_cast<int>(entries.size());
        return !progress || (done % kReportEvery != 0 && done != total) || progress->Report(done, total);
    });
    if (!made) return;
    const std::string first = entries.front();
    unsavedChanges_ += entries.size();
    model_->AddSorted(std::move(entries));
    SelectRow(FindExact(Entries(), first));
    ImBarCodeShow();
}
