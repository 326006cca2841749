#include "commandline/stock_listing.h"

#include <algorithm>

#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "stock/stock_summary.h"
#include "text/big5.h"

void ListStock(const std::string& text, std::ostream& out, std::ostream& err) {
    const StockCatalogue catalogue(StockFolders());
    for (const std::string& warning : catalogue.Warnings()) err << "varrick-labels: " << Big5ToUtf8(warning) << '\n';
    if (catalogue.Products().empty())
        throw NothingListed("沒有標籤紙範本：請安裝 glabels-data，或把範本檔放在 " + UserStockFolder() + ".");
    const auto found = catalogue.Search(text);
    if (found.empty()) throw NothingListed("找不到符合 " + text + " 的標籤紙.");
    std::size_t width = 0;
    for (const LabelStock* stock : found) width = std::max(width, StockName(*stock).size());
    for (const LabelStock* stock : found) {
        const std::string name = StockName(*stock);
        out << name << std::string(width - name.size() + 2, ' ') << StockSummary(*stock) << '\n';
    }
}
