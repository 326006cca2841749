// How long a large label sheet takes: layout alone, and layout plus the PDF.
#include <benchmark/benchmark.h>

#include <QDir>

#include "layout/label_layout.h"
#include "page/page_document.h"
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
        LayoutLabels(doc, entries, selected, LabelSettings{});
        doc.ClosePage();
        benchmark::DoNotOptimize(doc.FPages.size());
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
        LayoutLabels(doc, entries, selected, LabelSettings{});
        doc.ClosePage();
        WritePdf(doc, path);
    }
    QFile::remove(QString::fromStdString(path));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutAndWritePdf)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
