#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <atomic>
#include <fstream>

#include "page/job_room.h"
#include "page/page_document.h"
#include "page/page_output.h"
#include "page/page_source.h"
#include "page/to_unicode_map.h"
#include "page/unnamed_file.h"
#include "support/open_file_limit.h"
#include "support/page_fixture.h"
#include "support/pdf_pages.h"
#include "support/test_folder.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

class BoundedJoin : public testing::Test, protected TestFolder {};

// Enough pages for every thread, on any number of cores up to four, to write several PDFs.
constexpr int kManyPages = 3 * 4 * 1024 + 5;

// One page of stamps, a fill and text, repeated as often as asked, counting how many were made.
class RepeatedPage : public PageSource {
public:
    explicit RepeatedPage(int pages) : pages_(pages), document_(A4Printer(150)) {
        for (int i = 0; i < 6; ++i) {
            const int bars[][2] = {{0, 3}, {12, 3}, {18, 9}, {30, 9}, {42, 3}};
            for (const auto& bar : bars)
                document_.sd_FillRect(100 + 60 * i + bar[0], 200, 100 + 60 * i + bar[0] + bar[1], 300, 0);
            document_.EndStamp();
        }
        document_.sd_print(100, 320, "LABEL 0042", 0, 0);
        document_.ClosePage();
        page_ = &document_.PageAt(1);
    }
    int PageCount() const override { return pages_; }
    const PagePicture& Page(int, PageDocument&) const override {
        ++made;
        return *page_;
    }
    const PrinterGeometry& Printer() const { return document_.Printer(); }
    mutable std::atomic<int> made = 0;

private:
    int pages_;
    PageDocument document_;
    const PagePicture* page_ = nullptr;
};

