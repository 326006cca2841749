/*
 * Holds an error's Big5 text and closes it with a full stop for display.
 */
#include "text/app_error.h"

#include "text/big5_chars.h"

AppError::AppError(std::string big5Message)
    : std::runtime_error(big5Message), message_(std::move(big5Message)) {}

std::string ErrorDisplayText(std::string_view message) {
    std::string text(message);
    if (text.empty())
        return text;
    const std::size_t last = LastCharacterStart(text);
    // Unsigned, so that Big5 lead bytes sort after '.'.
    if (static_cast<unsigned char>(text[last]) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}
