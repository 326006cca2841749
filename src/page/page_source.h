#pragma once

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