int QpdfCheck(const std::string& pdf) {
    QProcess check;
    check.start("qpdf", {"--check", QString::fromStdString(pdf)});
    if (!check.waitForFinished(120000)) return -1;
    return check.exitStatus() == QProcess::NormalExit ? check.exitCode() : -1;
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST_F(BoundedJoin, ManyPdfsJoinUnderALowOpenFileLimitIntoOneValidPdf) {
    // Each thread's PDFs share one file and the join opens none of theirs: the same few
    // descriptors serve a job of any size, where one for each PDF would run out here.
    const RepeatedPage pages(kManyPages);
    const std::string pdf = Path("many.pdf");
    {
        const OpenFileLimit limit(20);
        ASSERT_TRUE(WritePdf(pages, pages.Printer(), pdf, nullptr));
    }
    EXPECT_EQ(QpdfCheck(pdf), 0);
    EXPECT_EQ(ReadPdfInfo(pdf).pages, kManyPages);
    const QImage first = RenderPdfPage(pdf, 1, 50);
    EXPECT_FALSE(first.isNull());
    for (const int n : {1025, 3 * 1024 + 1, kManyPages}) EXPECT_EQ(RenderPdfPage(pdf, n, 50), first) << "page " << n;
}

TEST_F(BoundedJoin, AJobThatCannotFitIsRefusedBeforeAnyPageIsMade) {
    struct Case {
        const char* what;
        int moreDescriptors;  // 0: the limit as it is
        std::uint64_t freeBytes;
        std::string refusal;  // how the message starts; empty when the job is written
    };
    const std::string folder = QFile::encodeName(QDir::tempPath()).toStdString();
    const Case cases[] = {
        {"room enough", 0, 64ull << 20, ""},
        {"few descriptors", 4, 64ull << 20, "可同時開啟的檔案最多 "},
        // The PDF is saved beside the test, on the temporary folder's file system too.
        {"a small temporary folder", 0, 1ull << 20, "暫存資料夾 " + folder + " (空間不足：剩 1 MB，這 4096 頁約需 6 MB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RepeatedPage pages(4096);
        const std::string pdf = Path("earlier.pdf");
        std::ofstream(pdf) << "earlier";
        std::string message;
        {
            const AssumedTemporarySpace space(c.freeBytes);
            std::optional<OpenFileLimit> limit;
            if (c.moreDescriptors) limit.emplace(c.moreDescriptors);
            try {
                EXPECT_TRUE(WritePdf(pages, pages.Printer(), pdf, nullptr));
            } catch (const AppError& e) {
                message = Big5ToUtf8(e.message());
            }
        }
        if (c.refusal.empty()) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(Contents(pdf).rfind("%PDF-", 0), 0u);
            continue;
        }
        EXPECT_EQ(message.rfind(c.refusal, 0), 0u) << message;
        EXPECT_EQ(pages.made, 0);
        EXPECT_EQ(Contents(pdf), "earlier");
    }
}

TEST(JobRoom, APrintJobsPdfInTheTemporaryFolderNeedsRoomThereTooAndAFewPagesInMemoryNone) {
    struct Case {
        int pages;
        bool outputInTemporaryFolder;
        std::uint64_t freeBytes;
        bool fits;
    };
    const Case cases[] = {
        {1000, false, 1000 * 1024, true},
        {1000, false, 1000 * 1024 - 1, false},
        {1000, true, 1000 * 1024, false},
        {1000, true, 1000 * 1536, true},
        {5'000'000, false, 4ull << 30, false},
        {5'000'000, false, 5ull << 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, " << c.freeBytes << " bytes free");
        const AssumedTemporarySpace space(c.freeBytes);
        if (c.fits)
            EXPECT_NO_THROW(CheckRoomForPdf(c.pages, 4, c.outputInTemporaryFolder));
        else
            EXPECT_THROW(CheckRoomForPdf(c.pages, 4, c.outputInTemporaryFolder), AppError);
    }
    // A one-part PDF of a few pages is made in memory and takes nothing there.
    const AssumedTemporarySpace none(0);
    EXPECT_NO_THROW(CheckPdfFits(5, true));
    EXPECT_THROW(CheckPdfFits(5000, false), AppError);
}

TEST(JobRoom, APrintJobsPdfMadeInTheTemporaryFolderIsCountedThere) {
    const RepeatedPage pages(2048);
    const AssumedTemporarySpace space(2048 * 1024);  // room for the parts, none for the PDF beside them
    const std::unique_ptr<QFile> job = UnnamedTemporaryFile();
    EXPECT_THROW(WritePdf(pages, pages.Printer(), *job, nullptr), AppError);
    EXPECT_EQ(pages.made, 0);
    QBuffer memory;
    memory.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WritePdf(pages, pages.Printer(), memory, nullptr));
    EXPECT_EQ(pages.made, 2048);
}

// A font's map back to text, as Qt writes it, with the code points to be named otherwise
// named so: ranges and arrays alike come out one glyph a line; a map that needs nothing, or
// that reads otherwise than Qt writes, comes back as it was.
TEST(ToUnicodeMap, NamesFixedInRangesAndArrays) {
    const std::string head = "begincmap\n1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const std::string tail = "endcmap\nend\n";
    const ToUnicodeFixes fixes{{0x2F8A, 0x8272}, {0x2F26, 0x5B50}, {0x0042, 0x0062}};
    struct Case { const char* what; std::string blocks; std::string fixed; };
    const Case cases[] = {
        {"Qt's array",
         "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0004> [<7D05> <2F8A> <7BB1> <2F26> ]\nendbfrange\n",
         "5 beginbfchar\n<0000> <0000>\n<0001> <7D05>\n<0002> <8272>\n<0003> <7BB1>\n<0004> <5B50>\nendbfchar\n"},
        {"a range counting up, fixed in its middle", "1 beginbfrange\n<0010> <0012> <0041>\nendbfrange\n",
         "3 beginbfchar\n<0010> <0041>\n<0011> <0062>\n<0012> <0043>\nendbfchar\n"},
        {"single characters, and a ligature left whole",
         "2 beginbfchar\n<0005> <2F26>\n<0006> <00660069>\nendbfchar\n",
         "2 beginbfchar\n<0005> <5B50>\n<0006> <00660069>\nendbfchar\n"},
        {"nothing to fix", "1 beginbfchar\n<0005> <5B50>\nendbfchar\n", ""},
        {"a range that does not close", "1 beginbfrange\n<0001> <0002> <2F26>\n", ""},
        {"an array of the wrong length", "1 beginbfrange\n<0001> <0003> [<2F26> <2F8A>]\nendbfrange\n", ""},
    };
    for (const Case& c : cases) {
        const std::string cmap = head + c.blocks + tail;
        EXPECT_EQ(FixedToUnicode(cmap, fixes), c.fixed.empty() ? cmap : head + c.fixed + tail) << c.what;
    }
    const std::string many = "1 beginbfrange\n<0000> <0095> <2F26>\nendbfrange\n";
    const std::string fixed = FixedToUnicode(head + many + tail, fixes);
    EXPECT_NE(fixed.find("100 beginbfchar\n<0000> <5B50>\n<0001> <2F27>\n"), std::string::npos) << fixed;
    EXPECT_NE(fixed.find("endbfchar\n50 beginbfchar\n<0064> <8272>\n"), std::string::npos) << fixed;
}
