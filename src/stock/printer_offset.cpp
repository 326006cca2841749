#include "stock/printer_offset.h"

#include <cmath>
#include <cstdio>

#include "settings/user_settings.h"
#include "text/big5.h"

namespace {

QString OffsetKey(const std::string& queue) { return QueueKey("printerOffsets", queue); }

std::optional<Micrometres> ParseMillimetres(std::string_view text) {
    const QString figure = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    bool ok = false;
    const double millimetres = figure.toDouble(&ok);
    if (!ok || !std::isfinite(millimetres)) return std::nullopt;
    const Micrometres length = Rounded(millimetres * 1000);
    if (length > kLargestOffset || length < -kLargestOffset) return std::nullopt;
    return length;
}

// To the micrometre, so that what was typed comes back as typed.
std::string Millimetres(Micrometres length) {
    char buffer[32];
    int n = std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(length) / 1000.0);
    while (buffer[n - 1] == '0') --n;
    if (buffer[n - 1] == '.') --n;
    const std::string text(buffer, static_cast<std::size_t>(n));
    return text == "-0" ? "0" : text;
}

}  // namespace

std::optional<PrinterOffset> ParseOffset(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<Micrometres> x = ParseMillimetres(text.substr(0, comma));
    const std::optional<Micrometres> y = ParseMillimetres(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return PrinterOffset{*x, *y};
}

std::string FormatOffset(PrinterOffset offset) {
    return Millimetres(offset.x) + ',' + Millimetres(offset.y);
}

PrinterOffset SavedOffset(const std::string& queue) {
    const QSettings settings = UserSettings();
    const QVariant kept = settings.value(OffsetKey(queue));
    if (!kept.isValid()) return {};
    // Typed into the file by hand without quotes, "1,2" reads back as a list of two.
    const std::string text = (kept.typeId() == QMetaType::QStringList ? kept.toStringList().join(QLatin1Char(','))
                                                                       : kept.toString())
                                 .toStdString();
    if (const std::optional<PrinterOffset> offset = ParseOffset(text)) return *offset;
    throw BadSavedOffset(Utf8ToBig5Lossy("印表機 " + queue + " 保存的位移「" + text + "」不是各在 ±" +
                                         Millimetres(kLargestOffset) + " mm 以內的位移，未使用；請重新設定位移"));
}

void SaveOffset(const std::string& queue, PrinterOffset offset) {
    QSettings settings = UserSettings();
    if (offset == PrinterOffset{})
        settings.remove(OffsetKey(queue));
    else
        settings.setValue(OffsetKey(queue), QString::fromStdString(FormatOffset(offset)));
    SaveUserSettings(settings);
}
