#pragma once
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

// The shapes that recur on a document's pages, each drawn once in a PDF as a form and
// placed wherever it recurs. A shape is bars of unit height: x and width pairs in
// printer pixels from the shape's origin. The threads writing a document's parts share
// one table, so a shape has one number throughout the document.
class StampTable {
public:
    using Shape = std::vector<int>;  // x0, width0, x1, width1, ...

    // The shape's number, a new one for a shape not seen before. Safe from several threads.
    int Id(const Shape& shape);
    // Every shape, by number.
    std::vector<Shape> Shapes() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, int> ids_;
    std::vector<Shape> shapes_;
};
