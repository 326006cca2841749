#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

// The one error type of the program. Its message is a Big5 byte string, shown to
// the user as it stands (through ErrorDisplayText).
class AppError : public std::runtime_error {
public:
    explicit AppError(std::string big5Message);
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// The error box's text: a full stop is added when the first byte of the message's
// last character sorts after '.', so "...過長" gets one and "...%" does not.
std::string ErrorDisplayText(std::string_view big5Message);
