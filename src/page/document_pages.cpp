#include "page/document_pages.h"

#include "page/page_document.h"

int DocumentPages::PageCount() const { return static_cast<int>(document_.FPages.size()); }

const PagePicture& DocumentPages::Page(int n, PageDocument& scratch) const {
    if (const PageSource* source = document_.Source()) return source->Page(n, scratch);
    return *document_.FPages.at(static_cast<std::size_t>(n - 1));
}

int ChosenPages::PageCount() const { return static_cast<int>(chosen_.size()); }

const PagePicture& ChosenPages::Page(int n, PageDocument& scratch) const {
    return pages_.Page(chosen_.at(static_cast<std::size_t>(n - 1)), scratch);
}
