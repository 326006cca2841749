/*
 * Judges a field's text by converting it to Big5 at each validation, refusing it when that throws.
 */
#include "text/big5_validator.h"

#include "text/app_error.h"
#include "text/qt_text.h"

Big5Validator::Big5Validator(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}

QValidator::State Big5Validator::validate(QString& input, int&) const {
    try {
        const std::string bytes = ToBig5(input);
        // Counts Big5 bytes, so a Chinese character takes two.
        if (maxBytes_ > 0 && static_cast<long long>(bytes.size()) > maxBytes_)
            return Invalid;
        return Acceptable;
    } catch (const AppError&) {
        return Invalid;
    }
}
