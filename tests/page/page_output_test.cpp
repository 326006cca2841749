#include "page/page_output.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <utility>
#include <vector>
#include <fstream>
#include <set>

#include "page/page_document.h"
#include "page/page_font.h"
#include "support/filling_device.h"
#include "support/file_size_limit.h"
#include "support/page_fixture.h"
#include "support/test_folder.h"
#include "support/thread_start_failure.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

class PdfOutput : public testing::Test, protected TestFolder {};

// Pages enough to be written in parts, one per core, each with some text.
void ManyPages(PageDocument& doc, int pages) {
    for (int n = 0; n < pages; ++n) {
        if (n > 0) doc.Newpage();
        for (int row = 0; row < 40; ++row) doc.sd_print(100, 100 + row * 60, std::to_string(n * 100 + row), 0, 0);
    }
    doc.ClosePage();
}

// While alive, temporary files go to folder.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& folder) : saved_(qgetenv("TMPDIR")) {
        qputenv("TMPDIR", QByteArray::fromStdString(folder));
    }
    ~TemporaryFolder() { saved_.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", saved_); }

private:
    QByteArray saved_;
};

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// The text pdftotext reads from a PDF, without its spaces and line breaks.
QString ExtractedText(const std::string& path) {
    QProcess extract;
    extract.start("pdftotext", {"-enc", "UTF-8", QString::fromStdString(path), "-"});
    if (!extract.waitForFinished(120000)) return QStringLiteral("pdftotext did not finish");
    QString text = QString::fromUtf8(extract.readAllStandardOutput());
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

// Every double-byte Big5 character the page font draws with a glyph of its own, in code
// order. Left out: the few whose glyph an earlier Big5 character has (／ and ∕), as a glyph
// reads as one character; and those the face lacks (the extension's radicals and kana, in
// the private use area), which Qt draws from a face of its choosing.
std::vector<std::string> EveryBig5CharacterOfItsOwnGlyph() {
    const QRawFont font = QRawFont::fromFont(PageFont(50));
    std::set<quint32> taken;
    std::vector<std::string> characters;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            const QString text = QString::fromStdString(Big5ToUtf8(character));
            if (!IsDoubleByteChar(character) || text.size() != 1 || text[0] == QChar::ReplacementCharacter) continue;
            const QList<quint32> glyphs = font.glyphIndexesForString(text);
            if (glyphs.size() == 1 && glyphs[0] != 0 && taken.insert(glyphs[0]).second) characters.push_back(character);
        }
    return characters;
}

}  // namespace

// A PDF's text reads as the characters drawn: searched, copied or extracted. Qt named each
// glyph by the lowest code point the font gives it, so 色 and 子 read as Kangxi radicals
// (U+2F8A, U+2F26), as did every character whose glyph the font shares so.
TEST_F(PdfOutput, TheTextReadsAsTheCharactersDrawn) {
    std::vector<std::string> lines{Big5("紅色箱子")};
    std::string line;
    for (const std::string& character : EveryBig5CharacterOfItsOwnGlyph()) {
        line += character;
        if (line.size() == 80) lines.push_back(std::exchange(line, {}));
    }
    if (!line.empty()) lines.push_back(line);
    struct Case { const char* what; std::size_t lines; };
    const Case cases[] = {{"one page, made in memory", 1}, {"every Big5 character of its own glyph, pages in parts", lines.size()}};
    for (const Case& c : cases) {
        PageDocument doc(A4Printer(300));
        doc.sd_FontSize(12);  // 50 pixels: 40 characters to a line, 40 lines to a page
        QString drawn;
        for (std::size_t i = 0; i < c.lines; ++i) {
            if (i > 0 && i % 40 == 0) doc.Newpage();
            doc.PrintAtDots(60, 60 + static_cast<int>(i % 40) * 80, lines[i]);
            drawn += QString::fromStdString(Big5ToUtf8(lines[i]));
        }
        doc.ClosePage();
        const std::string path = Path("text.pdf");
        WritePdf(doc, path);
        drawn.removeIf([](QChar ch) { return ch.isSpace(); });
        const QString read = ExtractedText(path);
        EXPECT_EQ(read.size(), drawn.size()) << c.what;
        int wrong = 0;
        for (qsizetype i = 0; i < std::min(read.size(), drawn.size()) && wrong < 20; ++i)
            if (read[i] != drawn[i])
                ADD_FAILURE() << c.what << ": " << ++wrong << ": drew U+" << QString::number(drawn[i].unicode(), 16).toStdString()
                              << ", read U+" << QString::number(read[i].unicode(), 16).toStdString();
    }
}

