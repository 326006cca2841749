#pragma once
#include <QDialog>
#include <string>

#include "ui/stock_choice.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class StockCatalogue;

// "標籤紙": the grid sized by the barcode, or a product found by its brand and part, with the
// label of the first sheet to start from, the copies of each entry and the current queue's
// offset. Products whose labels are not rectangles are listed but cannot be chosen.
class StockChooserDialog : public QDialog {
public:
    StockChooserDialog(const StockCatalogue& catalogue, const StockChoice& current, QWidget* parent);

    StockChoice Chosen() const;

    QLineEdit* search;
    QListWidget* products;  // the grid first, then the products the search holds; item data: the product's name
    QSpinBox* start;
    QSpinBox* copies;
    QLabel* offsetLabel;  // these three hidden for the PDF printer
    QDoubleSpinBox* offsetX;
    QDoubleSpinBox* offsetY;

private:
    // The products the search holds, the chosen one current where it is among them.
    void Fill();
    // The start's range follows the sheet chosen; the grid has neither start nor copies.
    void Pick(const std::string& name);

    const StockCatalogue& catalogue_;
    std::string queue_;
    std::string chosen_;  // kept while a search hides it
};
