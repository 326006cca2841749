// Every dialog's controls from the keyboard: each has its own key, and the key reaches it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "printing/printer.h"
#include "spreadsheet/spreadsheet.h"
#include "stock/stock_catalogue.h"
#include "support/test_folder.h"
#include "support/workbook_writer.h"
#include "ui/printer_setup_dialog.h"
#include "ui/serial_dialog.h"
#include "ui/sheet_columns_dialog.h"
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
</Glabels-templates>
)";

std::string Named(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) name += ' ' + button->text();
    return name.toStdString();
}

// What the keyboard can use: whatever takes Tab, is shown and enabled, and is not a part of
// another control (a spin box's own line edit). OK and Cancel are Enter's and Escape's.
std::vector<QWidget*> Controls(QDialog& dialog) {
    std::vector<QWidget*> controls;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dialog) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
            !qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QAbstractItemView*>(w))
            continue;
        bool part = false;
        for (QWidget* p = w->parentWidget(); p && p != &dialog; p = p->parentWidget())
            part = part || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p);
        if (part) continue;
        if (auto* box = qobject_cast<QDialogButtonBox*>(w->parentWidget())) {
            const auto role = box->buttonRole(qobject_cast<QAbstractButton*>(w));
            if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::RejectRole) continue;
        }
        controls.push_back(w);
    }
    return controls;
}

// A field with no label of its own, in a form's row named by a choice: the choice's key leads
// on into it.
QAbstractButton* LeadingChoice(QDialog& dialog, QWidget* field) {
    for (QFormLayout* form : dialog.findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole);
            auto* choice = label ? qobject_cast<QAbstractButton*>(label->widget()) : nullptr;
            if (choice && item && (item->widget() == field || (item->layout() && item->layout()->indexOf(field) >= 0)))
                return choice;
        }
    }
    return nullptr;
}

// A button's key is in its own text, any other control's in the text of the label naming it.
QKeySequence KeyOf(QDialog& dialog, QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return QKeySequence::mnemonic(button->text());
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == control && label->isVisibleTo(&dialog)) return QKeySequence::mnemonic(label->text());
    return {};
}

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
};

class DialogKeysTest : public testing::Test, protected TestFolder {
protected:
    void SetUp() override {
        std::ofstream(Path("paper-sizes.xml")) << kPapers;
        std::ofstream(Path("products.xml")) << kTemplates;
        catalogue = std::make_unique<StockCatalogue>(std::vector<std::string>{Path("")});
        ASSERT_TRUE(catalogue->Warnings().empty());
        ASSERT_EQ(WriteWorkbook(Path("book.xlsx"), {{"Cover", {{std::string("C-1")}}},
                                                     {"Stock", {{std::string("A-1"), std::string("x")}}}}),
                  "");
        sheet = std::make_unique<Spreadsheet>(Path("book.xlsx"), SheetKind::Xlsx, "book.xlsx");
        printer = NewPdfPrinter(QPageSize(QPageSize::A4));
    }

    std::unique_ptr<StockCatalogue> catalogue;
    std::unique_ptr<Spreadsheet> sheet;
    std::unique_ptr<QPrinter> printer;
};

}  // namespace

TEST_F(DialogKeysTest, EveryControlHasItsOwnKeyAndTheKeyReachesIt) {
    const DialogCase dialogs[] = {
        {"serial", [] { return std::make_unique<SerialDialog>(SerialChoice{}, [](const SerialChoice&) { return SerialShown{"", true}; }, nullptr); }},
        {"stock",
         [&] {
             StockFit fit;
             fit.longestSymbols = 12;  // too long for the product at the current width: the offer shows
             auto dialog = std::make_unique<StockChooserDialog>(*catalogue, StockChoice{"Avery L7160", 1, 1, "Q", {}}, fit, nullptr);
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"sheet columns", [&] { return std::make_unique<SheetColumnsDialog>(*sheet, SheetChoice{}, nullptr); }},
        {"printer setup", [&] { return std::make_unique<PrinterSetupDialog>(*printer, true, nullptr); }},
    };
    for (const DialogCase& c : dialogs) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));

        const std::vector<QWidget*> controls = Controls(*dialog);
        ASSERT_GE(controls.size(), 2u) << "too few controls found to tell";
        std::map<int, QWidget*> byKey;  // by the key's combined code
        std::map<QWidget*, QWidget*> ledInto;  // a choice and the field its key leads into
        for (QWidget* control : controls) {
            if (!KeyOf(*dialog, control).isEmpty()) continue;
            if (QAbstractButton* choice = LeadingChoice(*dialog, control)) ledInto[choice] = control;
        }
        for (QWidget* control : controls) {
            if (std::any_of(ledInto.begin(), ledInto.end(), [&](const auto& led) { return led.second == control; }))
                continue;  // walked from its choice
            const QKeySequence key = KeyOf(*dialog, control);
            if (key.isEmpty()) {
                ADD_FAILURE() << Named(control) << " has no key";
                continue;
            }
            const auto [at, added] = byKey.emplace(key[0].toCombined(), control);
            EXPECT_TRUE(added) << key.toString().toStdString() << " is both " << Named(at->second) << " and " << Named(control);
        }
        // A label's key that leads nowhere is a key used for nothing.
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->isVisibleTo(dialog.get()) && !QKeySequence::mnemonic(label->text()).isEmpty()) {
                EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
            }
        }

        for (const auto& [code, control] : byKey) {
            const QKeyCombination key = QKeyCombination::fromCombined(code);
            const QString what = QKeySequence(key).toString() + " to " + QString::fromStdString(Named(control));
            if (!control->isVisible()) continue;  // a key before it took the dialog elsewhere
            // A choice that leads into a field is there once its key is pressed; any other button
            // has been clicked.
            auto* button = ledInto.count(control) ? nullptr : qobject_cast<QAbstractButton*>(control);
            QWidget* reached = ledInto.count(control) ? ledInto[control] : control;
            // From another control, so that the key has somewhere to move the focus from.
            for (QWidget* other : controls) {
                if (other != control && other != reached && other->isVisible()) {
                    other->setFocus(Qt::OtherFocusReason);
                    break;
                }
            }
            std::unique_ptr<QSignalSpy> clicked = button ? std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked) : nullptr;
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(), key.key(),
                            key.keyboardModifiers());
            // A button clicks a moment after its key; a choice may then lead on into its field.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == reached || (clicked && !clicked->isEmpty()); }, 1000))
                << what.toStdString() << ": the focus is on " << (QApplication::focusWidget() ? Named(QApplication::focusWidget()) : "nothing");
        }
        // Escape is Cancel's key.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
}
