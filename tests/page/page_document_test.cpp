#include "page/page_document.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <limits>

#include "page/page_font.h"
#include "support/page_fixture.h"
#include "text/app_error.h"

namespace {

// At 254 dpi a tenth of a millimetre is one printer pixel, so positions read as given.
class PageAt254 : public testing::Test {
protected:
    PageDocument doc{A4Printer(254)};
    const PagePicture& page() const { return *doc.FPage; }
};

}  // namespace

TEST(PixelsPerMM, WholePixelsPerMillimetreAndTruncatingConversion) {
    const std::pair<int, int> perDpi[] = {{300, 11}, {600, 23}, {203, 7}, {360, 14}, {720, 28}, {1200, 47}};
    for (const auto& [dpi, perMM] : perDpi) {
        PageDocument doc(A4Printer(dpi));
        EXPECT_EQ(doc.PixelsPerMM(), perMM) << dpi;
    }
    PageDocument doc(A4Printer(600));
    const std::pair<int, int> conversions[] = {{10, 23}, {3, 6}, {76, 174}, {-5, -11}, {0, 0}};
    for (const auto& [tenths, pixels] : conversions)
        EXPECT_EQ(doc.Topixel(tenths), pixels) << tenths;
    PageDocument at203(A4Printer(203));
    EXPECT_EQ(at203.Topixel(100), 70);
    EXPECT_EQ(doc.Topixel(10), 23) << "a later document at another resolution changed an earlier one's scale";
}

TEST(PixelsPerMM, LargeValuesConvertWithoutWrapping) {
    // At 1200 dpi (47 a millimetre) a 32-bit product wraps beyond 45,691,141 tenths.
    PageDocument doc(A4Printer(1200));
    const std::pair<std::int64_t, int> conversions[] = {
        {45691142, 214748367},
        {-45691142, -214748367},
        {429496729, 2018634626},
        {std::int64_t{1} << 40, std::numeric_limits<int>::max()},  // beyond any page: saturates
        {-(std::int64_t{1} << 40), std::numeric_limits<int>::min()},
    };
    for (const auto& [tenths, pixels] : conversions)
        EXPECT_EQ(doc.Topixel(tenths), pixels) << tenths;
    // The origin offset is added before conversion, in the same width.
    doc.SetOffset(2147483000, 0);
    doc.sd_FillRect(1000, 0, 1010, 10, 0);
    const auto fills = OpsOf<page_op::FillRect>(*doc.FPage);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect.left(), std::numeric_limits<int>::max());
}

TEST(PageDocumentLifecycle, OpensPagesSizedToThePrintableArea) {
    PageDocument doc(A4Printer(600));
    ASSERT_EQ(doc.FPages.size(), 1u);
    EXPECT_TRUE(doc.PageOpen());
    EXPECT_EQ(doc.FPageNo, 0);
    EXPECT_EQ(doc.FPage->MMWidth(), 20300);
    EXPECT_EQ(doc.FPage->MMHeight(), 28900);
    doc.Newpage();
    doc.Newpage();
    ASSERT_EQ(doc.FPages.size(), 3u);
    EXPECT_EQ(doc.FPage, doc.FPages.back().get());
}

TEST(PageDocumentLifecycle, FontSizeCarriesToTheNextPageAndPenStartsAtFive) {
    PageDocument doc(A4Printer(600));
    doc.sd_FontSize(9);
    EXPECT_EQ(doc.FPageCanvas->fontPixelHeight, 75);  // 9 pt at 600 dpi
    doc.sd_line(0, 0, 10, 0, 1, 0);
    doc.Newpage();
    EXPECT_EQ(doc.FPageCanvas->fontPixelHeight, 75);
    EXPECT_EQ(doc.FPageCanvas->penWidth, 5);
    EXPECT_EQ(doc.FPageCanvas->brush, QColor(Qt::white));
}

