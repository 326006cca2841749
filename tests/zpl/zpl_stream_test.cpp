// What the ZPL stream holds: only our own commands whatever an entry says, copies as one
// format, a caption met again recalled from the printer, graphics as the referee draws them.
#include <gtest/gtest.h>

#include <QPainter>
#include <QRegularExpression>
#include <fstream>
#include <set>
#include <sstream>

#include "layout/label_draw.h"
#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "printing/stock_paper.h"
#include "support/filling_device.h"
#include "support/image_probe.h"
#include "symbology/code39.h"
#include "support/stock_table.h"
#include "support/test_folder.h"
#include "support/zpl_referee.h"
#include "text/big5.h"
#include "text/file_error.h"
#include "zpl/zpl_graphic.h"
#include "zpl/zpl_label.h"
#include "zpl/zpl_writer.h"

namespace {

constexpr int kDpi = 203;
constexpr int kDotsPerMm = 8;

// The commands the writer sends; anything else after a ^ or ~ came from somewhere else.
const std::set<std::string> kOurCommands = {"^XA", "^PW", "^LL", "^LH", "^FO", "^BY", "^B3", "^FD",
                                            "^FS", "^GF", "^XG", "^PQ", "^XZ", "~DG"};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Commands(const std::string& zpl) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < zpl.size(); ++i)
        if (zpl[i] == '^' || zpl[i] == '~') found.push_back(zpl.substr(i, 3));
    return found;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The names of the graphics downloaded (~DG), in the order they are.
std::vector<std::string> Downloaded(const std::string& zpl) {
    std::vector<std::string> names;
    for (std::size_t at = zpl.find("~DG"); at != std::string::npos; at = zpl.find("~DG", at + 1))
        names.push_back(zpl.substr(at + 3, zpl.find(',', at) - at - 3));
    return names;
}

// Every graphic a format recalls (^XG) has been downloaded before it.
void ExpectEveryRecallDownloadedBefore(const std::string& zpl) {
    for (std::size_t at = zpl.find("^XG"); at != std::string::npos; at = zpl.find("^XG", at + 1)) {
        const std::size_t end = zpl.find_first_of(",^", at + 3);
        const std::string name = zpl.substr(at + 3, end - at - 3);
        EXPECT_LT(zpl.find("~DG" + name + ','), at) << name;
    }
}

class ZplStream : public TestFolder, public testing::Test {
protected:
    // The entries on 2 x 1 in roll labels at 8 dots a millimetre, written as ZPL.
    void Lay(std::vector<std::string> entries, const LabelSettings& settings, int copies = 1) {
        const std::vector<bool> selected(entries.size(), true);
        printer_ = StockPaperGeometry(roll_, kDpi);
        document_ = std::make_unique<PageDocument>(printer_);
        sheet_ = std::make_unique<StockPages>(*document_, roll_, entries, selected, settings, StockRun{1, copies});
    }
    std::string Write(std::vector<std::string> entries, const LabelSettings& settings, int copies = 1) {
        Lay(std::move(entries), settings, copies);
        const std::string path = Path("labels.zpl");
        WriteZpl(*sheet_, printer_, path);
        return path;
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

    std::vector<QImage> Render(const std::string& path) {
        const QRect label = sheet_->Slots().front().rect;
        return RenderZpl(path, label.width(), label.height(), kDotsPerMm, Folder());
    }

    LabelStock roll_ = RollLabel();
    PrinterGeometry printer_;
    std::unique_ptr<PageDocument> document_;
    std::unique_ptr<StockPages> sheet_;
};


// Dark dots two pictures share, over those either has, below row `top`.
double Overlap(const QImage& a, const QImage& b, int top) {
    int both = 0, either = 0;
    for (int y = top; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            both += IsDark(a, x, y) && IsDark(b, x, y);
            either += IsDark(a, x, y) || IsDark(b, x, y);
        }
    return either == 0 ? 0 : static_cast<double>(both) / either;
}

}  // namespace

