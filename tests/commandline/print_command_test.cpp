// varrick-labels --printer against the private print service: the job's PDF, as the
// queue made it, read back label by label.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "commandline/labels_command.h"
#include "printing/print_service.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "stock/printer_offset.h"
#include "support/page_fixture.h"
#include "support/pdf_pages.h"
#include "support/print_service.h"
#include "support/template_database.h"
#include "support/test_folder.h"
#include "text/big5.h"

class PrintCommand : public PrintServiceTest, protected TestFolder {};

TEST_F(PrintCommand, ALabelSheetBecomesOneJobOnTheQueuesPaperAndEveryLabelScans) {
    std::set<std::string> values;
    std::string list;
    for (int i = 0; i < 80; ++i) {
        const std::string value = std::string("Q").append(std::to_string(5000 + 7 * i));
        values.insert(value);
        list += value + ";" + Utf8ToBig5("零件") + std::to_string(i) + "\r\n";
    }
    const SpoolWatch watch(service);

    // The executable itself, as a user runs it: the service comes from CUPS_SERVER.
    QProcess run;
    run.start(VARRICK_LABELS_BIN, {"--printer", QString::fromStdString(service.queue),
                                   QString::fromStdString(WriteList("to-queue.txt", list))});
    ASSERT_TRUE(run.waitForFinished(120000));
    const std::string out = run.readAllStandardOutput().toStdString();
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const auto said = QRegularExpression("^printed 80 entries on (\\d+) pages to print queue " +
                                         QRegularExpression::escape(QString::fromStdString(service.queue)) + "\n$")
                          .match(QString::fromStdString(out));
    ASSERT_TRUE(said.hasMatch()) << out;
    const int pages = said.captured(1).toInt();
    EXPECT_GE(pages, 2);

    const auto jobs = watch.NewJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
    const auto pdfs = watch.NewPdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    const PdfInfo info = ReadPdfInfo(pdfs[0]);
    EXPECT_EQ(info.pages, pages);
    // The harness's queue has Letter paper, not the A4 a fallback would bring.
    const QueueMedium paper = DefaultMedium(service.queue);
    ASSERT_GT(paper.width, 0);
    EXPECT_NEAR(info.pageSize.width(), paper.width / 25.4 * 72, 1.0);
    EXPECT_NEAR(info.pageSize.height(), paper.length / 25.4 * 72, 1.0);

    std::multiset<std::string> scanned;
    for (int page = 1; page <= info.pages; ++page) {
        const auto found = DecodeSymbols(RenderPdfPage(pdfs[0], page, 300));
        EXPECT_FALSE(found.empty()) << "page " << page;
        scanned.insert(found.begin(), found.end());
    }
    EXPECT_EQ(scanned, std::multiset<std::string>(values.begin(), values.end()));
}

TEST_F(PrintCommand, LabelStockIsPrintedOnTheProductsPaperWithEveryLabelInItsPlace) {
    const StockCatalogue catalogue(StockFolders());
    if (catalogue.Search("Avery L7160").empty()) return MissingTemplates("Avery L7160");
    struct Case {
        const char* product;
        double width, height;  // of the paper, in points
        int pages;
        std::vector<std::vector<std::vector<std::string>>> labels;  // each page's first labels, as read cropped to them
    };
    // The queue's own paper is Letter: the sheet of A4 and the single label are asked for instead.
    const Case cases[] = {
        {"Avery L7160", 595.3, 841.9, 1, {{{}, {}, {}, {}, {"A1"}, {"B2"}, {"C3"}, {}}}},
        {"Dymo 99012", 36 / 25.4 * 72, 89 / 25.4 * 72, 3, {{{"A1"}}, {{"B2"}}, {{"C3"}}}},
    };
    const std::string list = WriteList("stock.txt", "A1;one\nB2;two\nC3;three\n");
    for (const Case& c : cases) {
        const LabelStock& stock = catalogue.Stock(c.product);
        const int start = LabelsPerSheet(stock) > 1 ? 5 : 1;
        const SpoolWatch watch(service);
        std::istringstream in;
        std::ostringstream out, err;
        ASSERT_EQ(RunLabelsCommand({"--printer", service.queue, "--stock", c.product, "--start", std::to_string(start),
                                    "--narrow", "2", list},
                                   in, out, err),
                  0)
            << err.str();
        ASSERT_EQ(watch.NewJobs().size(), 1u) << c.product;  // waits for the job to settle
        const auto pdfs = watch.NewPdfs();
        ASSERT_EQ(pdfs.size(), 1u) << c.product;
        const PdfInfo info = ReadPdfInfo(pdfs[0]);
        EXPECT_EQ(info.pages, c.pages) << c.product;
        EXPECT_NEAR(info.pageSize.width(), c.width, 1.0) << c.product;
        EXPECT_NEAR(info.pageSize.height(), c.height, 1.0) << c.product;
        const std::vector<LabelPlace> places = LabelPlaces(stock);
        for (int page = 1; page <= info.pages; ++page) {
            const QImage image = RenderPdfPage(pdfs[0], page, 300);
            const auto& expected = c.labels[static_cast<std::size_t>(page - 1)];
            for (std::size_t i = 0; i < expected.size(); ++i) {
                const QRect label(static_cast<int>(places[i].x * 300 / 25400), static_cast<int>(places[i].y * 300 / 25400),
                                  static_cast<int>(stock.width * 300 / 25400), static_cast<int>(stock.height * 300 / 25400));
                EXPECT_EQ(DecodeRegion(image, label), expected[i]) << c.product << " page " << page << " label " << i + 1;
            }
        }
    }
}

