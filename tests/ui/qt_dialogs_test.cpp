// The real dialogs, answered by a timer while they are open.
#include "ui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "printing/printer.h"
#include "text/big5.h"

namespace {

// Runs `answer` on the modal dialog once `open` has opened it.
template <typename Dialog>
void WhileOpen(const std::function<void()>& open, const std::function<void(Dialog&)>& answer) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        answer(*dialog);
    });
    open();
    EXPECT_TRUE(seen);
}

}  // namespace

TEST(MessageBoxes, AreWideEnoughForTheirWholeTitle) {
    const std::string title = Big5("條碼印製工具(規格:Code39)");
    QtDialogs dialogs;
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"warning", [&] { dialogs.Warning(Big5("沒有資料"), title); }},
        {"error", [&] { dialogs.Error(Big5("錯"), title); }},
    };
    for (const Case& c : cases) {
        WhileOpen<QMessageBox>(c.open, [&](QMessageBox& box) {
            QFont bold = box.font();
            bold.setBold(true);
            EXPECT_EQ(box.windowTitle(), QString::fromUtf8("條碼印製工具(規格:Code39)")) << c.name;
            EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 100) << c.name;
            box.accept();
        });
    }
}

// The settings live in a folder of the test's own, never the user's.
class RememberedPlaces : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings.isValid() && files.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QDir(files.path()).mkpath("lists");
        QDir(files.path()).mkpath("out");
        QFile list(files.filePath("lists/a.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    }
    QTemporaryDir settings;
    QTemporaryDir files;
    QtDialogs dialogs;
};

TEST_F(RememberedPlaces, FileDialogsOpenWhereAFileWasLastOpenedOrSaved) {
    const QString lists = QDir(files.filePath("lists")).canonicalPath();
    const QString out = QDir(files.filePath("out")).canonicalPath();
    auto openThe = [&](const QString& file) {
        return [file](QFileDialog& d) {
            d.selectFile(file);
            QMetaObject::invokeMethod(&d, "accept");
        };
    };
    auto cancelAt = [](QString& where) {
        return [&where](QFileDialog& d) {
            where = QDir(d.directory()).canonicalPath();
            d.reject();
        };
    };

    WhileOpen<QFileDialog>([&] { EXPECT_TRUE(dialogs.OpenFile()); }, openThe(lists + "/a.txt"));
    QString where;
    WhileOpen<QFileDialog>([&] { EXPECT_FALSE(dialogs.SaveFile(Big5("存檔"))); }, cancelAt(where));
    EXPECT_EQ(where, lists);

    WhileOpen<QFileDialog>([&] { EXPECT_TRUE(dialogs.SaveFile(Big5("列印"))); }, openThe(out + "/b.pdf"));
    WhileOpen<QFileDialog>([&] { EXPECT_FALSE(dialogs.OpenFile()); }, cancelAt(where));
    EXPECT_EQ(where, out);
    // Kept in the settings, for the next run; a cancelled dialog remembers nothing.
    EXPECT_EQ(QSettings("Varrick", "Varrick").value("files/lastFolder").toString(), out);
    EXPECT_TRUE(QFile::exists(settings.filePath("Varrick/Varrick.conf")));
}

// Qt's print dialog on the PDF printer, filled in as a user would.
TEST(PrintDialog, GivesEveryChoiceAlsoOnThePdfPrinter) {
    CurrentPrinter::Replace(NewPdfPrinter(QPageSize(QPageSize::A4)));
    QtDialogs dialogs;
    std::optional<PrintChoice> choice;
    WhileOpen<QPrintDialog>([&] { choice = dialogs.AskPrint(6); }, [](QPrintDialog& dialog) {
        auto* pages = dialog.findChild<QRadioButton*>("pagesRadioButton");
        auto* list = dialog.findChild<QLineEdit*>("pagesLineEdit");
        auto* pageSet = dialog.findChild<QComboBox*>("pageSetCombo");
        auto* copies = dialog.findChild<QSpinBox*>("copies");
        auto* collate = dialog.findChild<QCheckBox*>("collate");
        auto* reverse = dialog.findChild<QCheckBox*>("reverse");
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        if (!pages || !list || !pageSet || !copies || !collate || !reverse || !buttons) {
            ADD_FAILURE() << "the print dialog has changed";
            dialog.reject();
            return;
        }
        EXPECT_TRUE(pages->isEnabled());
        EXPECT_TRUE(pageSet->isEnabled());
        pages->setChecked(true);
        list->setText("5-6,2");
        pageSet->setCurrentIndex(2);  // even
        copies->setValue(3);
        collate->setChecked(true);
        reverse->setChecked(true);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->spans, (std::vector<PageSpan>{{2, 2}, {5, 6}}));
    EXPECT_EQ(choice->pageSet, PageSet::Even);
    EXPECT_EQ(choice->copies, 3);
    EXPECT_TRUE(choice->collate);
    EXPECT_TRUE(choice->reverse);
    EXPECT_EQ(PagesToPrint(*choice, 6), (std::vector<int>{6, 2, 6, 2, 6, 2}));
    EXPECT_EQ(CurrentPrinter::Get().copyCount(), 1);
    EXPECT_EQ(CurrentPrinter::Get().outputFormat(), QPrinter::PdfFormat);
    CurrentPrinter::Replace(nullptr);
}

// Each time it opens, the print dialog names the PDF printer and ticks 校對 alike.
TEST(PrintDialog, OpensAlikeEveryTimeNamingThePdfPrinter) {
    CurrentPrinter::Replace(NewPdfPrinter(QPageSize(QPageSize::A4)));
    QtDialogs dialogs;
    for (int time = 1; time <= 2; ++time) {
        WhileOpen<QPrintDialog>([&] { dialogs.AskPrint(3); }, [&](QPrintDialog& dialog) {
            auto* printers = dialog.findChild<QComboBox*>("printers");
            auto* collate = dialog.findChild<QCheckBox*>("collate");
            if (!printers || !collate) {
                ADD_FAILURE() << "the print dialog has changed";
                dialog.reject();
                return;
            }
            // No entry: the dialog would take an entry's text for a queue's name.
            EXPECT_EQ(printers->currentIndex(), -1) << time;
            EXPECT_EQ(printers->placeholderText(), QString::fromUtf8("PDF 檔案")) << time;
            EXPECT_TRUE(collate->isChecked()) << time;
            dialog.accept();
        });
    }
    CurrentPrinter::Replace(nullptr);
}