TEST_F(PageAt254, OffsetMovesEveryLaterPrimitiveOnEveryLaterPage) {
    doc.SetOffset(100, 50);
    doc.sd_line(0, 0, 10, 0, 1, 0);
    doc.Newpage();
    doc.sd_FillRect(0, 0, 10, 10, 0);
    const auto line = OpsOf<page_op::Line>(*doc.FPages[0]);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].from, QPoint(100, 50));
    EXPECT_EQ(line[0].to, QPoint(110, 50));
    EXPECT_EQ(line[0].penWidth, 1);
    const auto fill = OpsOf<page_op::FillRect>(page());
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].rect, QRect(100, 50, 10, 10));  // right column and bottom row left out
}

TEST_F(PageAt254, RectIsFourSolidLinesInOrderAndAttributesComeBack) {
    doc.sd_line(0, 0, 5, 5, 9, 1);
    EXPECT_EQ(doc.FPageCanvas->penWidth, 5);
    EXPECT_EQ(doc.FPageCanvas->penStyle, Qt::SolidLine);
    EXPECT_EQ(OpsOf<page_op::Line>(page())[0].penStyle, Qt::DashLine);

    doc.sd_Rect(0, 0, 100, 50);
    const auto lines = OpsOf<page_op::Line>(page());
    ASSERT_EQ(lines.size(), 5u);
    const std::pair<QPoint, QPoint> expected[] = {
        {{0, 0}, {100, 0}}, {{0, 0}, {0, 50}}, {{100, 0}, {100, 50}}, {{0, 50}, {100, 50}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i + 1].from, expected[i].first) << i;
        EXPECT_EQ(lines[i + 1].to, expected[i].second) << i;
        EXPECT_EQ(lines[i + 1].penWidth, 5);
        EXPECT_EQ(lines[i + 1].penStyle, Qt::SolidLine);
    }

    doc.sd_FillRect(0, 0, 10, 10, 0x0000FF);
    EXPECT_EQ(OpsOf<page_op::FillRect>(page())[0].color, QColor(255, 0, 0));  // 0x00BBGGRR
    EXPECT_EQ(doc.FPageCanvas->brush, QColor(Qt::white));
}

TEST_F(PageAt254, PrintCentresOnlyInABoxLargerThanTheText) {
    doc.sd_FontSize(9);
    const std::string text = "AB12";
    const QSize extent = doc.TextExtent(text);
    ASSERT_GT(extent.width(), 0);
    doc.sd_print(100, 200, text, 0, 0);
    doc.sd_print(100, 200, text, extent.width() + 11, extent.height() + 11);
    doc.sd_print(100, 200, text, extent.width() - 3, 0);
    const auto texts = OpsOf<page_op::Text>(page());
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].topLeft, QPoint(100, 200));
    EXPECT_EQ(texts[1].topLeft, QPoint(105, 205));
    EXPECT_EQ(texts[2].topLeft, QPoint(100, 200));
    EXPECT_EQ(texts[0].big5, text);
    EXPECT_EQ(texts[0].background, QColor(Qt::white));
}

TEST_F(PageAt254, CharacterPrintStepsBySampleCharacter) {
    doc.sd_FontSize(12);
    const QSize sample = doc.TextExtent(Big5("金"));
    const int W = sample.width(), H = sample.height();
    const std::string text = "A" + Big5("金") + "B";
    struct Case { char direction; std::vector<QPoint> at; };
    const Case cases[] = {
        {3, {{100, 100}, {100 + W / 2, 100}, {100 + W / 2 + W, 100}}},
        {2, {{100, 100}, {100 - W / 2, 100}, {100 - W / 2 - W, 100}}},
        {1, {{100, 100}, {100, 100 + H}, {100, 100 + 2 * H}}},
        {0, {{100, 100}, {100, 100}, {100, 100}}},
    };
    for (const Case& c : cases) {
        doc.Newpage();
        doc.sc_print(100, 100, text, c.direction);
        const auto texts = OpsOf<page_op::Text>(page());
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[1].big5, Big5("金"));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(texts[i].topLeft, c.at[i]) << int(c.direction) << " char " << i;
    }
    doc.Newpage();
    doc.sc_print(0, 0, "A\xA4", 3);  // a lead byte at the end stands alone
    const auto texts = OpsOf<page_op::Text>(page());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].big5, "\xA4");
}

