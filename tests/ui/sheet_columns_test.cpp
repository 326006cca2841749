// The spreadsheet columns' dialog: what it shows of the rows, and what it answers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "spreadsheet/spreadsheet.h"
#include "support/test_folder.h"
#include "support/workbook_writer.h"
#include "text/big5.h"
#include "ui/sheet_columns_dialog.h"

namespace {

class SheetColumnsTest : public testing::Test, protected TestFolder {
protected:
    static void Check(SheetColumnsDialog& dialog, int column, bool on) {
        dialog.valueColumns->item(column - 1)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    static QPushButton* Ok(SheetColumnsDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8("確定")) return button;
        return nullptr;
    }
};

SheetChoice Choice(std::vector<int> value, int description, bool header, std::string joiner, std::string sheet) {
    SheetChoice choice;
    choice.valueColumns = std::move(value);
    choice.descriptionColumn = description;
    choice.header = header;
    choice.joiner = std::move(joiner);
    choice.sheet = std::move(sheet);
    return choice;
}

}  // namespace

TEST_F(SheetColumnsTest, ACsvFilesRowsAndTheEntriesTheChoiceMakes) {
    const std::string path = WriteList("parts.csv", "品名,料號,批\n螺絲,LOT,7\n墊片,LOT,8\n");
    const Spreadsheet sheet(path, SheetKind::Csv, "parts.csv");
    SheetColumnsDialog dialog(sheet, {}, nullptr);
    EXPECT_FALSE(dialog.sheetBox->isVisibleTo(&dialog));  // a CSV file is its one sheet
    ASSERT_EQ(dialog.preview->rowCount(), 3);
    ASSERT_EQ(dialog.preview->columnCount(), 3);
    EXPECT_EQ(dialog.preview->item(1, 0)->text(), QString::fromUtf8("螺絲"));
    EXPECT_EQ(dialog.preview->horizontalHeaderItem(2)->text(), QStringLiteral("C"));
    EXPECT_EQ(dialog.valueColumns->item(1)->text(), QString::fromUtf8("B（料號）"));
    EXPECT_EQ(dialog.Chosen(), Choice({1}, 2, true, "", ""));  // names over rows with numbers: a header

    Check(dialog, 1, false);
    Check(dialog, 2, true);
    Check(dialog, 3, true);
    dialog.joiner->setText(QStringLiteral("-"));
    dialog.description->setCurrentIndex(1);
    dialog.header->setChecked(true);
    EXPECT_EQ(dialog.Chosen(), Choice({2, 3}, 1, true, "-", ""));
    EXPECT_EQ(dialog.result->text(), QString::fromUtf8("前幾筆: LOT-7;螺絲、LOT-8;墊片"));
    EXPECT_TRUE(Ok(dialog)->isEnabled());

    // No value column: nothing to answer. A joiner that would split the entry: said, refused.
    for (int c = 1; c <= 3; ++c) Check(dialog, c, false);
    EXPECT_FALSE(Ok(dialog)->isEnabled());
    Check(dialog, 2, true);
    Check(dialog, 3, true);
    dialog.joiner->setText(QStringLiteral(";"));
    EXPECT_FALSE(Ok(dialog)->isEnabled());
    EXPECT_EQ(dialog.result->text(), QString::fromUtf8("連接字元不能有分號或換行"));
}

TEST_F(SheetColumnsTest, AWorkbooksSheetsEachWithItsOwnRows) {
    const std::string path = Path("book.xlsx");
    ASSERT_EQ(WriteWorkbook(path, {{"Cover", {{std::string("C-1")}}},
                                   {"Stock", {{std::string("A-1"), std::string("x"), std::string("y"), 12345.0}}}}),
              "");
    const Spreadsheet sheet(path, SheetKind::Xlsx, "book.xlsx");
    SheetColumnsDialog dialog(sheet, Choice({1}, 2, false, "", "Stock"), nullptr);
    ASSERT_EQ(dialog.sheetBox->count(), 2);
    EXPECT_EQ(dialog.sheetBox->currentText(), QStringLiteral("Stock"));
    EXPECT_EQ(dialog.preview->columnCount(), 4);
    EXPECT_EQ(dialog.preview->item(0, 3)->text(), QStringLiteral("12345"));
    Check(dialog, 4, true);
    dialog.sheetBox->setCurrentIndex(0);
    // The first sheet's one column; the description's column is kept where there is one.
    EXPECT_EQ(dialog.preview->item(0, 0)->text(), QStringLiteral("C-1"));
    EXPECT_EQ(dialog.valueColumns->count(), 2);
    EXPECT_EQ(dialog.Chosen(), Choice({1}, 2, false, "", "Cover"));
    EXPECT_EQ(dialog.result->text(), QString::fromUtf8("前幾筆: C-1"));
}

// A first row of names over rows with numbers is taken as the header; rows all of text
// leave the header as last chosen.
TEST_F(SheetColumnsTest, AFirstRowOfNamesOverNumbersStartsAsTheHeader) {
    struct Case {
        const char* file;
        const char* bytes;
        bool lastChosen;
        bool header;
    };
    const Case cases[] = {
        {"named.csv", "Part,Qty\nA1,7\nA2,8\n", false, true},
        {"codes.csv", "A1,Bolt\nA2,Nut\n", false, false},
        {"codes-after-a-header.csv", "A1,Bolt\nA2,Nut\n", true, true},
    };
    for (const Case& c : cases) {
        const Spreadsheet sheet(WriteList(c.file, c.bytes), SheetKind::Csv, c.file);
        SheetColumnsDialog dialog(sheet, Choice({1}, 2, c.lastChosen, "", ""), nullptr);
        EXPECT_EQ(dialog.header->isChecked(), c.header) << c.file;
        EXPECT_EQ(dialog.Chosen().header, c.header) << c.file;
    }
}