// The job asks for the product's paper: by the name the queue lists it under when it has
// it, within a millimetre, else as a custom size.
TEST_F(PrintCommand, LabelStockAsksForItsPaperByTheQueuesNameElseAsACustomSize) {
    const StockCatalogue catalogue(StockFolders());
    if (catalogue.Search("Avery L7160").empty()) return MissingTemplates("Avery L7160");
    struct Case {
        std::string queue;
        const char* product;
        const char* media;
    };
    const Case cases[] = {
        {service.queue, "Avery L7160", "A4"},  // the PDF queue lists A4, by its driver's own name
        {service.queue, "Dymo 99012", "Custom.36x89mm"},
        {"VarrickRaster300", "Avery 5160", "Letter"},
        {"VarrickRaster300", "Avery L7160", "Custom.210x297mm"},  // Letter and 4 x 6 in only
    };
    const std::string list = WriteList("media.txt", "A1\n");
    for (const Case& c : cases) {
        const SpoolWatch watch(service);
        std::ostringstream out, err;
        ASSERT_EQ(RunLabelsCommand({"--printer", c.queue, "--stock", c.product, "--narrow", "2", list}, out, err), 0)
            << err.str();
        const auto jobs = watch.NewJobs();
        ASSERT_EQ(jobs.size(), 1u) << c.product;
        EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << c.product;
        EXPECT_EQ(JobAttribute(jobs[0].id, "media"), c.media) << c.queue << " " << c.product;
    }
    // Sizes a little off the listed ones, as templates round them.
    const auto mm = [](double width, double height) {
        return QPageSize(QSizeF(width, height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    };
    EXPECT_EQ(QueueMedia("VarrickRaster203", mm(101.9, 151.6)), "na_index-4x6_4x6in");
    EXPECT_EQ(QueueMedia("VarrickRaster203", mm(102.8, 152.4)), "Custom.102.8x152.4mm");
    EXPECT_EQ(QueueMedia("VarrickRaster300", mm(215.5, 279)), "na_letter_8.5x11in");
    EXPECT_EQ(QueueMedia("VarrickRaster300", mm(50.8, 25.4)), "Custom.50.8x25.4mm");
}

namespace {

// The middle of the dark dots within an area of a page image, in dots.
QPointF InkCentre(const QImage& image, const QRect& area) {
    QRect ink;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            if (IsDark(image, x, y)) ink |= QRect(x, y, 1, 1);
    return QRectF(ink).center();
}

}  // namespace

// The offset kept for a queue moves every label printed on it; one typed on the command
// line is used for that run instead, and is not kept.
TEST_F(PrintCommand, AQueuesKeptOffsetMovesItsLabelsAndATypedOneCountsForThatRunOnly) {
    const StockCatalogue catalogue(StockFolders());
    if (catalogue.Search("Avery L7160").empty()) return MissingTemplates("Avery L7160");
    const QString ownSettings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(Folder()));
    const PrinterOffset kept{2000, -1500};
    SaveOffset(service.queue, kept);
    const LabelStock& stock = catalogue.Stock("Avery L7160");
    const std::vector<LabelPlace> places = LabelPlaces(stock);
    const std::string list = WriteList("offset.txt", "A1\nB2\nC3\n");
    struct Case {
        std::vector<std::string> typed;
        QPointF shift;  // millimetres
    };
    const Case cases[] = {{{}, {2, -1.5}}, {{"--offset", "0,0"}, {0, 0}}, {{"--offset", "-1,1"}, {-1, 1}}};
    for (const Case& c : cases) {
        std::vector<std::string> args{"--printer", service.queue, "--stock", "Avery L7160", "--narrow", "2",
                                      "--no-caption"};
        args.insert(args.end(), c.typed.begin(), c.typed.end());
        args.push_back(list);
        const SpoolWatch watch(service);
        std::ostringstream out, err;
        ASSERT_EQ(RunLabelsCommand(args, out, err), 0) << err.str();
        ASSERT_EQ(watch.NewJobs().size(), 1u);
        const auto pdfs = watch.NewPdfs();
        ASSERT_EQ(pdfs.size(), 1u);
        const QImage image = RenderPdfPage(pdfs[0], 1, 300);
        for (std::size_t i = 0; i < 3; ++i) {
            const QRectF label(places[i].x * 300 / 25400.0, places[i].y * 300 / 25400.0, stock.width * 300 / 25400.0,
                               stock.height * 300 / 25400.0);
            // The bars, centred in their label but for the shift, within a dot and a half.
            const QPointF expected = label.center() + c.shift * 300 / 25.4;
            const QPointF found = InkCentre(image, label.toAlignedRect().adjusted(-40, -40, 40, 40));
            EXPECT_LE((found - expected).manhattanLength(), 3.0)
                << "label " << i + 1 << " offset " << c.shift.x() << "," << c.shift.y() << ": ink centred at "
                << found.x() << "," << found.y() << ", expected " << expected.x() << "," << expected.y();
        }
    }
    EXPECT_EQ(SavedOffset(service.queue), kept);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ownSettings);
}