TEST_F(PageAt254, BitmapsAtOwnSizeOrStretchedAndMissingFilesNamed) {
    const QTemporaryDir folder;
    const std::string path = folder.filePath("label-logo.bmp").toStdString();
    QImage logo(12, 7, QImage::Format_RGB32);
    logo.fill(Qt::black);
    ASSERT_TRUE(logo.save(QString::fromStdString(path), "BMP"));

    doc.SetOffset(10, 20);
    doc.DrawBmp(5, 5, path);
    doc.StretchDrawBmp(0, 0, 100, 40, path);
    const auto images = OpsOf<page_op::Image>(page());
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].target, QRect(15, 25, 12, 7));
    EXPECT_EQ(images[1].target, QRect(QPoint(10, 20), QPoint(109, 59)));

    const std::string missing = folder.filePath("no-such-logo.bmp").toStdString();
    try {
        doc.DrawBmp(0, 0, missing);
        FAIL() << "no error";
    } catch (const AppError& e) {
        EXPECT_NE(e.message().find(missing), std::string::npos);
    }
    doc.sd_FillRect(0, 0, 1, 1, 0);  // the page is still usable
    EXPECT_EQ(OpsOf<page_op::FillRect>(page()).size(), 1u);
}

TEST_F(PageAt254, NothingIsRecordedWhileNoPageIsOpen) {
    doc.ClosePage();
    const std::size_t before = page().Ops().size();
    doc.sd_FontSize(20);
    doc.sd_line(0, 0, 1, 1, 1, 0);
    doc.sd_Rect(0, 0, 1, 1);
    doc.sd_FillRect(0, 0, 1, 1, 0);
    doc.sd_Ellipse(0, 0, 1, 1);
    doc.sd_Arc(0, 0, 10, 10, 0, 0, 10, 10);
    doc.sd_print(0, 0, "x", 0, 0);
    doc.sc_print(0, 0, "x", 3);
    EXPECT_NO_THROW(doc.DrawBmp(0, 0, "/no/such/file.bmp"));
    EXPECT_NO_THROW(doc.StretchDrawBmp(0, 0, 1, 1, "/no/such/file.bmp"));
    EXPECT_EQ(page().Ops().size(), before);
    EXPECT_EQ(doc.Topixel(10), 10);
}

TEST_F(PageAt254, ArcRunsCounterClockwiseBetweenTheRays) {
    doc.sd_Arc(0, 0, 100, 100, 100, 50, 50, 0);  // three o'clock to twelve
    doc.sd_Arc(0, 0, 100, 100, 50, 0, 100, 50);  // twelve round to three
    const auto arcs = OpsOf<page_op::Arc>(page());
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_NEAR(arcs[0].startDegrees, 0, 1e-9);
    EXPECT_NEAR(arcs[0].spanDegrees, 90, 1e-9);
    EXPECT_NEAR(arcs[1].startDegrees, 90, 1e-9);
    EXPECT_NEAR(arcs[1].spanDegrees, 270, 1e-9);
}

TEST(PageFontMeasure, TextsMeasureAsTheirShapedRunsAtEveryHeight) {
    // Captions are measured without shaping: the widths must still be Qt's own.
    const std::string texts[] = {
        "LOT-100000 " + Big5("庫存品項") + "0", Big5("倉庫") + " : A-1 " + Big5("螺絲"), "fi ff AV To Wa .,;:!", "W",
        Big5("金"), "", "  leading and trailing  ", "+A+B%U$M/O",
    };
    for (const int pixels : {11, 25, 32, 38, 75, 150}) {
        const QFontMetrics shaped(PageFont(pixels));
        for (const std::string& text : texts) {
            const QString q = QString::fromUtf8(Big5ToUtf8(text).c_str());
            EXPECT_EQ(MeasureText(text, pixels), QSize(shaped.horizontalAdvance(q), shaped.height()))
                << pixels << " px: " << Big5ToUtf8(text);
        }
    }
}
