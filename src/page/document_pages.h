#pragma once
#include <utility>
#include <vector>

#include "page/page_source.h"

// A document's pages: made by its source when they are made on demand, else those
// it has recorded.
class DocumentPages : public PageSource {
public:
    explicit DocumentPages(const PageDocument& document) : document_(document) {}
    int PageCount() const override;
    const PagePicture& Page(int n, PageDocument& scratch) const override;

private:
    const PageDocument& document_;
};

// Some pages of another source, in the given order and as often as listed.
class ChosenPages : public PageSource {
public:
    ChosenPages(const PageSource& pages, std::vector<int> chosen) : pages_(pages), chosen_(std::move(chosen)) {}
    int PageCount() const override;
    const PagePicture& Page(int n, PageDocument& scratch) const override;

private:
    const PageSource& pages_;
    std::vector<int> chosen_;
};