TEST_F(PdfOutput, OnePdfPagePerDocumentPageAtThePaperSize) {
    PageDocument doc(A4Printer(300));
    doc.sd_FillRect(0, 0, 100, 100, 0);
    doc.Newpage();
    doc.sd_print(0, 0, Big5("條碼"), 0, 0);
    doc.ClosePage();
    const std::string path = Path("two-pages.pdf");
    WritePdf(doc, path);

    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(path)});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+2"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12]"))) << out.toStdString();
}

TEST_F(PdfOutput, AnUnwritablePathIsNamedAndLeavesNoFile) {
    PageDocument doc(A4Printer(300));
    const std::string path = Path("no-such-dir/labels.pdf");
    try {
        WritePdf(doc, path);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_NE(e.message().find(path), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(PdfOutput, TheBoxNamesAPathAsTypedWhereBig5CanHoldIt) {
    PageDocument doc(A4Printer(300));
    struct Case { std::string folder; std::string shown; };
    const Case cases[] = {
        {"沒有這個資料夾", Big5("沒有這個資料夾")},
        {"標籤😀", Big5("標籤") + "?"},
    };
    for (const Case& c : cases) {
        const std::string path = Folder() + c.folder + "/標籤.pdf";
        try {
            WritePdf(doc, path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const AppError& e) {
            // The reason after the path is the platform's, in whatever language it speaks.
            const std::string named = Big5("無法寫入檔案 ") + Folder() + c.shown + "/" + Big5("標籤") + ".pdf (";
            EXPECT_EQ(e.message().substr(0, named.size()), named);
        }
    }
}

TEST_F(PdfOutput, ADeviceThatRefusesBytesIsAnErrorWithItsReason) {
    // One page goes to the device in one write; sixteen go through the join of parts.
    for (int pages : {1, 16}) {
        PageDocument doc(A4Printer(300));
        ManyPages(doc, pages);
        FillingDevice device(1000);
        try {
            WritePdf(doc, device);
            ADD_FAILURE() << pages << " pages: no error";
        } catch (const PdfWriteFailed& e) {
            EXPECT_STREQ(e.what(), "No space left on device") << pages << " pages";
        }
    }
}

TEST_F(PdfOutput, ContentStartsAtThePrintableAreasOrigin) {
    // A 10 mm black square at the page document's origin must land 3.5 mm / 4 mm
    // into the paper, where the printable area begins.
    PageDocument doc(A4Printer(300));
    doc.sd_FillRect(0, 0, 100, 100, 0);
    doc.ClosePage();
    const std::string pdf = Path("origin.pdf");
    WritePdf(doc, pdf);
    const std::string prefix = Path("origin");
    ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "254", "-gray", "-singlefile", QString::fromStdString(pdf),
                                             QString::fromStdString(prefix)}), 0);
    QImage image(QString::fromStdString(prefix + ".pgm"));
    ASSERT_FALSE(image.isNull());
    // At 254 dpi a pixel is 0.1 mm. 300 dpi makes 11 printer pixels a millimetre (not
    // 11.8), so the square is 110 pixels = 9.3 mm: pixels 35..127 across, 40..132 down.
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(40, 45));
    EXPECT_TRUE(dark(125, 130));
    EXPECT_FALSE(dark(30, 45));
    EXPECT_FALSE(dark(40, 35));
    EXPECT_FALSE(dark(132, 60));
    EXPECT_FALSE(dark(60, 137));
}