TEST_F(ZplStream, PrinterCommandsInAnEntryPrintAsTextAndNothingElse) {
    const std::string path = Write({"A^XZ~JR;^XZ~JR" + Big5("說明"), "B1;^XZ~JR^FO0,0"}, LabelSettings{});
    const std::string zpl = ReadAll(path);
    for (const std::string& command : Commands(zpl)) EXPECT_TRUE(kOurCommands.count(command)) << command;
    EXPECT_EQ(Count(zpl, "^XA"), 2u);
    EXPECT_EQ(Count(zpl, "^XZ"), 2u);
    // Full ASCII spells ^ and ~ in Code 39's own characters.
    EXPECT_NE(zpl.find("^FDA%NXZ%SJR^FS"), std::string::npos);
    EXPECT_NE(zpl.find("^FDB1^FS"), std::string::npos);

    const std::vector<QImage> printed = Render(path);
    ASSERT_EQ(printed.size(), 2u);
    const std::vector<QImage> model = Model();
    ASSERT_EQ(model.size(), 2u);
    const std::vector<std::string> read = DecodeSymbols(printed[0]);
    ASSERT_EQ(read, std::vector<std::string>{"A%NXZ%SJR"});
    EXPECT_EQ(DeCode39(read.front()), "A^XZ~JR");
    EXPECT_EQ(DecodeSymbols(printed[1]), std::vector<std::string>{"B1"});
    // The commands in the captions are ink under the bars, as the page draws them.
    const int barsBottom = (sheet_->Slots().front().rect.height() - sheet_->Look().height) / 2 + sheet_->Look().barHeight;
    for (std::size_t i = 0; i < 2; ++i) EXPECT_GT(Overlap(printed[i], model[i], barsBottom), 0.8) << "label " << i + 1;
}

TEST_F(ZplStream, CopiesSideBySideAreOneFormatPrintedThatManyTimes) {
    const std::string zpl = ReadAll(Write({"A1;" + Big5("一"), "B2;" + Big5("二")}, LabelSettings{}, 3));
    EXPECT_EQ(Count(zpl, "^XA"), 2u);
    EXPECT_EQ(Count(zpl, "^PQ3^XZ"), 2u);
}

TEST_F(ZplStream, ACaptionMetAgainIsDownloadedOnceAndRecalled) {
    LabelSettings settings;
    settings.valueInCaption = false;
    settings.title = Big5("倉庫一號 零件");
    const std::string path = Write({"A1", "B2", "C3", "D4", "E5"}, settings);
    const std::string zpl = ReadAll(path);
    // The first label recalls the caption's six inked glyphs, before it is known to recur;
    // the second downloads the caption whole, and it and the rest recall that.
    const std::vector<std::string> downloads = Downloaded(zpl);
    ASSERT_EQ(downloads.size(), 7u);
    EXPECT_EQ(std::set<std::string>(downloads.begin(), downloads.end()).size(), 7u);
    EXPECT_EQ(Count(zpl, "^GFA"), 0u);
    EXPECT_EQ(Count(zpl, "^XG"), 6u + 4u);
    EXPECT_EQ(Count(zpl, "^XG" + downloads.back()), 4u);
    EXPECT_LT(zpl.find("~DG" + downloads.back()), zpl.find("^XG" + downloads.back()));
    ExpectEveryRecallDownloadedBefore(zpl);

    const std::vector<QImage> printed = Render(path);
    const std::vector<QImage> model = Model();
    ASSERT_EQ(printed.size(), 5u);
    ASSERT_EQ(model.size(), 5u);
    const int barsBottom = (sheet_->Slots().front().rect.height() - sheet_->Look().height) / 2 + sheet_->Look().barHeight;
    for (std::size_t i = 0; i < printed.size(); ++i)
        EXPECT_EQ(Overlap(printed[i], model[i], barsBottom), 1.0) << "label " << i + 1;
}

