#include "page/page_source.h"

#include "page/page_document.h"

int RecordedPages::PageCount() const { return static_cast<int>(document_.FPages.size()); }

const PagePicture& RecordedPages::Page(int n, PageDocument&) const {
    return *document_.FPages.at(static_cast<std::size_t>(n - 1));
}

int ChosenPages::PageCount() const { return static_cast<int>(chosen_.size()); }

const PagePicture& ChosenPages::Page(int n, PageDocument& scratch) const {
    return pages_.Page(chosen_.at(static_cast<std::size_t>(n - 1)), scratch);
}
