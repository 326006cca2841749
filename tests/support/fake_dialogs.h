#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/spreadsheet.h"
#include "ui/dialogs.h"

// A print dialog's answer of pages first to last, once, in order.
inline PrintChoice PageRangeChoice(int first, int last) {
    PrintChoice choice;
    choice.spans = {{first, last}};
    return choice;
}

// Records every box and answers every question from a script; never blocks.
class FakeDialogs : public Dialogs {
public:
    struct Box {
        std::string text;
        std::string title;
        bool operator==(const Box&) const = default;
    };
    struct Query {
        std::string title;
        std::string prompt;
        std::string value;  // what the field held when it opened
    };

    std::vector<Box> warnings;
    std::vector<Box> errors;
    std::vector<Box> confirmations;
    std::deque<bool> confirmAnswers;
    std::vector<Query> queries;
    int openDialogs = 0;
    std::deque<std::optional<std::string>> inputAnswers;  // nothing: cancelled
    std::deque<std::optional<std::string>> openAnswers;   // nothing: cancelled
    std::deque<std::optional<std::string>> saveAnswers;   // nothing: cancelled
    std::deque<bool> setupAnswers;                        // what a confirmed set-up does is up to the test
    std::function<void()> onPrinterSetup;
    std::deque<std::optional<PrintChoice>> printAnswers;  // nothing: cancelled
    std::vector<int> printDialogPages;                    // the page count each print dialog was given
    struct ProgressSeen {
        std::string text;
        std::vector<std::pair<int, int>> reports;  // done, total
    };
    std::vector<ProgressSeen> progress;
    // Answers each report: false presses the cancel button. Unset: the work goes on.
    std::function<bool(int done, int total)> onProgress;
    std::vector<StockChoice> stockOpenedOn;           // what each stock chooser opened on
    std::deque<std::optional<StockChoice>> stockAnswers;  // nothing: cancelled
    std::vector<StockFit> stockFitsSeen;                  // what each stock chooser was told of the list
    std::deque<int> stockNarrowAnswers;                   // a narrow width the user took there; none: unchanged
    std::vector<Box> unsavedQuestions;                     // asked before unsaved entries go
    std::deque<UnsavedAnswer> unsavedAnswers;
    std::deque<std::optional<ListSaveChoice>> listSaveAnswers;  // nothing: cancelled
    struct SheetDialogSeen {
        SheetChoice current;                  // what it opened on
        std::vector<std::string> sheets;      // a workbook's sheets
        std::vector<SheetPreviewRow> preview;  // the first rows of the sheet it opened on
    };
    std::vector<SheetDialogSeen> sheetDialogs;
    std::deque<std::optional<SheetChoice>> sheetAnswers;  // nothing: cancelled
    std::deque<std::optional<SerialChoice>> serialAnswers;  // nothing: cancelled
    std::vector<SerialChoice> serialOpenedOn;            // what each serial dialog opened on
    std::vector<SerialShown> serialShown;                 // what it showed for the answer given

    void Warning(const std::string& text, const std::string& title) override { warnings.push_back({text, title}); }
    void Error(const std::string& text, const std::string& title) override { errors.push_back({text, title}); }
    bool Confirm(const std::string& text, const std::string& title) override {
        confirmations.push_back({text, title});
        return Next(confirmAnswers, "question").value_or(false);
    }
    bool InputQuery(const std::string& title, const std::string& prompt, std::string& value) override {
        queries.push_back({title, prompt, value});
        const std::optional<std::string> answer = Next(inputAnswers, "input query").value_or(std::nullopt);
        if (answer)
            value = *answer;
        return answer.has_value();
    }
    std::optional<std::string> OpenFile() override {
        ++openDialogs;
        return Next(openAnswers, "open dialog").value_or(std::nullopt);
    }

    std::optional<std::string> SaveFile(const std::string&) override { return Next(saveAnswers, "save dialog").value_or(std::nullopt); }
    bool PrinterSetup() override {
        const std::optional<bool> answer = Next(setupAnswers, "printer setup");
        if (answer.value_or(false) && onPrinterSetup)
            onPrinterSetup();
        return answer.value_or(false);
    }
    std::optional<PrintChoice> AskPrint(int pageCount) override {
        printDialogPages.push_back(pageCount);
        if (printAnswers.empty()) {
            ADD_FAILURE() << "unscripted print dialog";
            return std::nullopt;
        }
        // Taken out of the optional first: copying a maybe-empty optional whole is what
        // GCC 12 takes for a read of uninitialized memory.
        if (!printAnswers.front()) {
            printAnswers.pop_front();
            return std::nullopt;
        }
        PrintChoice answer = std::move(*printAnswers.front());
        printAnswers.pop_front();
        return answer;
    }

    std::optional<StockChoice> ChooseStock(const StockCatalogue&, const StockChoice& current, StockFit& fit) override {
        stockOpenedOn.push_back(current);
        stockFitsSeen.push_back(fit);
        if (!stockNarrowAnswers.empty()) {
            fit.narrowWidth = stockNarrowAnswers.front();
            stockNarrowAnswers.pop_front();
        }
        return Next(stockAnswers, "stock chooser").value_or(std::nullopt);
    }

    UnsavedAnswer AskUnsaved(const std::string& text, const std::string& title) override {
        unsavedQuestions.push_back({text, title});
        return Next(unsavedAnswers, "question about unsaved entries").value_or(UnsavedAnswer{});
    }
    std::optional<ListSaveChoice> SaveList() override {
        return Next(listSaveAnswers, "save list dialog").value_or(std::nullopt);
    }
    std::optional<SheetChoice> ChooseSheetColumns(const Spreadsheet& sheet, const SheetChoice& current) override {
        sheetDialogs.push_back({current, sheet.SheetNames(), sheet.Preview(current.sheet, 5)});
        return Next(sheetAnswers, "sheet columns dialog").value_or(std::nullopt);
    }
    std::optional<SerialChoice> AskSerialRun(const SerialChoice& initial, const SerialPreview& preview) override {
        serialOpenedOn.push_back(initial);
        std::optional<SerialChoice> answer = Next(serialAnswers, "serial dialog").value_or(std::nullopt);
        serialShown.push_back(preview(answer.value_or(initial)));
        return answer;
    }

    std::unique_ptr<Progress> StartProgress(const std::string& text) override {
        progress.push_back({text, {}});
        return std::make_unique<Recorder>(*this, progress.size() - 1);
    }

private:
    class Recorder : public Progress {
    public:
        Recorder(FakeDialogs& owner, std::size_t index) : owner_(owner), index_(index) {}
        bool Report(int done, int total) override {
            owner_.progress[index_].reports.emplace_back(done, total);
            return !owner_.onProgress || owner_.onProgress(done, total);
        }

    private:
        FakeDialogs& owner_;
        std::size_t index_;
    };

    template <typename T>
    static std::optional<T> Next(std::deque<T>& script, const char* what) {
        if (script.empty()) {
            ADD_FAILURE() << "unscripted " << what;
            return std::nullopt;
        }
        T answer = script.front();
        script.pop_front();
        return answer;
    }

};
