#pragma once
#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;

// "印表機設定": which printer (a print queue, or the PDF printer when there is none),
// which paper, which orientation, and the paper source where the queue has one.
// Nothing in it prints; confirming hands out a new printer, the current one untouched.
class PrinterSetupDialog : public QDialog {
public:
    PrinterSetupDialog(const QPrinter& current, QWidget* parent);

    // A fresh printer as chosen.
    std::unique_ptr<QPrinter> ChosenPrinter() const;

    QComboBox* printers;
    QComboBox* papers;
    QRadioButton* portrait;
    QRadioButton* landscape;
    QLabel* sourceLabel;
    QComboBox* sources;  // hidden when the queue offers no choice

private:
    // The papers and sources of the printer now chosen, on the paper the user picked
    // here if it has it, else on its own default paper.
    void FillForPrinter();
    bool pdf_;  // no print queue: the PDF printer
    bool paperPicked_ = false;
};