TEST_F(PrintCommand, QueuesAndJobsThatFailExitTwoAndPrintNothing) {
    const std::string list = WriteList("one.txt", "A-1\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;  // how the message starts
    };
    const Case cases[] = {
        {{"--printer", "NoSuchQueue", list}, "varrick-labels: 找不到印表機 NoSuchQueue\n"},
        {{"--printer", service.rejecting, list}, "varrick-labels: 無法開始列印工作 " + service.rejecting},
        {{"--printer", service.refusing, list}, "varrick-labels: 列印工作失敗 " + service.refusing},
        {{"--printer", service.queue, "-o", Path("x.pdf"), list}, "varrick-labels: --printer"},
        {{"--printer", service.queue, "--dpi", "600", list}, "varrick-labels: --printer"},
        {{"--printer"}, "varrick-labels: --printer needs a value"},
    };
    const SpoolWatch watch(service);
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunLabelsCommand(c.args, out, err), 2) << c.args.back();
        EXPECT_EQ(err.str().rfind(c.err, 0), 0u) << err.str();
        EXPECT_EQ(out.str(), "") << c.args.back();
    }
    EXPECT_TRUE(watch.NewJobs().empty());
    EXPECT_TRUE(watch.NewPdfs().empty());
}

// The tool itself on a queue that will not print at once: standard error and the exit code.
TEST_F(PrintCommand, AQueueThatTakesNoJobsOrIsPausedIsSaidWithTheServicesReason) {
    const struct Cancelled {
        std::string queue;
        ~Cancelled() { CancelJobs(queue); }
    } cancelled{service.paused};
    const std::string list = WriteList("one.txt", "A1\n");
    // Too wide for the paper: refused once pages are made (exit 1), so a refusal before them
    // exits 2 with the queue's reason instead.
    const std::string tooWide = WriteList("wide.txt", "abcdefghijklmnopqrstuv\n");
    const QStringList wide = {"--narrow", "5", "--max-chars", "22"};
    struct Case {
        std::string queue;
        QStringList options;
        std::string list;
        int exitCode;
        std::string err, out;
        std::size_t waiting;  // jobs left waiting on the queue
    };
    const Case cases[] = {
        {service.rejecting, {}, list, 2,
         "varrick-labels: 無法開始列印工作 " + service.rejecting + " (印表機不接受工作 [out of labels])\n", "", 0},
        {service.rejecting, wide, tooWide, 2,
         "varrick-labels: 無法開始列印工作 " + service.rejecting + " (印表機不接受工作 [out of labels])\n", "", 0},
        // Nothing to be printed: the queue's state does not matter.
        {service.rejecting, {"--verify-only"}, list, 0, "", "verified 1 label: all read back\n", 0},
        // Taken, and said to wait.
        {service.paused, {}, list, 0,
         "varrick-labels: 印表機 " + service.paused + " (已暫停 [out of ribbon])：工作會留在佇列中，等印表機繼續才會印出\n",
         "printed 1 entries on 1 page to print queue " + service.paused + "\n", 1},
    };
    for (const Case& c : cases) {
        const SpoolWatch watch(service);
        QProcess run;
        run.start(VARRICK_LABELS_BIN,
                  QStringList{"--printer", QString::fromStdString(c.queue)} + c.options + QStringList{QString::fromStdString(c.list)});
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), c.exitCode) << c.queue;
        EXPECT_EQ(run.readAllStandardError().toStdString(), c.err) << c.queue;
        EXPECT_EQ(run.readAllStandardOutput().toStdString(), c.out) << c.queue;
        EXPECT_EQ(WaitingJobs(c.queue).size(), c.waiting) << c.queue;
        CancelJobs(c.queue);
        EXPECT_TRUE(watch.NewPdfs().empty()) << c.queue;
    }
    // The same list on a queue that takes it is refused as too wide: the check above came first.
    {
        std::ostringstream out, err;
        EXPECT_EQ(RunLabelsCommand({"--printer", service.queue, "--narrow", "5", "--max-chars", "22", tooWide}, out, err), 1)
            << err.str();
    }
}