TEST_F(PdfOutput, PartsWrittenOnEveryCoreLeaveNoFileBehind) {
    // The parts have no name at all, so neither a finished run nor a killed one leaves them.
    const std::string temporary = Path("tmp");
    std::filesystem::create_directory(temporary);
    const TemporaryFolder parts(temporary);
    PageDocument doc(A4Printer(300));
    ManyPages(doc, 16);
    const std::string pdf = Path("parts.pdf");
    ASSERT_TRUE(WritePdf(doc, pdf));
    EXPECT_EQ(FilesIn(temporary), std::vector<std::string>());
    // The joined parts hold every page, read here without another process, so that the
    // thread sanitizer's build runs this too (it cannot follow Qt's process start).
    QFile joined(QString::fromStdString(pdf));
    ASSERT_TRUE(joined.open(QIODevice::ReadOnly));
    const QString bytes = QString::fromLatin1(joined.readAll());
    EXPECT_EQ(bytes.count(QRegularExpression("/Type\\s*/Page[^s]")), 16);
}

TEST_F(PdfOutput, APartThatCannotBeWrittenWholeNamesTheTemporaryFolderAndKeepsTheEarlierFile) {
    // A file size limit fails writes as a full disk does (EFBIG rather than ENOSPC).
    const std::string temporary = Path("tmp");
    std::filesystem::create_directory(temporary);
    const TemporaryFolder parts(temporary);
    PageDocument doc(A4Printer(300));
    ManyPages(doc, 16);
    const std::string pdf = Path("earlier.pdf");
    std::ofstream(pdf) << "earlier";

    std::string message;
    {
        const FileSizeLimit limit(4096);
        try {
            WritePdf(doc, pdf);
        } catch (const AppError& e) {
            message = e.message();
        }
    }

    EXPECT_EQ(message.rfind(Big5("無法寫入檔案 ") + temporary + " (", 0), 0u) << Big5ToUtf8(message);
    std::ifstream kept(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier");
}

TEST_F(PdfOutput, ThreadsThatCannotStartAreAnErrorAndTheEarlierFileStays) {
    PageDocument doc(A4Printer(300));
    ManyPages(doc, 16);
    const std::string pdf = Path("earlier.pdf");
    std::ofstream(pdf) << "earlier";
    {
        const ThreadsCannotStart noThreads;
        EXPECT_THROW(WritePdf(doc, pdf), AppError);
    }
    std::ifstream kept(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "earlier");
}

TEST_F(PdfOutput, APageLargerThanAPdfCanHoldIsRefusedNamingItsSize) {
    struct Case { double width, height; std::string refusal; };
    const Case cases[] = {
        {5080, 100, ""},  // 14400 points: the most a PDF page may be
        {100, 5081, "頁面 100 x 5081 mm"},
        {10'000'000, 100, "頁面 10000000 x 100 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PageDocument doc(PdfPrinterGeometry(300, QPageSize(QSizeF(c.width, c.height), QPageSize::Millimeter)));
        doc.sd_FillRect(0, 0, 100, 100, 0);
        doc.ClosePage();
        const std::string pdf = Path("large.pdf");
        std::ofstream(pdf) << "earlier";
        try {
            WritePdf(doc, pdf);
            EXPECT_EQ(c.refusal, "");
        } catch (const AppError& e) {
            EXPECT_EQ(Big5ToUtf8(e.message()), c.refusal + " 大於 PDF 每邊最多 14400 點（5080 mm）的頁面");
        }
        std::ifstream kept(pdf);
        const std::string bytes(std::istreambuf_iterator<char>(kept), {});
        EXPECT_EQ(bytes.rfind("%PDF-", 0) == 0, c.refusal.empty());
    }
}
