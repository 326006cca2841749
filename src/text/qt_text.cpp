#include "text/qt_text.h"

#include "text/big5.h"

QString ToQString(std::string_view big5) {
    const std::string utf8 = Big5ToUtf8(big5);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToBig5(const QString& text) { return Utf8ToBig5(text.toStdString()); }
