#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A Code 39 reader over 8-bit gray pixels (0 black, 255 white). One per thread: the
// decoder keeps state between lines.
class Code39Reader {
public:
    Code39Reader();
    ~Code39Reader();
    Code39Reader(const Code39Reader&) = delete;
    Code39Reader& operator=(const Code39Reader&) = delete;

    // The symbols found along every row of a packed image, without start and
    // stop characters, as printed (full-ASCII pairs are not combined), each once.
    std::vector<std::string> Read(const std::uint8_t* gray, int width, int height);

private:
    void* scanner_;
};
