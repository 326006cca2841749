// TSPL2 and EPL2 as the writers send them: the exact commands of small labels, captions as
// bitmaps in which a clear bit prints black, dot for dot where the page draws them, nothing
// in an entry able to end a command or start one, and a roll with labels across printed a
// row a printer label.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>
#include <map>
#include <set>

#include "layout/label_draw.h"
#include "layout/label_pages.h"
#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "printing/printer_language.h"
#include "printing/stock_paper.h"
#include "support/image_probe.h"
#include "support/stock_table.h"
#include "support/test_folder.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "zpl/language_writer.h"
#include "zpl/zpl_resolution.h"

namespace label_language_test {
namespace {

constexpr int kDpi = 203;

// A command of the stream: its line without its end, and a bitmap's data apart.
struct Command {
    std::string line;
    std::string data;
};

// The stream cut into its commands, each ended as its language ends them; a bitmap's data
// is taken by the count its command gives, as the printer takes it. Fails the test on
// bytes that end no command.
std::vector<Command> Commands(const std::string& stream, PrinterLanguage language) {
    const std::string end = language == PrinterLanguage::Tspl ? "\r\n" : "\n";
    const QRegularExpression bitmapHead(language == PrinterLanguage::Tspl ? "^BITMAP (\\d+),(\\d+),(\\d+),(\\d+),0,"
                                                                          : "^GW(\\d+),(\\d+),(\\d+),(\\d+),");
    std::vector<Command> commands;
    std::size_t at = 0;
    while (at < stream.size()) {
        const QRegularExpressionMatch head =
            bitmapHead.match(QString::fromLatin1(stream.substr(at, std::min<std::size_t>(64, stream.size() - at))));
        Command command;
        if (head.hasMatch()) {
            const std::size_t bytes = head.captured(3).toULongLong() * head.captured(4).toULongLong();
            const std::size_t dataAt = at + static_cast<std::size_t>(head.capturedLength(0));
            command.line = stream.substr(at, static_cast<std::size_t>(head.capturedLength(0)));
            command.data = stream.substr(dataAt, bytes);
            at = dataAt + bytes;
            if (stream.compare(at, end.size(), end) != 0) {
                ADD_FAILURE() << "bitmap data not followed by the command's end at " << at;
                return commands;
            }
        } else {
            const std::size_t lineEnd = stream.find(end, at);
            if (lineEnd == std::string::npos) {
                ADD_FAILURE() << "unended command: " << stream.substr(at, 40);
                return commands;
            }
            command.line = stream.substr(at, lineEnd - at);
            at = lineEnd;
        }
        at += end.size();
        commands.push_back(std::move(command));
    }
    return commands;
}

// Every command the writers send, whole: nothing else may appear as a line.
const std::map<PrinterLanguage, std::vector<QRegularExpression>> kOurCommands = {
    {PrinterLanguage::Tspl,
     {QRegularExpression("^SIZE \\d+(\\.\\d+)? (mm|dot),\\d+(\\.\\d+)? (mm|dot)$"),
      QRegularExpression("^GAP (0,0|\\d+(\\.\\d+)? (mm,0 mm|dot,0 dot))$"),
      QRegularExpression("^DIRECTION 0$"), QRegularExpression("^REFERENCE \\d+,\\d+$"), QRegularExpression("^CLS$"),
      QRegularExpression("^BARCODE \\d+,\\d+,\"39S\",\\d+,0,(0|90),\\d+,\\d+,\"[0-9A-Z. $/+%-]+\"$"),
      QRegularExpression("^BITMAP \\d+,\\d+,\\d+,\\d+,0,$"), QRegularExpression("^PRINT 1,\\d+$")}},
    {PrinterLanguage::Epl,
     {QRegularExpression("^q\\d+$"), QRegularExpression("^Q\\d+,\\d+$"), QRegularExpression("^R\\d+,\\d+$"),
      QRegularExpression("^N$"), QRegularExpression("^B\\d+,\\d+,[01],3,\\d+,\\d+,\\d+,N,\"[0-9A-Z. $/+%-]+\"$"),
      QRegularExpression("^GW\\d+,\\d+,\\d+,\\d+,$"), QRegularExpression("^P1,\\d+$")}},
};

bool Ours(const std::string& line, PrinterLanguage language) {
    const QString text = QString::fromLatin1(line);
    const auto& known = kOurCommands.at(language);
    return std::any_of(known.begin(), known.end(), [&](const QRegularExpression& r) { return r.match(text).hasMatch(); });
}

std::size_t CountStarting(const std::vector<Command>& commands, const std::string& start) {
    return static_cast<std::size_t>(std::count_if(commands.begin(), commands.end(), [&](const Command& c) {
        return c.line.compare(0, start.size(), start) == 0;
    }));
}

class LabelLanguage : public TestFolder, public testing::Test {
protected:
    void Lay(const LabelStock& stock, std::vector<std::string> entries, const LabelSettings& settings,
             StockRun run = {}) {
        const std::vector<bool> selected(entries.size(), true);
        printer_ = StockPaperGeometry(stock, kDpi);
        document_ = std::make_unique<PageDocument>(printer_);
        sheet_ = std::make_unique<StockPages>(*document_, stock, entries, selected, settings, run);
    }
    std::string Write(PrinterLanguage language) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        written_ = WriteLabels(language, *sheet_, printer_, buffer);
        return buffer.data().toStdString();
    }

