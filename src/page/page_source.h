#pragma once
#include <utility>
#include <vector>

class PageDocument;
class PagePicture;

// The pages of a document, laid out when they are asked for: page n (1-based) is
// drawn on a scratch document of the caller's, so that pages can be made in several
// threads at once and none of them needs to be kept.
class PageSource {
public:
    virtual ~PageSource() = default;
    virtual int PageCount() const = 0;
    // Page n, valid until scratch is next used. Safe to call from several threads at
    // once, each with a scratch document of its own.
    virtual const PagePicture& Page(int n, PageDocument& scratch) const = 0;
};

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
