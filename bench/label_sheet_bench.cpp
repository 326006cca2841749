// How long a large label sheet takes: layout alone, and layout plus the PDF.
#include <benchmark/benchmark.h>

#include <QDir>

#include "layout/label_pages.h"
#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "printing/stock_paper.h"
#include "page/page_output.h"
#include "text/big5.h"

namespace {

std::vector<std::string> Entries(int count) {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        entries.push_back("LOT-" + std::to_string(100000 + i) + ";" + Big5("庫存品項") + std::to_string(i));
    return entries;
}

void BM_LayoutLabels(benchmark::State& state) {
    const auto entries = Entries(static_cast<int>(state.range(0)));
    const std::vector<bool> selected(entries.size(), true);
    for (auto _ : state) {
        PageDocument doc(PdfPrinterGeometry(1200, QPageSize(QPageSize::A4)));
        const LabelPages pages(doc, entries, selected, LabelSettings{});
        PageDocument scratch(doc.Printer());
        for (int n = 1; n <= pages.PageCount(); ++n) benchmark::DoNotOptimize(pages.Page(n, scratch).Ops().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutLabels)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LayoutAndWritePdf(benchmark::State& state) {
    const auto entries = Entries(static_cast<int>(state.range(0)));
    const std::vector<bool> selected(entries.size(), true);
    const std::string path = QDir::tempPath().toStdString() + "/varrick-bench.pdf";
    for (auto _ : state) {
        PageDocument doc(PdfPrinterGeometry(1200, QPageSize(QPageSize::A4)));
        doc.MakePagesFrom(std::make_unique<LabelPages>(doc, entries, selected, LabelSettings{}), 1);
        WritePdf(doc, path);
    }
    QFile::remove(QString::fromStdString(path));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutAndWritePdf)->Arg(10000)->Unit(benchmark::kMillisecond);

// A sheet of N x N small labels, as a user's template may have it: its slots and first
// page should cost time in proportion to its labels.
void BM_StockSheetOfManyLabels(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    LabelStock stock;
    stock.brand = "Bench";
    stock.part = "Grid";
    stock.width = 40'000;
    stock.height = 20'000;
    stock.paperWidth = 42'000LL * n;
    stock.paperHeight = 22'000LL * n;
    stock.layouts.push_back({n, n, 1'000, 1'000, 42'000, 22'000});
    const std::vector<std::string> entries{"A1", "B2", "C3"};
    LabelSettings settings;
    settings.narrowWidth = 2;
    for (auto _ : state) {
        PageDocument doc(StockPaperGeometry(stock, 203));
        const StockPages pages(doc, stock, entries, std::vector<bool>(entries.size(), true), settings);
        PageDocument scratch(doc.Printer());
        benchmark::DoNotOptimize(pages.Page(1, scratch).Ops().size());
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_StockSheetOfManyLabels)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