    // Each label as the page draws it, on its label.
    std::vector<QImage> Model() const {
        std::vector<QImage> labels;
        PageDocument scratch(printer_);
        scratch.sd_FontSize(kCaptionPoints);
        for (int n = 1; n <= sheet_->PageCount(); ++n)
            sheet_->ForEachLabel(n, [&](std::string_view entry, const LabelSlot& slot) {
                scratch.FPage->Clear();
                DrawLabel(scratch, entry, slot, sheet_->Look());
                QImage image(slot.rect.size(), QImage::Format_Grayscale8);
                image.fill(0xFF);
                QPainter painter(&image);
                painter.translate(-slot.rect.topLeft());
                scratch.FPage->Play(painter);
                labels.push_back(image);
            });
        return labels;
    }

    PrinterGeometry printer_;
    std::unique_ptr<PageDocument> document_;
    std::unique_ptr<StockPages> sheet_;
    long long written_ = 0;
};

LabelSettings NoCaption(Edition edition = Edition::FullAscii, bool check = false) {
    LabelSettings settings;
    settings.edition = edition;
    settings.printCaption = false;
    settings.checkCharacter = check;
    return settings;
}

// Worked out by hand on the 2 x 1 in roll at 8 dots a millimetre: the label 406 x 203 dots;
// 0.3 mm bars 2 dots narrow, 6 wide; "*A1*" 4 x 32 - 2 = 126 dots wide, 61 high (7.6 mm),
// centred: from dot 140 across and 71 down. A 1 x 0.5 mm offset is 8 x 4 dots.
struct BytesCase {
    const char* name;
    PrinterLanguage language;
    std::vector<std::string> entries;
    LabelSettings settings;
    StockRun run;
    std::string expected;
};

const std::string kTsplSetup = "SIZE 50.8 mm,25.4 mm\r\nGAP 0,0\r\nDIRECTION 0\r\nREFERENCE 0,0\r\n";
const std::string kTsplA1 = "CLS\r\nBARCODE 140,71,\"39S\",61,0,0,2,6,\"A1\"\r\n";
const std::string kEplSetup = "q406\nQ203,0\nR0,0\n";

const BytesCase kBytes[] = {
    {"tspl_one", PrinterLanguage::Tspl, {"A1"}, NoCaption(), {}, kTsplSetup + kTsplA1 + "PRINT 1,1\r\n"},
    {"tspl_copies", PrinterLanguage::Tspl, {"A1", "B2"}, NoCaption(), {1, 3},
     kTsplSetup + kTsplA1 + "PRINT 1,3\r\nCLS\r\nBARCODE 140,71,\"39S\",61,0,0,2,6,\"B2\"\r\nPRINT 1,3\r\n"},
    // Basic edition with the check character: A (10) + 1 = 11, B; one character more, 16 dots to the left.
    {"tspl_check", PrinterLanguage::Tspl, {"a1"}, NoCaption(Edition::Basic, true), {},
     kTsplSetup + "CLS\r\nBARCODE 124,71,\"39S\",61,0,0,2,6,\"A1B\"\r\nPRINT 1,1\r\n"},
    // Full ASCII: a lower-case letter is the pair +A.
    {"tspl_full_ascii", PrinterLanguage::Tspl, {"a1"}, NoCaption(), {},
     kTsplSetup + "CLS\r\nBARCODE 124,71,\"39S\",61,0,0,2,6,\"+A1\"\r\nPRINT 1,1\r\n"},
    {"tspl_offset", PrinterLanguage::Tspl, {"A1"}, NoCaption(), {1, 1, {1'000, 500}},
     "SIZE 50.8 mm,25.4 mm\r\nGAP 0,0\r\nDIRECTION 0\r\nREFERENCE 8,4\r\n" + kTsplA1 + "PRINT 1,1\r\n"},
    {"epl_one", PrinterLanguage::Epl, {"A1"}, NoCaption(), {}, kEplSetup + "N\nB140,71,0,3,2,6,61,N,\"A1\"\nP1,1\n"},
    {"epl_copies", PrinterLanguage::Epl, {"A1", "B2"}, NoCaption(), {1, 2},
     kEplSetup + "N\nB140,71,0,3,2,6,61,N,\"A1\"\nP1,2\nN\nB140,71,0,3,2,6,61,N,\"B2\"\nP1,2\n"},
    // Left and up: the reference stays at the corner and the fields move instead.
    {"epl_offset_back", PrinterLanguage::Epl, {"A1"}, NoCaption(), {1, 1, {-1'000, -500}},
     kEplSetup + "N\nB132,67,0,3,2,6,61,N,\"A1\"\nP1,1\n"},
};

class ExactBytes : public LabelLanguage, public testing::WithParamInterface<BytesCase> {};

TEST_P(ExactBytes, OfSmallLabels) {
    const BytesCase& c = GetParam();
    Lay(RollLabel(), c.entries, c.settings, c.run);
    EXPECT_EQ(Write(c.language), c.expected);
    EXPECT_EQ(written_, static_cast<long long>(c.entries.size()) * c.run.copies);
}

INSTANTIATE_TEST_SUITE_P(Writers, ExactBytes, testing::ValuesIn(kBytes),
                         [](const testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

// The caption's bitmap dropped onto a white label where its command puts it: a clear bit black.
QImage Printed(const std::vector<Command>& commands, PrinterLanguage language, QSize label) {
    QImage image(label, QImage::Format_Grayscale8);
    image.fill(0xFF);
    const QRegularExpression head(language == PrinterLanguage::Tspl ? "^BITMAP (\\d+),(\\d+),(\\d+),(\\d+),0,$"
                                                                    : "^GW(\\d+),(\\d+),(\\d+),(\\d+),$");
    for (const Command& c : commands) {
        const QRegularExpressionMatch m = head.match(QString::fromLatin1(c.line));
        if (!m.hasMatch()) continue;
        const int x0 = m.captured(1).toInt(), y0 = m.captured(2).toInt(), rowBytes = m.captured(3).toInt(),
                  rows = m.captured(4).toInt();
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 8 * rowBytes; ++x) {
                const auto byte = static_cast<unsigned char>(c.data[static_cast<std::size_t>(y * rowBytes + x / 8)]);
                if (!(byte & (0x80 >> (x % 8))) && image.rect().contains(x0 + x, y0 + y)) image.setPixel(x0 + x, y0 + y, 0);
            }
    }
    return image;
}

TEST_F(LabelLanguage, ACaptionIsABitmapWhoseClearBitsPrintTheDotsThePageDraws) {
    LabelSettings settings;
    settings.title = Big5("倉庫");
    Lay(RollLabel(), {"A1;" + Big5("螺絲 M3")}, settings);
    const QImage model = Model().front();
    const int barsBottom = (model.height() - sheet_->Look().height) / 2 + sheet_->Look().barHeight;
    for (const PrinterLanguage language : {PrinterLanguage::Tspl, PrinterLanguage::Epl}) {
        const std::vector<Command> commands = Commands(Write(language), language);
        ASSERT_EQ(CountStarting(commands, language == PrinterLanguage::Tspl ? "BITMAP" : "GW"), 1u);
        const QImage printed = Printed(commands, language, model.size());
        int wrong = 0, ink = 0;
        for (int y = barsBottom; y < model.height(); ++y)
            for (int x = 0; x < model.width(); ++x) {
                wrong += IsDark(printed, x, y) != IsDark(model, x, y);
                ink += IsDark(model, x, y);
            }
        EXPECT_GT(ink, 50);
        EXPECT_EQ(wrong, 0) << LanguageWord(language);
    }
}

// Values, descriptions and titles holding what ends or starts a command in any of the
// languages; both editions.
TEST_F(LabelLanguage, NothingInAnEntryEndsACommandOrStartsOne) {
    // Basic's values are its 43 characters alone (a list with others is refused before it
    // is laid out): there only the descriptions and the title carry them.
    const std::vector<std::pair<Edition, std::vector<std::string>>> cases = {
        {Edition::FullAscii,
         {"A\"B;" + Big5("說\"明"), "C\\D;\\\"", "E\r\nF;\r\nCLS", "H^XZ;~JR", "~JR;^XA", "I\nP1;\nN"}},
        {Edition::Basic, {"AB;" + Big5("說\"明"), "CD;\\\"", "EF;\r\nCLS", "H;~JR^XZ", "JR;^XA", "IP;\nN\nP1,5"}},
    };
    for (const auto& [edition, entries] : cases) {
        LabelSettings settings;
        settings.edition = edition;
        settings.title = "\"\r\n~JR^\nN\n";
        Lay(RollLabel(), entries, settings);
        for (const PrinterLanguage language : {PrinterLanguage::Tspl, PrinterLanguage::Epl}) {
            const std::vector<Command> commands = Commands(Write(language), language);
            for (const Command& c : commands) EXPECT_TRUE(Ours(c.line, language)) << LanguageWord(language) << ": " << c.line;
            const std::string print = language == PrinterLanguage::Tspl ? "PRINT 1,1" : "P1,1";
            EXPECT_EQ(CountStarting(commands, print), static_cast<std::size_t>(written_)) << LanguageWord(language);
            EXPECT_GT(written_, 0);
        }
        // ZPL II: after a ^ or ~ only our own commands; as many formats as labels.
        const std::string zpl = Write(PrinterLanguage::Zpl);
        std::size_t formats = 0;
        for (std::size_t i = zpl.find_first_of("^~"); i != std::string::npos; i = zpl.find_first_of("^~", i + 1)) {
            const std::string command = zpl.substr(i, 3);
            static const std::set<std::string> ours = {"^XA", "^PW", "^LL", "^LH", "^FO", "^BY", "^B3", "^FD",
                                                       "^FS", "^GF", "^XG", "^PQ", "^XZ", "~DG"};
            EXPECT_TRUE(ours.count(command)) << command;
            formats += command == "^XA";
        }
        EXPECT_EQ(formats, static_cast<std::size_t>(written_));
    }
}

// A roll of 3 labels across a 76 mm liner, 2 mm apart: each row one printer label as wide as
// the liner, every label of the row in its one format.
LabelStock ThreeAcross() {
    LabelStock roll;
    roll.brand = "Own";
    roll.part = "Roll 3 across";
    roll.paperId = "Other";
    roll.paperWidth = 76'000;
    roll.width = 24'000;
    roll.paperHeight = roll.height = 15'000;
    roll.layouts = {{3, 1, 0, 0, 26'000, 0}};
    return roll;
}

TEST_F(LabelLanguage, ARollWithLabelsAcrossIsOnePrinterLabelARow) {
    LabelSettings settings = NoCaption();
    settings.narrowWidth = 2;
    Lay(ThreeAcross(), {"1", "2", "3", "4"}, settings);
    const int liner = 607;  // the dots wholly on 76 mm at 203 dpi
    {
        const std::vector<Command> commands = Commands(Write(PrinterLanguage::Tspl), PrinterLanguage::Tspl);
        EXPECT_EQ(CountStarting(commands, "SIZE 76 mm,15 mm"), 1u);  // as the product gives it
        EXPECT_EQ(CountStarting(commands, "CLS"), 2u);
        EXPECT_EQ(CountStarting(commands, "BARCODE"), 4u);
        // The first row's three, each in its own label: 26 mm (208 dots) apart.
        std::vector<int> lefts;
        for (const Command& c : commands)
            if (c.line.rfind("BARCODE ", 0) == 0) lefts.push_back(std::stoi(c.line.substr(8)));
        ASSERT_EQ(lefts.size(), 4u);
        EXPECT_EQ(lefts[1] - lefts[0], 208);
        EXPECT_EQ(lefts[2] - lefts[1], 208);
        EXPECT_EQ(lefts[3], lefts[0]);
    }
    {
        const std::vector<Command> commands = Commands(Write(PrinterLanguage::Epl), PrinterLanguage::Epl);
        EXPECT_EQ(CountStarting(commands, "q" + std::to_string(liner)), 1u);
        EXPECT_EQ(CountStarting(commands, "N"), 2u);
        EXPECT_EQ(CountStarting(commands, "B"), 4u);
    }
    const std::string zpl = Write(PrinterLanguage::Zpl);
    std::size_t formats = 0, widths = 0;
    for (std::size_t i = zpl.find("^XA"); i != std::string::npos; i = zpl.find("^XA", i + 1)) ++formats;
    for (std::size_t i = zpl.find("^PW" + std::to_string(liner) + "^"); i != std::string::npos;
         i = zpl.find("^PW" + std::to_string(liner) + "^", i + 1))
        ++widths;
    EXPECT_EQ(formats, 2u);
    EXPECT_EQ(widths, 2u);
    EXPECT_EQ(written_, 4);
}

TEST_F(LabelLanguage, ALabelLongerThanZplTakesIsRefusedWithItsSize) {
    LabelStock banner = RollLabel();
    banner.paperWidth = banner.width = 4'100'000;  // 32,755 dots at 8 a millimetre
    Lay(banner, {"A1"}, NoCaption());
    try {
        Write(PrinterLanguage::Zpl);
        ADD_FAILURE() << "a label of more than 32,000 dots was written";
    } catch (const AppError& e) {
        EXPECT_NE(Big5ToUtf8(e.message()).find("32000"), std::string::npos) << Big5ToUtf8(e.message());
        EXPECT_NE(Big5ToUtf8(e.message()).find(std::to_string(sheet_->Slots().front().rect.width())), std::string::npos)
            << Big5ToUtf8(e.message());
    }
}

// A grid's cell is narrower than a long title: only the glyphs on the label are sent.
TEST_F(LabelLanguage, AZplCaptionSendsOnlyWhatLiesOnTheLabel) {
    LabelSettings settings;
    settings.title = std::string(40'000, 'W');
    printer_ = PdfPrinterGeometry(kDpi, QPageSize(QPageSize::A4));
    printer_.wholeDots = true;
    PageDocument document(printer_);
    LabelPages grid(document, {"A1", "B2"}, {true, true}, settings);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_EQ(WriteLabels(PrinterLanguage::Zpl, grid, printer_, buffer), 2);
    const std::string zpl = buffer.data().toStdString();
    const int width = std::stoi(zpl.substr(zpl.find("^PW") + 3));
    std::size_t fields = 0;
    for (std::size_t i = zpl.find("^FO"); i != std::string::npos; i = zpl.find("^FO", i + 1)) {
        EXPECT_LT(std::stoi(zpl.substr(i + 3)), width);
        ++fields;
    }
    EXPECT_LT(fields, 2u * static_cast<std::size_t>(width));
}

// What verification reads back is the page's mark; the bars the printer is sent are where
// that mark says, offset and all.
TEST_F(LabelLanguage, TheBarsSentAreWhereThePageMarkVerifiedSaysTheyAre) {
    for (const PrinterOffset offset : {PrinterOffset{}, PrinterOffset{2'000, 1'000}}) {
        Lay(RollLabel(), {"A1", "XYZ-9"}, LabelSettings{}, {1, 1, offset});
        const std::vector<Command> commands = Commands(Write(PrinterLanguage::Tspl), PrinterLanguage::Tspl);
        std::vector<QPoint> sent, home;
        for (const Command& c : commands) {
            int x = 0, y = 0;
            if (std::sscanf(c.line.c_str(), "BARCODE %d,%d,", &x, &y) == 2) sent.emplace_back(x, y);
            if (std::sscanf(c.line.c_str(), "REFERENCE %d,%d", &x, &y) == 2) home.emplace_back(x, y);
        }
        ASSERT_EQ(sent.size(), 2u);
        ASSERT_EQ(home.size(), 1u);
        PageDocument scratch(printer_);
        for (int n = 1; n <= 2; ++n) {
            const PagePicture& page = sheet_->Page(n, scratch);
            ASSERT_EQ(page.Marks().size(), 1u);
            EXPECT_EQ(home.front() + sent[static_cast<std::size_t>(n - 1)], page.Marks().front().bars.topLeft()) << n;
        }
    }
}

struct ModelCase {
    const char* makeAndModel;
    PrinterLanguage language;
};

const ModelCase kModels[] = {
    {"Zebra ZPL Label Printer", PrinterLanguage::Zpl}, {"Zebra EPL2 Label Printer", PrinterLanguage::Epl},
    {"Zebra LP 2844 EPL", PrinterLanguage::Epl},        {"TSC TTP-244 Pro", PrinterLanguage::Tspl},
    {"Gprinter GP-1324D TSPL2", PrinterLanguage::Tspl}, {"Xprinter XP-365B (TSPL)", PrinterLanguage::Tspl},
    {"HP LaserJet 4050 Series", PrinterLanguage::Pages}, {"Generic PostScript Printer", PrinterLanguage::Pages},
    {"", PrinterLanguage::Pages},
};

TEST(DriverLanguageOfModel, NamesTheLanguageItsMakeAndModelNames) {
    for (const ModelCase& c : kModels)
        EXPECT_EQ(LanguageOfModel(c.makeAndModel), c.language) << c.makeAndModel;
}

}  // namespace
}  // namespace label_language_test
