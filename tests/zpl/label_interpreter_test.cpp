// TSPL2 and EPL2 as printers draw them, by the tests' own interpreters written from the
// printers' manuals: every label reads back with zbar, every narrow element is n dots and
// every wide one 3n, and the printer's label is the page's dot for dot, bars and caption.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <algorithm>
#include <set>

#include "layout/label_draw.h"
#include "layout/label_pages.h"
#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "printing/printer_language.h"
#include "printing/stock_paper.h"
#include "support/epl_interpreter.h"
#include "support/image_probe.h"
#include "support/stock_table.h"
#include "support/tspl_interpreter.h"
#include "text/big5.h"
#include "zpl/language_writer.h"
#include "zpl/zpl_label.h"
#include "zpl/zpl_resolution.h"

namespace label_interpreter_test {
namespace {

enum class Layout { Grid, Roll, Turned, TwoAcross };

struct InterpretedCase {
    const char* name;
    Edition edition;
    int dpi;
    int narrowTenths;
    int narrowDots;
    Layout layout;
};

// 3 dots at 12 dots a millimetre is no whole number of tenths of a millimetre (0.254 mm).
const InterpretedCase kCases[] = {
    {"full_8_roll_1", Edition::FullAscii, 203, 1, 1, Layout::Roll},
    {"full_8_roll_2", Edition::FullAscii, 203, 2, 2, Layout::Roll},
    {"full_8_roll_3", Edition::FullAscii, 203, 4, 3, Layout::Roll},
    {"full_8_roll_4", Edition::FullAscii, 203, 5, 4, Layout::Roll},
    {"basic_12_roll_1", Edition::Basic, 300, 1, 1, Layout::Roll},
    {"basic_12_roll_2", Edition::Basic, 300, 2, 2, Layout::Roll},
    {"basic_12_roll_4", Edition::Basic, 300, 3, 4, Layout::Roll},
    {"full_12_roll_4", Edition::FullAscii, 300, 3, 4, Layout::Roll},
    {"basic_8_roll_3", Edition::Basic, 203, 4, 3, Layout::Roll},
    {"full_8_turned_2", Edition::FullAscii, 203, 2, 2, Layout::Turned},
    {"basic_12_turned_4", Edition::Basic, 300, 3, 4, Layout::Turned},
    {"full_8_grid_2", Edition::FullAscii, 203, 2, 2, Layout::Grid},
    {"basic_12_grid_1", Edition::Basic, 300, 1, 1, Layout::Grid},
    {"full_8_across_2", Edition::FullAscii, 203, 2, 2, Layout::TwoAcross},
    {"basic_12_across_4", Edition::Basic, 300, 3, 4, Layout::TwoAcross},
};

std::vector<std::string> EntriesOf(Edition edition) {
    if (edition == Edition::FullAscii) return {"Ab;" + Big5("說明"), "x$;" + Big5("品"), "7 /;"};
    return {"A-1;" + Big5("中文"), "%.;" + Big5("貨"), "Z +;"};
}

LabelStock TallLabel() {
    LabelStock tall = RollLabel();
    tall.part = "Tall 36x89";
    tall.paperWidth = tall.width = 36'000;
    tall.paperHeight = tall.height = 89'000;
    return tall;
}

// Two 40 x 25 mm labels across an 84 mm liner, 2 mm apart.
LabelStock TwoAcross() {
    LabelStock roll = RollLabel();
    roll.part = "Roll 2 across";
    roll.paperWidth = 84'000;
    roll.width = 40'000;
    roll.paperHeight = roll.height = 25'000;
    roll.layouts = {{2, 1, 1'000, 0, 42'000, 0}};
    return roll;
}

// A printer label as the page draws it: its dots and the marks of its labels, in it.
struct ModelLabel {
    QImage image;
    std::vector<LabelMark> marks;
};

// Each printer label drawn alone as the page draws its labels: one label, or a row across the liner.
std::vector<ModelLabel> ModelLabels(const LabelSheet& sheet, const PrinterGeometry& printer) {
    std::vector<ModelLabel> labels;
    PageDocument scratch(printer);
    scratch.sd_FontSize(kCaptionPoints);
    QRect current;
    const auto finish = [&] {
        if (current.isNull() || scratch.FPage->Marks().empty()) return;
        ModelLabel model{QImage(current.size(), QImage::Format_Grayscale8), {}};
        model.image.fill(0xFF);
        QPainter painter(&model.image);
        painter.translate(-current.topLeft());
        scratch.FPage->Play(painter);
        for (LabelMark mark : scratch.FPage->Marks()) {
            mark.bars.translate(-current.topLeft());
            model.marks.push_back(mark);
        }
        labels.push_back(std::move(model));
    };
    for (int n = 1; n <= sheet.PageCount(); ++n) {
        sheet.ForEachLabel(n, [&](std::string_view entry, const LabelSlot& slot) {
            const QRect rect = sheet.Media().linerDots > 0
                                   ? QRect(0, slot.rect.top(), sheet.Media().linerDots, slot.rect.height())
                                   : ZplLabelRect(slot, sheet.Look());
            if (rect != current) {
                finish();
                scratch.FPage->Clear();
                current = rect;
            }
            DrawLabel(scratch, entry, slot, sheet.Look());
        });
        finish();  // a page's last printer label ends with it
        current = QRect();
    }
    return labels;
}

// Dark and light runs of one row between two columns, from the first dark dot to the last.
std::vector<int> Runs(const QImage& image, int y, int from, int to) {
    std::vector<int> runs;
    while (from <= to && !IsDark(image, from, y)) ++from;
    while (to >= from && !IsDark(image, to, y)) --to;
    for (int x = from; x <= to;) {
        const bool dark = IsDark(image, x, y);
        int end = x;
        while (end <= to && IsDark(image, end, y) == dark) ++end;
        runs.push_back(end - x);
        x = end;
    }
    return runs;
}

void PrintTo(const InterpretedCase& c, std::ostream* os) { *os << c.name; }

class Interpreted : public testing::TestWithParam<InterpretedCase> {};

TEST_P(Interpreted, EveryLabelReadsBackOnThePagesDots) {
    const InterpretedCase& c = GetParam();
    LabelSettings settings;
    settings.edition = c.edition;
    settings.narrowWidth = c.narrowTenths;
    std::vector<std::string> entries = EntriesOf(c.edition);
    const std::vector<bool> selected(entries.size(), true);
    const LabelStock stock = c.layout == Layout::Turned ? TallLabel() : c.layout == Layout::TwoAcross ? TwoAcross() : RollLabel();
    PrinterGeometry printer = c.layout == Layout::Grid ? PdfPrinterGeometry(c.dpi, QPageSize(QPageSize::A4))
                                                       : StockPaperGeometry(stock, c.dpi);
    printer.wholeDots = true;
    PageDocument document(printer);
    std::unique_ptr<LabelSheet> sheet;
    if (c.layout != Layout::Grid)
        sheet = std::make_unique<StockPages>(document, stock, entries, selected, settings);
    else
        sheet = std::make_unique<LabelPages>(document, entries, selected, settings);
    const std::vector<ModelLabel> model = ModelLabels(*sheet, printer);
    const bool turned = c.layout == Layout::Turned;

    for (const PrinterLanguage language : {PrinterLanguage::Tspl, PrinterLanguage::Epl}) {
        SCOPED_TRACE(LanguageWord(language));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_EQ(WriteLabels(language, *sheet, printer, buffer), static_cast<long long>(entries.size()));
        const std::string stream = buffer.data().toStdString();
        InterpretedJob job;
        try {
            job = language == PrinterLanguage::Tspl ? InterpretTspl(stream, c.dpi) : InterpretEpl(stream, c.dpi);
        } catch (const std::runtime_error& e) {
            FAIL() << e.what();
        }
        ASSERT_EQ(job.labels.size(), model.size());
        for (std::size_t i = 0; i < model.size(); ++i) {
            SCOPED_TRACE("printer label " + std::to_string(i + 1));
            const ModelLabel& m = model[i];
            EXPECT_EQ(job.labels[i].copies, 1);
            // A turned label comes out of the printer upright: turned back, it lies as laid out.
            // The printer may take a millimetre size a dot larger than the dots wholly on
            // the label: only the label counts.
            const QSize onPrinter = turned ? m.image.size().transposed() : m.image.size();
            QImage p = job.labels[i].dots.copy(0, 0, onPrinter.width(), onPrinter.height());
            if (turned) p = p.transformed(QTransform().rotate(-90));
            const int width = std::min(p.width(), m.image.width()), height = std::min(p.height(), m.image.height());
            std::vector<std::string> read = DecodeSymbols(p), expected;
            for (const LabelMark& mark : m.marks) expected.push_back(mark.symbols.substr(1, mark.symbols.size() - 2));
            std::sort(read.begin(), read.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(read, expected);
            for (const LabelMark& mark : m.marks)
                for (const int y : {mark.bars.top(), mark.bars.center().y(), mark.bars.bottom()}) {
                    const std::vector<int> runs = Runs(p, y, mark.bars.left(), mark.bars.right());
                    EXPECT_EQ(std::set<int>(runs.begin(), runs.end()), (std::set<int>{c.narrowDots, 3 * c.narrowDots}));
                    EXPECT_EQ(runs, Runs(m.image, y, mark.bars.left(), mark.bars.right()));
                }
            int differ = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) differ += IsDark(p, x, y) != IsDark(m.image, x, y);
            EXPECT_EQ(differ, 0) << "dots unlike the page's";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditionsGridRollsAndTurned, Interpreted, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<InterpretedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace label_interpreter_test
