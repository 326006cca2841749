#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "stock/label_stock.h"

// Every label product of the template files, with its equivalents resolved and its paper sized.
// Names given and returned are UTF-8; warnings and errors are Big5.
class StockCatalogue {
public:
    // Reads every template file (*.xml, *.template) of each folder, the folders in rising
    // precedence: a product in a later folder replaces one of the same brand and part from
    // an earlier one. A file or product that cannot be read is left out with a warning, and
    // the rest still load. Folders that do not exist are passed over.
    explicit StockCatalogue(const std::vector<std::string>& folders);

    // Sorted by brand, then part; of every shape.
    const std::vector<LabelStock>& Products() const { return products_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }

    // The product named "BRAND PART", in any letter case. Throws AppError when there is none,
    // or when its labels are not rectangles and so cannot take a barcode.
    const LabelStock& Stock(std::string_view name) const;

    // Products whose brand and part together hold every word of text, in any letter case;
    // all of them for an empty text. Those whose part is one of the words come first.
    std::vector<const LabelStock*> Search(std::string_view text) const;

private:
    std::vector<LabelStock> products_;
    std::vector<std::string> warnings_;
};
