// The preview of a long list, driven as the user drives it: the main window loads the
// list, "全部預覽" opens the preview, then pages are picked. Prints the time from the
// click to page 1 drawn, the time from picking a page to it drawn (the last page, and
// the median over pages picked at random), and the process's peak resident memory.
//
//   build/bin/bench_preview [ENTRIES]     default 100000
#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "mainwindow/bar_main.h"
#include "preview/fm_preview.h"
#include "preview/printer_client.h"
#include "printing/printer.h"
#include "text/big5.h"
#include "ui/application.h"
#include "ui/dialogs.h"

namespace {

// Answers the open dialog with the list; nothing else is asked.
class ListDialogs : public Dialogs {
public:
    explicit ListDialogs(std::string list) : list_(std::move(list)) {}
    void Warning(const std::string& text, const std::string&) override { std::fprintf(stderr, "warning\n"); (void)text; }
    void Error(const std::string& text, const std::string&) override { std::fprintf(stderr, "error\n"); (void)text; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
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
    std::optional<SerialChoice> AskSerialRun(const SerialChoice&, const SerialPreview&) override { return std::nullopt; }

private:
    std::string list_;
};

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// Milliseconds to show page n and draw it. The page area is drawn into an image, as
// an off-screen platform may skip painting a window nobody sees.
double ShowAndDraw(TFmPreview& preview, int n, QImage* drawn = nullptr) {
    QElapsedTimer timer;
    timer.start();
    preview.ShowPage(n);
    const QImage image = preview.FClient->grab().toImage();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (drawn) *drawn = image;
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VarrickApplication app(argc, argv);
    const int count = argc > 1 ? std::stoi(argv[1]) : 100000;

    QTemporaryFile list;
    list.open();
    for (int i = 0; i < count; ++i)
        list.write(("LOT-" + std::to_string(100000 + i) + ";" + Big5("庫存品項") + std::to_string(i) + "\n").c_str());
    list.flush();
    ListDialogs dialogs(list.fileName().toStdString());
    app.SetDialogs(&dialogs);
    CurrentPrinter::Replace(NewPdfPrinter(QPageSize(QPageSize::A4)));

    TfmBarCode form(Edition::FullAscii, dialogs);
    form.show();
    form.bbnOpenClick();
    const long loadedKb = PeakResidentKb();

    QElapsedTimer sinceClick;
    double firstPageMs = 0, lastPageMs = 0, medianMs = 0;
    int pages = 0;
    std::size_t lastPageOps = 0;
    long lastPageInk = 0;
    QTimer::singleShot(0, [&] {
        TFmPreview& preview = *form.FPreview;
        preview.FClient->grab();
        firstPageMs = sinceClick.nsecsElapsed() / 1e6;
        pages = static_cast<int>(preview.FPages.size());
        QImage drawn;
        lastPageMs = ShowAndDraw(preview, pages, &drawn);
        lastPageOps = preview.FPage->Ops().size();
        lastPageInk = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) lastPageInk += qGray(drawn.pixel(x, y)) < 128;
        std::mt19937 pick(8);
        std::vector<double> times;
        for (int i = 0; i < 21; ++i)
            times.push_back(ShowAndDraw(preview, std::uniform_int_distribution<int>(1, pages)(pick)));
        std::nth_element(times.begin(), times.begin() + 10, times.end());
        medianMs = times[10];
        preview.N4Click();
    });
    sinceClick.start();
    form.bbnPrinterClick();

    std::printf("entries %d, pages %d; last page: %zu drawing operations, %ld dark pixels on screen\n", count,
                pages, lastPageOps, lastPageInk);
    std::printf("click to page 1 drawn      %8.1f ms\n", firstPageMs);
    std::printf("last page picked to drawn  %8.1f ms\n", lastPageMs);
    std::printf("random page, median of 21  %8.1f ms\n", medianMs);
    std::printf("peak resident, list loaded %8.1f MB\n", loadedKb / 1024.0);
    std::printf("peak resident, whole run   %8.1f MB\n", PeakResidentKb() / 1024.0);
    return 0;
}
