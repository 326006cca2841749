// 印表機設定 on every queue of the private print service: every paper and source by a
// name, never by the service's or the driver's keyword, and no gap where rows are hidden.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPageSize>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTimer>
#include <map>

#include "printing/printer.h"
#include "support/print_service.h"
#include "ui/printer_setup_dialog.h"
#include "ui/qt_dialogs.h"

namespace {

// Keywords seen in these lists before they had names, and the shapes of such keywords.
const char* const kSeenKeywords[] = {"w162h288", "w288h432", "w144h72", "AnsiC",    "ArchA",     "ISOB0",
                                     "TabloidExtra", "auto", "tray-1",  "manual", "envelope", "main-roll"};
const char* const kKeywordShapes[] = {
    R"(\bw\d+h\d+\b)",                // a driver's size: w162h288
    R"(\b[A-Za-z]*[a-z][A-Z]\w*)",    // a PPD's joined words: TabloidExtra, EnvMonarch
    R"(\b[a-z]+(-[a-z0-9]+)+\b)",     // the service's keywords: main-roll, tray-1
    R"(\bCustom\.|_\d)",              // custom and PWG names: Custom.WIDTHxHEIGHT, iso_a4_210x297mm
};

struct Listed {
    QStringList papers, paperKeys, sources, sourceKeys;
    QString paperShown;
    int widestGap = 0;     // between two rows shown, in pixels
    int rowSpacing = 0;
};

class SetUpNames : public PrintServiceTest {
protected:
    void TearDown() override { CurrentPrinter::Replace(nullptr); }

    // Opens 印表機設定 and reads every queue's lists through its printer box.
    std::map<QString, Listed> ReadEveryQueue() {
        std::map<QString, Listed> seen;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            auto* form = dialog->findChild<QFormLayout*>();
            for (int q = 0; q < dialog->printers->count(); ++q) {
                dialog->printers->setCurrentIndex(q);
                QApplication::processEvents();  // the layout's requests, as after a user's pick
                Listed& listed = seen[dialog->printers->itemText(q)];
                for (int i = 0; i < dialog->papers->count(); ++i) {
                    listed.papers << dialog->papers->itemText(i);
                    listed.paperKeys << dialog->papers->itemData(i).value<QPageSize>().key();
                }
                for (int i = 0; i < dialog->sources->count(); ++i) {
                    listed.sources << dialog->sources->itemText(i);
                    listed.sourceKeys << dialog->sources->itemData(i).toString();
                }
                listed.paperShown = dialog->papers->currentText();
                listed.rowSpacing = form->verticalSpacing();
                int lastBottom = -1;
                for (int row = 0; row < form->rowCount(); ++row) {
                    QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
                    if (!field || (field->widget() && !field->widget()->isVisible())) continue;
                    if (lastBottom >= 0) listed.widestGap = std::max(listed.widestGap, field->geometry().top() - lastBottom);
                    lastBottom = field->geometry().bottom();
                }
                // Nor below them, above the buttons.
                const int aboveButtons = dialog->findChild<QDialogButtonBox*>()->geometry().top() - lastBottom;
                listed.widestGap = std::max(listed.widestGap, aboveButtons - dialog->layout()->spacing() + listed.rowSpacing);
            }
            dialog->reject();
        });
        QtDialogs().PrinterSetup();
        return seen;
    }
};

void ExpectNoKeyword(const QString& queue, const QString& entry, const QString& itsKeyword) {
    EXPECT_NE(entry, itsKeyword) << queue.toStdString();
    for (const char* keyword : kSeenKeywords)
        EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|[\\s(])%1($|[\\s)])").arg(QRegularExpression::escape(keyword)))
                         .match(entry).hasMatch())
            << queue.toStdString() << ": " << entry.toStdString();
    for (const char* shape : kKeywordShapes)
        EXPECT_FALSE(QRegularExpression(QString::fromLatin1(shape)).match(entry).hasMatch())
            << queue.toStdString() << ": " << entry.toStdString() << " (" << shape << ")";
}

}  // namespace

TEST_F(SetUpNames, EveryPaperAndSourceOfEveryQueueByName) {
    CurrentPrinter::Replace(OpenPrintQueue(service.queue));
    const std::map<QString, Listed> seen = ReadEveryQueue();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(QPrinterInfo::availablePrinterNames().size()));
    for (const char* queue : {"VarrickSampleZebra203", "VarrickSampleDymo300", "VarrickSampleLaserJet300",
                              "VarrickRaster203", "VarrickPDF"})
        ASSERT_TRUE(seen.count(QString::fromLatin1(queue))) << queue;

    for (const auto& [queue, listed] : seen) {
        ASSERT_FALSE(listed.papers.isEmpty()) << queue.toStdString();
        QStringList once = listed.papers;
        EXPECT_EQ(once.removeDuplicates(), 0) << queue.toStdString() << ": " << listed.papers.join(", ").toStdString();
        for (int i = 0; i < listed.papers.size(); ++i) {
            ExpectNoKeyword(queue, listed.papers[i], listed.paperKeys[i]);
            // Every paper shows its size.
            EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(\d × [\d.]+ (mm|in)\)?$)")).match(listed.papers[i]).hasMatch())
                << queue.toStdString() << ": " << listed.papers[i].toStdString();
        }
        for (int i = 0; i < listed.sources.size(); ++i) ExpectNoKeyword(queue, listed.sources[i], listed.sourceKeys[i]);
        // Rows hidden take no room: the rows shown are as far apart as the form spaces them.
        EXPECT_LE(listed.widestGap, listed.rowSpacing + 1) << queue.toStdString();
    }

    // Labels by their size, sources by their Chinese names, in the driver's order.
    const auto names = [&](const char* queue) { return seen.at(QString::fromLatin1(queue)); };
    EXPECT_EQ(names("VarrickSampleDymo300").paperShown, QString::fromUtf8("57.2 × 101.6 mm"));
    EXPECT_TRUE(names("VarrickSampleDymo300").papers.contains(QString::fromUtf8("Address (28.6 × 88.9 mm)")));
    EXPECT_EQ(names("VarrickSampleDymo300").sources, QString::fromUtf8("主捲筒|捲筒 2").split('|'));
    EXPECT_EQ(names("VarrickSampleZebra203").paperShown, QString::fromUtf8("50.8 × 25.4 mm"));
    EXPECT_EQ(names("VarrickSampleLaserJet300").paperShown, QString::fromUtf8("A4 (210 × 297 mm)"));
    EXPECT_EQ(names("VarrickSampleLaserJet300").sources,
              QString::fromUtf8("自動選擇|紙匣 1|紙匣 2|紙匣 3|紙匣 4|手動送紙|信封送紙器").split('|'));
    EXPECT_EQ(names("VarrickSampleLaserJet300").sourceKeys,
              QStringLiteral("auto|tray-1|tray-2|tray-3|tray-4|manual|envelope").split('|'));
    for (const char* paper : {"ANSI C (17 × 22 in)", "Arch A (9 × 12 in)", "ISO B0 (1000 × 1414 mm)",
                              "Tabloid 加大 (12 × 18 in)", "Letter (8.5 × 11 in)"})
        EXPECT_TRUE(names("VarrickPDF").papers.contains(QString::fromUtf8(paper))) << paper;
    // Where a queue offers no choice of source, the rows below close up over it.
    EXPECT_TRUE(names("VarrickPDF").sources.size() <= 1);
}
