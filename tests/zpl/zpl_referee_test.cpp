// ZPL II as an independent renderer draws it: every label reads back with zbar, its bars
// are exactly the dots our page model draws (n and 3n), its caption lies where the page
// puts it, and nothing in an entry reaches the printer as a command.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <fstream>
#include <set>
#include <sstream>

#include "layout/label_draw.h"
#include "layout/label_pages.h"
#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "printing/printer.h"
#include "printing/stock_paper.h"
#include "support/image_probe.h"
#include "support/stock_table.h"
#include "support/test_folder.h"
#include "support/zpl_referee.h"
#include "text/big5.h"
#include "zpl/zpl_graphic.h"
#include "zpl/zpl_label.h"
#include "zpl/zpl_writer.h"

namespace {

enum class Layout { Grid, Roll, Turned };

struct RefereeCase {
    const char* name;
    Edition edition;
    int dpi;
    int narrowTenths;
    int narrowDots;  // what the printer must draw: every narrow element, a third of every wide one
    Layout layout;
    PrinterOffset offset{};
};

// 3 dots at 12 dots a millimetre is no whole number of tenths of a millimetre (0.254 mm).
const RefereeCase kCases[] = {
    {"full_8_roll_1", Edition::FullAscii, 203, 1, 1, Layout::Roll},
    {"full_8_roll_2", Edition::FullAscii, 203, 2, 2, Layout::Roll},
    {"full_8_roll_3", Edition::FullAscii, 203, 4, 3, Layout::Roll},
    {"full_8_roll_4", Edition::FullAscii, 203, 5, 4, Layout::Roll},
    {"full_12_roll_1", Edition::FullAscii, 300, 1, 1, Layout::Roll},
    {"full_12_roll_2", Edition::FullAscii, 300, 2, 2, Layout::Roll},
    {"full_12_roll_4", Edition::FullAscii, 300, 3, 4, Layout::Roll},
    {"basic_8_roll_1", Edition::Basic, 203, 1, 1, Layout::Roll},
    {"basic_8_roll_3", Edition::Basic, 203, 4, 3, Layout::Roll},
    {"basic_12_roll_1", Edition::Basic, 300, 1, 1, Layout::Roll},
    {"basic_12_roll_2", Edition::Basic, 300, 2, 2, Layout::Roll},
    {"basic_12_roll_4", Edition::Basic, 300, 3, 4, Layout::Roll},
    {"full_8_roll_offset", Edition::FullAscii, 203, 2, 2, Layout::Roll, {1'000, 500}},
    {"full_8_turned_2", Edition::FullAscii, 203, 2, 2, Layout::Turned},
    {"basic_12_turned_4", Edition::Basic, 300, 3, 4, Layout::Turned, {500, -300}},
    {"full_8_grid_2", Edition::FullAscii, 203, 2, 2, Layout::Grid},
    {"full_8_grid_3", Edition::FullAscii, 203, 4, 3, Layout::Grid},
    {"full_8_grid_4", Edition::FullAscii, 203, 5, 4, Layout::Grid},
    {"full_12_grid_1", Edition::FullAscii, 300, 1, 1, Layout::Grid},
    {"full_12_grid_4", Edition::FullAscii, 300, 3, 4, Layout::Grid},
    {"basic_8_grid_2", Edition::Basic, 203, 2, 2, Layout::Grid},
    {"basic_8_grid_4", Edition::Basic, 203, 5, 4, Layout::Grid},
    {"basic_12_grid_2", Edition::Basic, 300, 2, 2, Layout::Grid},
};

// Short enough for a 2 x 1 in label at 4 dots; a space, the full-ASCII pairs and Big5 captions.
std::vector<std::string> EntriesOf(Edition edition) {
    if (edition == Edition::FullAscii) return {"Ab;" + Big5("說明"), "x$;" + Big5("品"), "7 /;"};
    return {"A-1;" + Big5("中文"), "%.;" + Big5("貨"), "z +;"};
}

// A single 36 x 89 mm label, its own page, laid out turned across so that the barcode
// runs along it, and handed over upright.
LabelStock TallLabel() {
    LabelStock tall = RollLabel();
    tall.part = "Tall 36x89";
    tall.paperWidth = tall.width = 36'000;
    tall.paperHeight = tall.height = 89'000;
    return tall;
}

// A label as our page model draws it, on the label printer's label.
struct ModelLabel {
    QImage image;  // the label, white 255, as the page plays it
    QRect bars;    // in the label
    std::string symbols;
};

std::vector<ModelLabel> ModelLabels(const LabelSheet& sheet, const PrinterGeometry& printer) {
    std::vector<ModelLabel> labels;
    PageDocument scratch(printer);
    scratch.sd_FontSize(kCaptionPoints);
    for (int n = 1; n <= sheet.PageCount(); ++n)
        sheet.ForEachLabel(n, [&](std::string_view entry, const LabelSlot& slot) {
            scratch.FPage->Clear();
            DrawLabel(scratch, entry, slot, sheet.Look());
            if (scratch.FPage->Marks().empty()) return;
            const QRect label = ZplLabelRect(slot, sheet.Look());
            ModelLabel model;
            model.image = QImage(label.size(), QImage::Format_Grayscale8);
            model.image.fill(0xFF);
            QPainter painter(&model.image);
            painter.translate(-label.topLeft());
            scratch.FPage->Play(painter);
            const LabelMark& mark = scratch.FPage->Marks().front();
            model.bars = mark.bars.translated(-label.topLeft());
            model.symbols = mark.symbols.substr(1, mark.symbols.size() - 2);
            labels.push_back(std::move(model));
        });
    return labels;
}

// Dark and light runs of one row from its first dark dot to its last, in dots.
std::vector<int> Runs(const QImage& image, int y) {
    std::vector<int> runs;
    int first = 0, last = image.width() - 1;
    while (first < image.width() && !IsDark(image, first, y)) ++first;
    while (last >= first && !IsDark(image, last, y)) --last;
    for (int x = first; x <= last;) {
        const bool dark = IsDark(image, x, y);
        int end = x;
        while (end <= last && IsDark(image, end, y) == dark) ++end;
        runs.push_back(end - x);
        x = end;
    }
    return runs;
}

// Dark dots below the bars that both pictures share, over those either has.
double CaptionOverlap(const QImage& a, const QImage& b, int top) {
    int both = 0, either = 0;
    for (int y = top; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const bool inA = IsDark(a, x, y), inB = IsDark(b, x, y);
            both += inA && inB;
            either += inA || inB;
        }
    return either == 0 ? 0 : static_cast<double>(both) / either;
}

void PrintTo(const RefereeCase& c, std::ostream* os) { *os << c.name; }

class ZplReferee : public TestFolder, public testing::TestWithParam<RefereeCase> {};

}  // namespace

TEST(ZplRefereeItself, DrawsCode39OnTheDotsAskedFor) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("check.zpl").toStdString();
    std::ofstream(path) << "^XA^FO40,40^BY2,3.0,100^B3N,N,100,N,N^FDA+B/C$%^FS^XZ";
    const std::vector<QImage> labels = RenderZpl(path, 400, 200, 8, dir.path().toStdString());
    ASSERT_EQ(labels.size(), 1u);
    const std::vector<int> runs = Runs(labels[0], 90);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(std::set<int>(runs.begin(), runs.end()), (std::set<int>{2, 6}));
    EXPECT_EQ(DecodeSymbols(labels[0]), std::vector<std::string>{"A+B/C$%"});
}

TEST_P(ZplReferee, EveryLabelReadsBackOnTheModelsDots) {
    const RefereeCase& c = GetParam();
    LabelSettings settings;
    settings.edition = c.edition;
    settings.narrowWidth = c.narrowTenths;
    std::vector<std::string> entries = EntriesOf(c.edition);
    const std::vector<bool> selected(entries.size(), true);
    const LabelStock roll = c.layout == Layout::Turned ? TallLabel() : RollLabel();
    PrinterGeometry printer = c.layout == Layout::Grid ? PdfPrinterGeometry(c.dpi, QPageSize(QPageSize::A4))
                                                       : StockPaperGeometry(roll, c.dpi);
    printer.wholeDots = true;
    PageDocument document(printer);
    std::unique_ptr<LabelSheet> sheet;
    if (c.layout != Layout::Grid)
        sheet = std::make_unique<StockPages>(document, roll, entries, selected, settings, StockRun{1, 1, c.offset});
    else
        sheet = std::make_unique<LabelPages>(document, entries, selected, settings);

    const std::string zpl = Path("labels.zpl");
    ASSERT_EQ(WriteZpl(*sheet, printer, zpl), static_cast<long long>(entries.size()));
    const std::vector<ModelLabel> model = ModelLabels(*sheet, printer);
    ASSERT_EQ(model.size(), entries.size());
    // A turned label comes out of the printer upright: turned back, it lies as laid out.
    const bool turned = c.layout == Layout::Turned;
    const QSize size = turned ? model.front().image.size().transposed() : model.front().image.size();
    std::vector<QImage> printed = RenderZpl(zpl, size.width(), size.height(), c.dpi == 203 ? 8 : 12, Folder());
    ASSERT_EQ(printed.size(), model.size());
    // The referee rounds a label's size up to whole millimetres' dots: only the label counts.
    for (QImage& label : printed) {
        label = label.copy(0, 0, size.width(), size.height());
        if (turned) label = label.transformed(QTransform().rotate(-90));
    }

    for (std::size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE("label " + std::to_string(i + 1) + " " + model[i].symbols);
        const ModelLabel& m = model[i];
        const QImage& p = printed[i];
        EXPECT_EQ(DecodeSymbols(p), std::vector<std::string>{m.symbols});
        for (const int y : {m.bars.top(), m.bars.center().y(), m.bars.bottom()}) {
            const std::vector<int> runs = Runs(p, y);
            EXPECT_EQ(std::set<int>(runs.begin(), runs.end()), (std::set<int>{c.narrowDots, 3 * c.narrowDots}));
            EXPECT_EQ(runs, Runs(m.image, y));
        }
        // Bars end where the page's do: nothing above or below them but the caption.
        if (m.bars.top() > 0) {
            EXPECT_EQ(Runs(p, m.bars.top() - 1), std::vector<int>{});
        }
        EXPECT_EQ(DarkRuns(p, m.bars.center().y()), DarkRuns(m.image, m.bars.center().y()));
        EXPECT_GT(CaptionOverlap(p, m.image, m.bars.bottom() + 1), 0.8);
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditionsGridAndRoll, ZplReferee, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RefereeCase>& info) { return std::string(info.param.name); });
