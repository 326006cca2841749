#pragma once
#include <QDialog>
#include <string>

#include "ui/stock_choice.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class StockCatalogue;

// "標籤紙": the grid sized by the barcode, or a product found by its brand and part, with the
// label of the first sheet to start from, the copies of each entry and the current queue's
// offset. Products whose labels are not rectangles are listed but cannot be chosen. Each
// product says how many characters its label holds across at the window's narrow width;
// one that cannot hold the list's longest value says so and offers the widest narrow width
// that can. Down from the search goes into the products, and Enter takes the one there.
class StockChooserDialog : public QDialog {
public:
    StockChooserDialog(const StockCatalogue& catalogue, const StockChoice& current, const StockFit& fit,
                       QWidget* parent);

    StockChoice Chosen() const;
    int NarrowWidth() const { return fit_.narrowWidth; }  // as given, or the offer taken

    QLineEdit* search;
    QListWidget* products;  // the grid first, then the products the search holds; item data: the product's name
    QSpinBox* start;
    QSpinBox* copies;
    QLabel* offsetLabel;  // these three hidden for the PDF printer
    QDoubleSpinBox* offsetX;
    QDoubleSpinBox* offsetY;
    QLabel* fitNote;         // why the longest value does not fit the product chosen; hidden when it does
    QPushButton* fitOffer;   // takes the narrower width that fits; hidden when there is none to offer

private:
    // The products the search holds, the chosen one current where it is among them.
    void Fill();
    // The start's range follows the sheet chosen; the grid has neither start nor copies.
    void Pick(const std::string& name);
    // The note and the offer for the product chosen.
    void ShowFit();
    void TakeOffer();
    bool eventFilter(QObject* watched, QEvent* event) override;

    const StockCatalogue& catalogue_;
    std::string queue_;
    std::string chosen_;  // kept while a search hides it
    StockFit fit_;
    int givenNarrow_;
    int offered_ = 0;  // the narrow width fitOffer takes
};
