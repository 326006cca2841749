// The label stock chooser over a small template folder of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "stock/stock_catalogue.h"
#include "ui/qt_dialogs.h"
#include "ui/stock_chooser_dialog.h"

namespace {

const char kPapers[] = R"(<?xml version="1.0"?>
<Glabels-paper-sizes><Paper-size id="A4" _name="A4" width="210mm" height="297mm"/></Glabels-paper-sizes>
)";

const char kTemplates[] = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Avery" part="L7160" size="A4" _description="Address labels">
    <Label-rectangle id="0" width="63.5mm" height="38.1mm">
      <Layout nx="3" ny="7" x0="7.2mm" y0="15.1mm" dx="66mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="5160" size="A4">
    <Label-rectangle id="0" width="66.7mm" height="25.4mm">
      <Layout nx="3" ny="10" x0="4.8mm" y0="12.7mm" dx="69.9mm" dy="25.4mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Herma" part="L7160" size="A4">
    <Label-rectangle id="0" width="63.5mm" height="38.1mm">
      <Layout nx="3" ny="7" x0="7.2mm" y0="15.1mm" dx="66mm" dy="38.1mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Avery" part="L7160R" size="A4"><Label-round id="0" radius="20mm"/></Template>
</Glabels-templates>
)";

class StockChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::ofstream(dir.filePath("paper-sizes.xml").toStdString()) << kPapers;
        std::ofstream(dir.filePath("products.xml").toStdString()) << kTemplates;
        catalogue = std::make_unique<StockCatalogue>(std::vector<std::string>{dir.path().toStdString()});
        ASSERT_TRUE(catalogue->Warnings().empty());
    }

    // The products listed after the grid, by name, and whether each can be chosen.
    static std::vector<std::pair<std::string, bool>> Listed(const StockChooserDialog& dialog) {
        std::vector<std::pair<std::string, bool>> listed;
        for (int row = 1; row < dialog.products->count(); ++row) {
            const QListWidgetItem* item = dialog.products->item(row);
            listed.emplace_back(item->data(Qt::UserRole).toString().toStdString(),
                                (item->flags() & Qt::ItemIsEnabled) != 0);
        }
        return listed;
    }

    static void Choose(StockChooserDialog& dialog, const std::string& name) {
        for (int row = 0; row < dialog.products->count(); ++row)
            if (dialog.products->item(row)->data(Qt::UserRole).toString().toStdString() == name)
                return dialog.products->setCurrentRow(row);
        ADD_FAILURE() << name << " is not listed";
    }

    QTemporaryDir dir;
    std::unique_ptr<StockCatalogue> catalogue;
};

using Listing = std::vector<std::pair<std::string, bool>>;

}  // namespace

TEST_F(StockChooserTest, TheSearchFindsByPartAndByBrandAndPart) {
    StockChooserDialog dialog(*catalogue, {}, StockFit{}, nullptr);
    struct Case {
        const char* typed;
        Listing listed;
    };
    const Case cases[] = {
        // The parts that are the word typed first, then those that hold it.
        {"L7160", {{"Avery L7160", true}, {"Herma L7160", true}, {"Avery L7160R", false}}},
        {"Avery 5160", {{"Avery 5160", true}}},
        {"avery l7160", {{"Avery L7160", true}, {"Avery L7160R", false}}},
        {"L9999", {}},
    };
    for (const Case& c : cases) {
        dialog.search->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.products->item(0)->text(), QString::fromUtf8("依條碼大小")) << c.typed;
        EXPECT_EQ(Listed(dialog), c.listed) << c.typed;
    }
    // Each product shows its label size, grid and paper, and the characters its label holds
    // at 0.3 mm on 300 dpi: four dots, a symbol character 64 of them, the quiet zones 80, in
    // 749 whole dots: ten symbol characters, start and stop among them.
    dialog.search->setText("Avery L7160");
    EXPECT_EQ(dialog.products->item(1)->text().toStdString(),
              "Avery L7160  63.5 x 38.1 mm  3 x 7 = 21  A4 210 x 297 mm  最多 8 字");
    ASSERT_EQ(dialog.products->count(), 3);
    EXPECT_EQ(dialog.products->item(2)->data(Qt::UserRole).toString().toStdString(), "Avery L7160R");
    EXPECT_EQ(dialog.products->item(2)->text().toStdString().find("最多"), std::string::npos)
        << "a round label holds no count";
}

TEST_F(StockChooserTest, AProductGivesItsSheetsStartAndCopiesAndTheGridHasNeither) {
    StockChooserDialog dialog(*catalogue, {}, StockFit{}, nullptr);
    EXPECT_EQ(dialog.products->currentRow(), 0);
    EXPECT_FALSE(dialog.start->isEnabled());
    EXPECT_FALSE(dialog.copies->isEnabled());

    dialog.search->setText("L7160");
    Choose(dialog, "Avery L7160");
    EXPECT_EQ(dialog.start->maximum(), 21);
    dialog.start->setValue(30);  // past the sheet: held at its last label
    EXPECT_EQ(dialog.start->value(), 21);
    dialog.start->setValue(5);
    dialog.copies->setValue(2);
    // The round labels cannot be chosen; a search that hides the choice keeps it.
    dialog.products->setCurrentRow(3);
    ASSERT_EQ(dialog.products->currentItem()->text().left(12), QStringLiteral("Avery L7160R"));
    dialog.search->setText("5160");
    StockChoice chosen = dialog.Chosen();
    EXPECT_EQ(chosen.stock, "Avery L7160");
    EXPECT_EQ(chosen.start, 5);
    EXPECT_EQ(chosen.copies, 2);

    Choose(dialog, "Avery 5160");
    EXPECT_EQ(dialog.start->maximum(), 30);
    Choose(dialog, "");
    chosen = dialog.Chosen();
    EXPECT_EQ(chosen, StockChoice{});
}

