#pragma once
#include <functional>
#include <string>

// What the serial dialog answers: its fields as typed, Big5; the window makes the run of them.
struct SerialChoice {
    bool byParts = false;     // a prefix, width and suffix rather than a format
    std::string format = "LOT-####";  // each '#' one digit of the number
    std::string prefix;
    int width = 4;
    std::string suffix;
    std::string start = "1";
    bool byCount = false;     // a count rather than an end
    std::string end = "100";
    std::string count = "100";
    std::string step = "1";
    std::string describe;     // empty for none
    bool operator==(const SerialChoice&) const = default;
};

// What the dialog shows under its fields as they change: the run's first and last values,
// or why it is refused (Big5); only a run that can be made may be confirmed.
struct SerialShown {
    std::string text;
    bool makes = false;
};
using SerialPreview = std::function<SerialShown(const SerialChoice&)>;
