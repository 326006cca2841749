#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Entries held end to end, each found by where it ends: a million short entries held as
// strings of their own would take twice the memory.
class EntryTexts {
public:
    void Reserve(std::size_t entries, std::size_t bytes) {
        ends_.reserve(entries);
        texts_.reserve(bytes);
    }
    void Add(std::string_view entry) {
        texts_ += entry;
        ends_.push_back(texts_.size());
    }
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(texts_).substr(begin, ends_[i] - begin);
    }

private:
    std::string texts_;
    std::vector<std::size_t> ends_;
};
