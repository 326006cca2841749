#include "support/grid_layout.h"

#include "layout/label_pages.h"
#include "page/page_document.h"

void LayoutLabels(PageDocument& document, const std::vector<std::string>& entries,
                  const std::vector<bool>& selected, const LabelSettings& settings) {
    const LabelPages pages(document, entries, selected, settings);
    PageDocument scratch(document.Printer());
    scratch.SetOffset(document.FOffsetX, document.FOffsetY);
    for (int n = 1; n <= pages.PageCount(); ++n) {
        if (n > 1) document.Newpage();
        *document.FPage = pages.Page(n, scratch);
    }
}