TEST_F(PrintCommand, NothingOfAJobEverHasANameSoASignalCanLeaveNothingBehind) {
    // Every name made in a temporary folder of the test's own while a job is made and handed
    // to the service: a name there, even for the moment the service reads it, is a file a
    // signal at that moment would leave behind.
    QTemporaryDir temporary, runtime;
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, temporary.path().toUtf8().constData(), IN_CREATE | IN_MOVED_TO), 0);
    std::string lines;
    for (int i = 0; i < 300; ++i) lines.append("K").append(std::to_string(100000 + i)).append("\n");
    const SpoolWatch jobs(service);
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", temporary.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());  // else Qt makes its runtime folder under TMPDIR
    run.setProcessEnvironment(env);
    run.start(VARRICK_LABELS_BIN, {"--printer", QString::fromStdString(service.queue),
                                   QString::fromStdString(WriteList("many.txt", lines))});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(jobs.NewJobs().size(), 1u);

    std::vector<std::string> named;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len ? event->name : "";
            // A queue's PPD, which libcups fetches under a name of hex digits and removes
            // once read: not the job's.
            if (!QRegularExpression("^[0-9a-f]{13}$").match(QString::fromStdString(name)).hasMatch())
                named.push_back(name);
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(named, std::vector<std::string>());
}

TEST_F(PrintCommand, AFrozenPrintServiceIsSaidWithinItsBound) {
    // The harness's cupsd, stopped: it still takes connections, and answers none.
    std::ifstream pidFile(std::string(std::getenv("CUPS_SERVERROOT")) + "/../cupsd.pid");
    pid_t cupsd = 0;
    ASSERT_TRUE(pidFile >> cupsd);
    struct Resumed {
        pid_t pid;
        ~Resumed() { ::kill(pid, SIGCONT); }
    } resumed{cupsd};
    ASSERT_EQ(::kill(cupsd, SIGSTOP), 0);
    const auto start = std::chrono::steady_clock::now();
    std::ostringstream out, err;
    const int code = RunLabelsCommand({"--printer", service.queue, WriteList("one.txt", "A-1\n")}, out, err);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err.str(), "varrick-labels: 列印服務沒有回應\n");
    EXPECT_LT(took, std::chrono::seconds(kServiceAnswerSeconds + 10));
}

// A numbered run goes to the queue as a list does: read back first, one job, every label scanning.
TEST_F(PrintCommand, ASerialRunIsReadBackAndPrintedAsOneJob) {
    const SpoolWatch watch(service);
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(RunLabelsCommand({"--printer", service.queue, "--verify", "--serial", "S-###", "--from", "95", "--to",
                                "5", "--step", "-3"},
                               in, out, err),
              0)
        << err.str();
    EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1), "verified 31 labels: all read back\n");
    ASSERT_EQ(watch.NewJobs().size(), 1u);
    const auto pdfs = watch.NewPdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    std::set<std::string> read, expected;
    for (int n = 95; n >= 5; n -= 3) expected.insert("S-" + std::string(n < 10 ? "00" : "0") + std::to_string(n));
    for (int page = 1; page <= ReadPdfInfo(pdfs[0]).pages; ++page)
        for (const std::string& symbols : DecodeSymbols(RenderPdfPage(pdfs[0], page, 300))) read.insert(symbols);
    EXPECT_EQ(read, expected);
}
