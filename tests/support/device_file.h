#pragma once
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// Every byte a queue's file device holds; an exception naming the printer's language
// when it cannot be opened.
inline std::string ReadDeviceFile(const std::string& path, const std::string& language) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error(language + ": cannot open " + path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