TEST_F(StockChooserTest, OpensOnTheCurrentChoiceWithTheQueuesOffset) {
    StockChoice current{"Avery L7160", 5, 2, "Label_Printer", {500, -1250}};
    StockChooserDialog dialog(*catalogue, current, StockFit{}, nullptr);
    ASSERT_NE(dialog.products->currentItem(), nullptr);
    EXPECT_EQ(dialog.products->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("Avery L7160"));
    EXPECT_FALSE(dialog.offsetX->isHidden());
    EXPECT_DOUBLE_EQ(dialog.offsetX->value(), 0.5);
    EXPECT_DOUBLE_EQ(dialog.offsetY->value(), -1.25);
    EXPECT_EQ(dialog.Chosen(), current);
    dialog.offsetX->setValue(-0.3);
    EXPECT_EQ(dialog.Chosen().offset, (PrinterOffset{-300, -1250}));

    // The PDF printer keeps no offset; a product gone from the catalogue falls back to the grid.
    StockChooserDialog pdf(*catalogue, {"Acme 9", 3, 1, "", {}}, StockFit{}, nullptr);
    EXPECT_TRUE(pdf.offsetX->isHidden());
    EXPECT_TRUE(pdf.offsetY->isHidden());
    EXPECT_EQ(pdf.products->currentRow(), 0);
    EXPECT_EQ(pdf.Chosen(), StockChoice{});
}

TEST_F(StockChooserTest, TheRealDialogAnswersTheChoiceOrNothingWhenCancelled) {
    QtDialogs dialogs;
    for (const bool confirmed : {true, false}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<StockChooserDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            dialog->search->setText("5160");
            dialog->products->setCurrentRow(1);
            dialog->copies->setValue(3);
            confirmed ? dialog->accept() : dialog->reject();
        });
        StockFit fit;
        const std::optional<StockChoice> chosen = dialogs.ChooseStock(*catalogue, {}, fit);
        EXPECT_TRUE(seen);
        if (confirmed)
            EXPECT_EQ(chosen, (StockChoice{"Avery 5160", 1, 3, "", {}}));
        else
            EXPECT_FALSE(chosen.has_value());
    }
}

// The chooser told the list's longest value says at once when the product chosen cannot
// hold it, and one click takes the widest narrow width that can.
TEST_F(StockChooserTest, AProductTooSmallForTheLongestValueOffersTheWidthThatFits) {
    StockFit fit;  // 0.3 mm at 300 dpi
    fit.longestSymbols = 12;  // ten characters
    StockChooserDialog dialog(*catalogue, {}, fit, nullptr);
    dialog.show();
    EXPECT_FALSE(dialog.fitNote->isVisible()) << "the grid holds any value";
    EXPECT_FALSE(dialog.fitOffer->isVisible());

    dialog.search->setText("L7160");
    Choose(dialog, "Avery L7160");
    EXPECT_TRUE(dialog.fitNote->isVisible());
    EXPECT_EQ(dialog.fitNote->text().toStdString(), "最長的值有 10 字，線寬 3 只放得下 8 字");
    ASSERT_TRUE(dialog.fitOffer->isVisible());
    // 0.2 mm is two dots: 22 symbol characters.
    EXPECT_EQ(dialog.fitOffer->text().toStdString(), "&W 線寬 2 可放 20 字");
    EXPECT_EQ(dialog.NarrowWidth(), 3);

    dialog.fitOffer->click();
    EXPECT_EQ(dialog.NarrowWidth(), 2);
    EXPECT_FALSE(dialog.fitOffer->isVisible());
    EXPECT_EQ(dialog.fitNote->text().toStdString(), "已改用線寬 2");
    EXPECT_NE(dialog.products->item(1)->text().toStdString().find("最多 20 字"), std::string::npos)
        << "the counts follow the width taken";
    EXPECT_EQ(dialog.Chosen().stock, "Avery L7160");

    // A value no narrow width fits: said, with nothing offered.
    fit.longestSymbols = 40;
    StockChooserDialog tooLong(*catalogue, {"Avery L7160", 1, 1, "", {}}, fit, nullptr);
    tooLong.show();
    EXPECT_EQ(tooLong.fitNote->text().toStdString(),
              "最長的值有 38 字，線寬 2 也只放得下 20 字；請選較大的標籤或較短的值");
    EXPECT_FALSE(tooLong.fitOffer->isVisible());
    EXPECT_EQ(tooLong.NarrowWidth(), 3);
}

// Down from the search goes to the first product found; Enter takes it, not the grid.
TEST_F(StockChooserTest, DownFromTheSearchAndEnterTakeTheProductFound) {
    QtDialogs dialogs;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<StockChooserDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        QTest::keyClicks(dialog->search, "5160");
        QTest::keyClick(dialog->search, Qt::Key_Down);
        EXPECT_TRUE(dialog->products->hasFocus());
        QTest::keyClick(dialog->products, Qt::Key_Return);
    });
    StockFit fit;
    const std::optional<StockChoice> chosen = dialogs.ChooseStock(*catalogue, {}, fit);
    EXPECT_TRUE(seen);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->stock, "Avery 5160");
}
