// The main window's list with many entries, driven as the user drives it: load a list,
// select all, add two entries, delete one, then add a numbered run as long as the list.
// Prints the time of each step, and the peak resident memory before and after the run.
//
//   build/bin/bench_long_list [ENTRIES]     default 100000
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <cstdio>
#include <deque>
#include <fstream>
#include <string>

#include "mainwindow/bar_main.h"
#include "ui/application.h"
#include "symbology/duplicate_values.h"
#include "ui/dialogs.h"

namespace {

// Answers the open dialog with the list and the input query from a script.
class ListDialogs : public Dialogs {
public:
    explicit ListDialogs(std::string list) : list_(std::move(list)) {}
    void Warning(const std::string&, const std::string&) override { std::fprintf(stderr, "warning\n"); }
    void Error(const std::string&, const std::string&) override { std::fprintf(stderr, "error\n"); }
    bool InputQuery(const std::string&, const std::string&, std::string& value) override {
        if (inputs.empty()) return false;
        value = inputs.front();
        inputs.pop_front();
        return true;
    }
    std::optional<std::string> OpenFile() override { return list_; }
    std::optional<std::string> SaveFile(const std::string&) override { return std::nullopt; }
    bool PrinterSetup() override { return false; }
    std::optional<PrintChoice> AskPrint(int) override { return std::nullopt; }
    bool Confirm(const std::string&, const std::string&) override { return false; }
    std::unique_ptr<Progress> StartProgress(const std::string&) override { return nullptr; }
    std::optional<StockChoice> ChooseStock(const StockCatalogue&, const StockChoice&, StockFit&) override { return std::nullopt; }
    // The benchmark's list is never saved: whatever was typed is let go.
    UnsavedAnswer AskUnsaved(const std::string&, const std::string&) override { return {UnsavedChoice::Discard, true}; }
    std::optional<ListSaveChoice> SaveList() override { return std::nullopt; }
    std::optional<SheetChoice> ChooseSheetColumns(const Spreadsheet&, const SheetChoice&) override { return std::nullopt; }
    std::optional<SerialChoice> AskSerialRun(const SerialChoice&, const SerialPreview& preview) override {
        shown = preview(serial).text;
        return serial;
    }

    std::deque<std::string> inputs;
    SerialChoice serial;
    std::string shown;

private:
    std::string list_;
};

// The process's peak resident memory so far, in kilobytes.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:" && status >> value) return value;
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

template <typename Step>
double Milliseconds(Step&& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VarrickApplication app(argc, argv);
    const int count = argc > 1 ? std::stoi(argv[1]) : 100000;

    QTemporaryFile list;
    list.open();
    for (int i = count; i > 0; --i)
        list.write(((i % 2 ? "item" : "ITEM") + std::to_string(i) + ";box\n").c_str());
    list.flush();
    ListDialogs dialogs(list.fileName().toStdString());
    app.SetDialogs(&dialogs);
    TfmBarCode form(Edition::FullAscii, dialogs);
    form.show();
    QApplication::processEvents();

    dialogs.inputs = {"item50000x", "ITEM00"};
    std::printf("entries %d\n", count);
    std::printf("load and sort       %8.1f ms\n", Milliseconds([&] { form.bbnOpenClick(); }));
    std::printf("select all          %8.1f ms\n", Milliseconds([&] { form.SelectAllEntries(); }));
    std::printf("repeated values     %8.1f ms\n",
                Milliseconds([&] { FindDuplicateValues(form.Entries(), Edition::FullAscii); }));
    std::printf("add two             %8.1f ms\n", Milliseconds([&] {
                    form.btAddClick();
                    form.btAddClick();
                }));
    std::printf("delete one          %8.1f ms\n", Milliseconds([&] { form.btDeleteClick(); }));
    std::printf("peak resident       %8.1f MB\n", PeakResidentKb() / 1024.0);
    dialogs.serial.format = "R-#######";
    dialogs.serial.start = "0";
    dialogs.serial.byCount = true;
    dialogs.serial.count = std::to_string(count);
    std::printf("add a run of %-7d%8.1f ms\n", count, Milliseconds([&] { form.btSerialClick(); }));
    std::printf("entries now         %8zu\n", form.Entries().size());
    std::printf("peak resident       %8.1f MB\n", PeakResidentKb() / 1024.0);
    return 0;
}
