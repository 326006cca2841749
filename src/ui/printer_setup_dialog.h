#pragma once
#include <QDialog>
#include <memory>
#include <optional>

#include "printing/printer_language.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPrinter;
class QRadioButton;

// "印表機設定": which printer (a print queue, or the PDF printer when there is none),
// which paper, which orientation, the paper source and the resolution where the queue
// offers a choice, whether bars go on whole printer dots, and on a print queue the language
// its printer speaks (pages, or ZPL II), what its driver names until the user says otherwise.
// Nothing in it prints; confirming hands out a new printer, the current one untouched.
class PrinterSetupDialog : public QDialog {
public:
    // wholeDots: as the current printer draws labels now.
    PrinterSetupDialog(const QPrinter& current, bool wholeDots, QWidget* parent);

    // A fresh printer as chosen.
    std::unique_ptr<QPrinter> ChosenPrinter() const;
    bool ChosenWholeDots() const;
    // The chosen queue's language; nothing on the PDF printer.
    std::optional<PrinterLanguage> ChosenLanguage() const;

    QComboBox* printers;
    QComboBox* papers;
    QRadioButton* portrait;
    QRadioButton* landscape;
    QLabel* sourceLabel;
    QComboBox* sources;  // hidden when the queue offers no choice
    QLabel* resolutionLabel;
    QComboBox* resolutions;  // dots per inch as item data; hidden when the queue offers no choice
    QCheckBox* wholeDots;
    QLabel* languageLabel;
    QComboBox* languages;  // PrinterLanguage as item data; hidden on the PDF printer

private:
    // The papers and sources of the printer now chosen, on the paper the user picked
    // here if it has it, else on its own default paper.
    void FillForPrinter();
    // The language kept for the queue now chosen, else its driver's.
    void ShowLanguage();
    QFormLayout* form_;
    bool pdf_;  // no print queue: the PDF printer
    bool paperPicked_ = false;
};
