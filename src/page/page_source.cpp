#include "page/page_source.h"

#include "page/page_document.h"

int RecordedPages::PageCount() const { return static_cast<int>(document_.FPages.size()); }

const PagePicture& RecordedPages::Page(int n, PageDocument&) const {
    return *document_.FPages.at(static_cast<std::size_t>(n - 1));
}
