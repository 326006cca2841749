// The language a queue's printer speaks, as 印表機設定 shows and keeps it for each queue:
// what its driver names until the user says otherwise. A queue whose driver writes pages,
// told ZPL II, is sent the labels as ZPL by the window and by varrick-labels --printer;
// --format still decides for one run; a choice the settings file does not take is refused.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <optional>
#include <sstream>

#include "commandline/labels_command.h"
#include "printing/printer_language.h"
#include "queue_window_fixture.h"
#include "settings/user_settings.h"
#include "support/socket_printer.h"
#include "text/big5.h"
#include "text/file_error.h"
#include "ui/printer_setup_dialog.h"
#include "ui/qt_dialogs.h"

namespace {

constexpr const char* kPagesQueue = "VarrickPagesOnSocket";
constexpr const char* kZplQueue = "VarrickZebraOnSocket";
constexpr const char* kEplQueue = "VarrickEplOnSocket";

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

QVariant Kept(const char* queue) { return UserSettings().value(QueueKey("printerLanguages", queue)); }

}  // namespace

class QueueLanguageChoice : public QueueWindowTest {
protected:
    // Opens the real 印表機設定 on the current printer, reads the language it shows, picks
    // `pick` if given, and confirms.
    std::optional<QString> OpenSetUp(std::optional<PrinterLanguage> pick) {
        std::optional<QString> shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (dialog->languages->isVisibleTo(dialog)) shown = dialog->languages->currentText();
            EXPECT_EQ(dialog->languageLabel->text(), QString::fromUtf8("印表機語言(&G):"));
            if (pick) dialog->languages->setCurrentIndex(dialog->languages->findData(static_cast<int>(*pick)));
            dialog->accept();
        });
        EXPECT_TRUE(QtDialogs().PrinterSetup());
        return shown;
    }

    std::string List(const std::string& bytes) {
        const std::string path = settings.filePath("list.txt").toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(QueueLanguageChoice, TheSetUpShowsTheDriversLanguageUntilTheUserChoosesAndKeepsEachQueuesOwn) {
    SocketPrinter pagesPrinter, zplPrinter;
    const QueueOnSocket pages(kPagesQueue, pagesPrinter, kPdfDriver);
    const QueueOnSocket zpl(kZplQueue, zplPrinter);
    ASSERT_TRUE(pages.Added() && zpl.Added());

    CurrentPrinter::Replace(OpenPrintQueue(kPagesQueue));
    EXPECT_EQ(OpenSetUp(PrinterLanguage::Zpl), QString::fromUtf8("頁面"));
    EXPECT_EQ(Kept(kPagesQueue).toString(), QStringLiteral("zpl"));
    EXPECT_EQ(QueueLanguage(kPagesQueue), PrinterLanguage::Zpl);

    CurrentPrinter::Replace(OpenPrintQueue(kZplQueue));
    EXPECT_EQ(OpenSetUp(std::nullopt), QString::fromUtf8("ZPL II"));
    EXPECT_FALSE(Kept(kZplQueue).isValid());  // the driver's own language is no choice
    EXPECT_EQ(OpenSetUp(PrinterLanguage::Pages), QString::fromUtf8("ZPL II"));
    EXPECT_EQ(Kept(kZplQueue).toString(), QStringLiteral("pages"));
    EXPECT_EQ(QueueLanguage(kZplQueue), PrinterLanguage::Pages);

    // Each queue's own: the first still shows what it was told.
    CurrentPrinter::Replace(OpenPrintQueue(kPagesQueue));
    EXPECT_EQ(OpenSetUp(std::nullopt), QString::fromUtf8("ZPL II"));
    // A kept text that is no language, as a hand-edited file may hold, is the driver's.
    UserSettings().setValue(QueueKey("printerLanguages", kPagesQueue), QStringLiteral("zpl2"));
    EXPECT_EQ(QueueLanguage(kPagesQueue), PrinterLanguage::Pages);
}

TEST_F(QueueLanguageChoice, APagesQueueToldZplReceivesZplFromTheWindowAndTheCommandLine) {
    {
        SocketPrinter printer;
        const QueueOnSocket queue(kPagesQueue, printer, kPdfDriver);
        ASSERT_TRUE(queue.Added());
        CurrentPrinter::Replace(OpenPrintQueue(kPagesQueue));
        OpenSetUp(PrinterLanguage::Zpl);
        Load("B-2\nA-1\n");
        ASSERT_EQ(PreviewAndPrint(), 1u);
        EXPECT_TRUE(dialogs.errors.empty());
        const std::string received = printer.Received();
        EXPECT_EQ(Count(received, "^XA"), 2u);
        EXPECT_LT(received.find("^FDA-1^FS"), received.find("^FDB-2^FS"));
        EXPECT_EQ(received.find("%PDF"), std::string::npos);
    }
    const std::string list = List("B-2\nA-1\n");
    {
        SocketPrinter printer;
        const QueueOnSocket queue(kPagesQueue, printer, kPdfDriver);
        ASSERT_TRUE(queue.Added());
        std::ostringstream out, err;
        ASSERT_EQ(RunLabelsCommand({"--printer", kPagesQueue, list}, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), std::string("printed 2 entries as 2 labels in ZPL II to print queue ") + kPagesQueue + "\n");
        EXPECT_EQ(Count(printer.Received(), "^XA"), 2u);
    }
    {
        // --format decides for the run: pages through the driver, as the queue's own.
        SocketPrinter printer;
        const QueueOnSocket queue(kPagesQueue, printer, kPdfDriver);
        ASSERT_TRUE(queue.Added());
        std::ostringstream out, err;
        ASSERT_EQ(RunLabelsCommand({"--format", "pdf", "--printer", kPagesQueue, list}, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), std::string("printed 2 entries on 1 page to print queue ") + kPagesQueue + "\n");
        const std::string received = printer.Received();
        EXPECT_FALSE(received.empty());
        EXPECT_EQ(received.find("^XA"), std::string::npos);
    }
}

// An EPL2 driver's queue (CUPS's sample one) gets EPL2 unasked; a queue told TSPL2 in
// 印表機設定 keeps it and gets TSPL2: each the same bytes varrick-labels writes to a file.
TEST_F(QueueLanguageChoice, TsplAndEplQueuesReceiveTheLabelsByteForByteAsTheFileHasThem) {
    const std::string list = List("B-2;" + Big5("二") + "\nA-1\n");
    const auto fileOf = [&](const char* name, const char* dpi) {
        const std::string path = settings.filePath(name).toStdString();
        std::ostringstream out, err;
        EXPECT_EQ(RunLabelsCommand({"--dpi", dpi, "-o", path, list}, out, err), 0) << err.str();
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    {
        SocketPrinter printer;
        const QueueOnSocket queue(kEplQueue, printer, {"-m", "drv:///sample.drv/zebraep2.ppd", "-o", "Resolution=203dpi"});
        ASSERT_TRUE(queue.Added());
        EXPECT_EQ(DriverLanguage(kEplQueue), PrinterLanguage::Epl);
        CurrentPrinter::Replace(OpenPrintQueue(kEplQueue));
        EXPECT_EQ(OpenSetUp(std::nullopt), QString::fromUtf8("EPL2"));
        std::ostringstream out, err;
        ASSERT_EQ(RunLabelsCommand({"--printer", kEplQueue, list}, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), std::string("printed 2 entries as 2 labels in EPL2 to print queue ") + kEplQueue + "\n");
        const std::string written = fileOf("labels.epl", "203");
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(printer.Received(), written);
    }
    {
        SocketPrinter printer;
        const QueueOnSocket queue(kPagesQueue, printer, kPdfDriver);
        ASSERT_TRUE(queue.Added());
        CurrentPrinter::Replace(OpenPrintQueue(kPagesQueue));
        EXPECT_EQ(OpenSetUp(PrinterLanguage::Tspl), QString::fromUtf8("頁面"));
        EXPECT_EQ(Kept(kPagesQueue).toString(), QStringLiteral("tspl"));
        EXPECT_EQ(OpenSetUp(std::nullopt), QString::fromUtf8("TSPL2"));
        std::ostringstream out, err;
        ASSERT_EQ(RunLabelsCommand({"--printer", kPagesQueue, list}, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), std::string("printed 2 entries as 2 labels in TSPL2 to print queue ") + kPagesQueue + "\n");
        const std::string written = fileOf("labels.tspl", "300");  // the queue's resolution
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(printer.Received(), written);
    }
}

TEST_F(QueueLanguageChoice, AChoiceTheSettingsFileDoesNotTakeIsAnErrorAndNothingChanges) {
    SocketPrinter printer;
    const QueueOnSocket queue(kPagesQueue, printer, kPdfDriver);
    ASSERT_TRUE(queue.Added());
    CurrentPrinter::Replace(OpenPrintQueue(kPagesQueue));
    const QPageLayout paper = CurrentPrinter::Get().pageLayout();
    // A file where the settings folder should be: unwritable even for root.
    QFile blocker(settings.filePath("Varrick"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::string file = settings.filePath("Varrick/Varrick.conf").toStdString();

    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->languages->setCurrentIndex(dialog->languages->findData(static_cast<int>(PrinterLanguage::Zpl)));
        dialog->landscape->setChecked(true);
        dialog->accept();
    });
    try {
        QtDialogs().PrinterSetup();
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.utf8Text().rfind("無法寫入檔案 " + file + " (", 0), 0u) << e.utf8Text();
    }
    EXPECT_EQ(ChosenLanguage(kPagesQueue), std::nullopt);
    EXPECT_EQ(DriverLanguage(kPagesQueue), PrinterLanguage::Pages);
    EXPECT_TRUE(CurrentPrinter::Get().pageLayout().isEquivalentTo(paper));  // not landscape: nothing taken

    // Through the window, the error box says so.
    dialogs.setupAnswers.push_back(true);
    dialogs.onPrinterSetup = [] { SaveLanguage(kPagesQueue, PrinterLanguage::Zpl); };
    QTest::mouseClick(form->bnnPrinterSetup, Qt::LeftButton);  // through the event dispatch, which shows errors
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(Big5ToUtf8(dialogs.errors[0].text).rfind("無法寫入檔案 " + file + " (", 0), 0u);
    EXPECT_EQ(QueueLanguage(kPagesQueue), PrinterLanguage::Pages);
}
