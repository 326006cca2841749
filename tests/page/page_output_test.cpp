#include "page/page_output.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <filesystem>

#include "page/page_document.h"
#include "support/page_fixture.h"
#include "text/app_error.h"
#include "text/big5.h"

TEST(PdfOutput, OnePdfPagePerDocumentPageAtThePaperSize) {
    PageDocument doc(A4Printer(300));
    doc.sd_FillRect(0, 0, 100, 100, 0);
    doc.Newpage();
    doc.sd_print(0, 0, Big5("條碼"), 0, 0);
    doc.ClosePage();
    const std::string path = testing::TempDir() + "two-pages.pdf";
    WritePdf(doc, path);

    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(path)});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+2"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12]"))) << out.toStdString();
}

TEST(PdfOutput, AnUnwritablePathIsNamedAndLeavesNoFile) {
    PageDocument doc(A4Printer(300));
    const std::string path = testing::TempDir() + "no-such-dir/labels.pdf";
    try {
        WritePdf(doc, path);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_NE(e.message().find(path), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PdfOutput, TheBoxNamesAPathAsTypedWhereBig5CanHoldIt) {
    PageDocument doc(A4Printer(300));
    struct Case { std::string folder; std::string shown; };
    const Case cases[] = {
        {"沒有這個資料夾", Big5("沒有這個資料夾")},
        {"標籤😀", Big5("標籤") + "?"},
    };
    for (const Case& c : cases) {
        const std::string path = testing::TempDir() + c.folder + "/標籤.pdf";
        try {
            WritePdf(doc, path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const AppError& e) {
            // The reason after the path is the platform's, in whatever language it speaks.
            const std::string named = Big5("無法寫入檔案 ") + testing::TempDir() + c.shown + "/" + Big5("標籤") + ".pdf (";
            EXPECT_EQ(e.message().substr(0, named.size()), named);
        }
    }
}

TEST(PdfOutput, ContentStartsAtThePrintableAreasOrigin) {
    // A 10 mm black square at the page document's origin must land 3.5 mm / 4 mm
    // into the paper, where the printable area begins.
    PageDocument doc(A4Printer(300));
    doc.sd_FillRect(0, 0, 100, 100, 0);
    doc.ClosePage();
    const std::string pdf = testing::TempDir() + "origin.pdf";
    WritePdf(doc, pdf);
    const std::string prefix = testing::TempDir() + "origin";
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