TEST_F(ZplStream, GlyphsAreDownloadedOnceForTheWholeJobAndCaptionsPrintDotForDot) {
    // More labels than one run on one thread takes, every caption its own.
    std::vector<std::string> entries;
    for (int i = 0; i < 4500; ++i) {
        std::ostringstream entry;
        entry << 'N' << i << ';' << Big5("庫存品項") << i % 97;
        entries.push_back(entry.str());
    }
    const std::string path = Write(entries, LabelSettings{});
    const std::string zpl = ReadAll(path);
    EXPECT_EQ(Count(zpl, "^XA"), entries.size());
    const std::vector<std::string> downloads = Downloaded(zpl);
    EXPECT_EQ(std::set<std::string>(downloads.begin(), downloads.end()).size(), downloads.size());
    EXPECT_LT(downloads.size(), 2000u);  // the glyphs at the places they fall in a dot, not the captions
    ExpectEveryRecallDownloadedBefore(zpl);

    // The first few labels as the referee prints them: each caption the page's dot for dot.
    const std::size_t shown = 6;
    std::ostringstream last;
    last << "^FDN" << shown - 1 << "^FS";
    const std::string head = zpl.substr(0, zpl.find("^XZ", zpl.find(last.str())) + 4);
    const std::string headPath = Path("head.zpl");
    std::ofstream(headPath, std::ios::binary) << head;
    const std::vector<QImage> printed = Render(headPath);
    const std::vector<QImage> model = Model();
    ASSERT_EQ(printed.size(), shown);
    const int barsBottom = (sheet_->Slots().front().rect.height() - sheet_->Look().height) / 2 + sheet_->Look().barHeight;
    for (std::size_t i = 0; i < shown; ++i)
        EXPECT_EQ(Overlap(printed[i], model[i], barsBottom), 1.0) << "label " << i + 1;
}

TEST_F(ZplStream, CompressedGraphicsDrawEveryDotAsTheBitmapHasIt) {
    // Runs past 400 digits, rows of zeros, repeated rows, a width of no whole byte.
    MonoBitmap bitmap;
    bitmap.width = 1803;
    bitmap.height = 12;
    bitmap.bits.assign(static_cast<std::size_t>(bitmap.TotalBytes()), 0);
    const int rowBytes = bitmap.BytesPerRow();
    const auto set = [&](int x, int y) { bitmap.bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |= 0x80 >> (x % 8); };
    for (int x = 0; x < bitmap.width; ++x) set(x, 0);                  // all black
    for (int x = 0; x < 1700; ++x) set(x, 2), set(x, 3);               // a long run, then a repeat
    for (int x = 0; x < bitmap.width; x += 3) set(x, 5);               // no run at all
    for (int x = 1790; x < bitmap.width; ++x) set(x, 7);               // zeros, then a little ink
    for (int x = 8; x < 800; x += 16) for (int k = 0; k < 8; ++k) set(x + k, 9), set(x + k, 10);
    const std::string hex = CompressedHex(bitmap);
    EXPECT_LT(hex.size(), static_cast<std::size_t>(bitmap.TotalBytes()));
    const std::string path = Path("graphic.zpl");
    const std::string total = std::to_string(bitmap.TotalBytes());
    std::ofstream(path) << "^XA^FO0,0^GFA," << total << ',' << total << ',' << rowBytes << ',' << hex << "^FS^XZ";

    const std::vector<QImage> printed = RenderZpl(path, 1808, 16, kDotsPerMm, Folder());
    ASSERT_EQ(printed.size(), 1u);
    for (int y = 0; y < bitmap.height; ++y) {
        int wrong = 0;
        for (int x = 0; x < bitmap.width; ++x) wrong += IsDark(printed[0], x, y) != bitmap.Black(x, y);
        EXPECT_EQ(wrong, 0) << "row " << y;
    }
}

// A device that fills up part way through a job of many runs made on several threads: the
// error comes back naming the device and why, with no thread left waiting for its turn.
TEST_F(ZplStream, ADeviceThatFillsPartWayIsAnErrorAndNoThreadIsLeftWaiting) {
    std::vector<std::string> entries;
    for (int i = 0; i < 20'000; ++i) entries.push_back(std::string("L").append(std::to_string(100'000 + i)).append(";").append(Big5("箱")));
    Lay(entries, LabelSettings{});
    for (const qint64 room : {qint64{0}, qint64{100}, qint64{1'000'000}}) {
        FillingDevice device(room, QStringLiteral("full.zpl"));
        try {
            WriteZpl(*sheet_, printer_, device);
            ADD_FAILURE() << "a full device was written to the end, room " << room;
        } catch (const FileError& e) {
            EXPECT_NE(e.utf8Text().find("full.zpl"), std::string::npos) << e.utf8Text();
            EXPECT_NE(e.utf8Text().find("No space left on device"), std::string::npos) << e.utf8Text();
        }
        EXPECT_LE(device.Written(), room);
    }
    FillingDevice roomy(1LL << 40, QStringLiteral("roomy.zpl"));
    EXPECT_EQ(WriteZpl(*sheet_, printer_, roomy), 20'000);
}
