// Reading back every label of a large sheet against writing the same sheet as a PDF,
// both at 300 dpi from one laid-out document: the check should cost at most twice the write.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "layout/label_pages.h"
#include "page/page_document.h"
#include "page/page_output.h"
#include "text/big5.h"
#include "verify/label_verify.h"

namespace {

constexpr int kDpi = 300;

std::unique_ptr<PageDocument> Sheet(int count) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back("LOT-" + std::to_string(100000 + i) + ";" + Big5("庫存品項") + std::to_string(i));
    auto doc = std::make_unique<PageDocument>(PdfPrinterGeometry(kDpi, QPageSize(QPageSize::A4)));
    doc->MakePagesFrom(std::make_unique<LabelPages>(*doc, entries, std::vector<bool>(entries.size(), true),
                                                    LabelSettings{}),
                       1);
    return doc;
}

void BM_WritePdf(benchmark::State& state) {
    const auto doc = Sheet(static_cast<int>(state.range(0)));
    const std::string path = QDir::tempPath().toStdString() + "/varrick-verify-bench.pdf";
    for (auto _ : state) WritePdf(*doc, path);
    QFile::remove(QString::fromStdString(path));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WritePdf)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_VerifyLabels(benchmark::State& state) {
    const auto doc = Sheet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const Verification result = VerifyDocument(*doc);
        if (result.Passed() != result.Total()) state.SkipWithError("a label of the sound sheet failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VerifyLabels)->Arg(10000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
