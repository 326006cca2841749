// The printer set-up dialog, answered by a timer while it is open.
#include "ui/printer_setup_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "page/page_document.h"
#include "printing/printer.h"
#include "ui/qt_dialogs.h"

namespace {

class PrinterSetupTest : public testing::Test {
protected:
    void TearDown() override { CurrentPrinter::Replace(nullptr); }

    // The grid a list of one entry gets on a page of the current printer.
    static LabelGrid NextGrid() {
        PageDocument doc(CurrentPrinter::Geometry());
        return PlanLabelGrid(doc, {"ABC123"}, {true}, LabelSettings{});
    }

    // Opens 印表機設定, lets `choose` fill it in, then presses the button captioned `button`.
    bool RunSetUp(const std::function<void(PrinterSetupDialog&)>& choose, const char* button) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<PrinterSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("印表機設定"));
            // A set-up, not a print dialog: no copies, no page range, no print button.
            EXPECT_TRUE(dialog->findChildren<QSpinBox*>().isEmpty());
            QStringList captions;
            for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons()) captions << b->text();
            EXPECT_EQ(captions.size(), 2);
            EXPECT_TRUE(captions.contains(QString::fromUtf8("確定")) && captions.contains(QString::fromUtf8("取消")));
            choose(*dialog);
            for (QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
                if (b->text() == QString::fromUtf8(button)) b->click();
        });
        const bool confirmed = QtDialogs().PrinterSetup();
        EXPECT_TRUE(seen);
        return confirmed;
    }
};

void ChooseA5Landscape(PrinterSetupDialog& dialog) {
    for (int i = 0; i < dialog.papers->count(); ++i)
        if (dialog.papers->itemData(i).value<QPageSize>().id() == QPageSize::A5) dialog.papers->setCurrentIndex(i);
    dialog.landscape->setChecked(true);
}

}  // namespace

TEST_F(PrinterSetupTest, CancellingKeepsThePrinter) {
    CurrentPrinter::Replace(NewPdfPrinter(QPageSize(QPageSize::A4)));
    const QPrinter* before = &CurrentPrinter::Get();
    const LabelGrid grid = NextGrid();

    EXPECT_FALSE(RunSetUp(ChooseA5Landscape, "取消"));

    EXPECT_EQ(&CurrentPrinter::Get(), before);
    EXPECT_EQ(CurrentPrinter::Get().pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(CurrentPrinter::Get().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(NextGrid().lastRow, grid.lastRow);
}

TEST_F(PrinterSetupTest, ConfirmingAPaperAndAnOrientationChangesTheNextLayoutsGrid) {
    CurrentPrinter::Replace(NewPdfPrinter(QPageSize(QPageSize::A4)));
    const LabelGrid portraitA4 = NextGrid();
    // The dialog opens on the current printer's paper and orientation.
    RunSetUp([](PrinterSetupDialog& d) {
        EXPECT_EQ(d.papers->currentData().value<QPageSize>().id(), QPageSize::A4);
        EXPECT_TRUE(d.portrait->isChecked());
        EXPECT_FALSE(d.sources->isVisible());  // the PDF printer has no paper source
    }, "取消");

    EXPECT_TRUE(RunSetUp(ChooseA5Landscape, "確定"));

    const PrinterGeometry geometry = CurrentPrinter::Geometry();
    EXPECT_EQ(geometry.horzSizeMM, 210 - 7);  // A5 on its side, less the PDF printer's margins
    EXPECT_EQ(geometry.vertSizeMM, 148 - 8);
    const LabelGrid landscapeA5 = NextGrid();
    EXPECT_EQ(landscapeA5.columns, portraitA4.columns);
    EXPECT_LT(landscapeA5.lastRow, portraitA4.lastRow);
}
