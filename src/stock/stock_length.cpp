/*
 * Converts template lengths to micrometres and micrometres to readable millimetres. ParseLength
 * keeps fractions; Rounded is the separate step to the whole numbers that FormatMillimetres takes.
 */
#include "stock/stock_length.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace {

struct Unit {
    const char* name;
    double micrometres;
};

const Unit kUnits[] = {
    {"pt", 25400.0 / 72.0},
    {"in", 25400.0},
    {"mm", 1000.0},
    {"cm", 10000.0},
    {"pc", 25400.0 / 6.0},
    {"", 25400.0 / 72.0},  // a bare number counts in points
};

// Far beyond any sheet; keeps every position sum well inside the integer.
constexpr double kLongest = 1e10;

}  // namespace

std::optional<double> ParseLength(std::string_view text) {
    // At least one digit is required, so "mm" and "." both fail here.
    static const QRegularExpression form(QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)\s*([a-z]*)\s*$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match =
        form.match(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (!match.hasMatch()) return std::nullopt;
    const QString unit = match.captured(2).toLower();
    for (const Unit& u : kUnits) {
        if (unit != QLatin1String(u.name)) continue;
        // "2.5 cm" gives 2.5 * 10000 = 25000. A huge exponent becomes infinity, which the next
        // check turns away.
        const double length = match.captured(1).toDouble() * u.micrometres;
        if (!std::isfinite(length) || std::fabs(length) > kLongest) return std::nullopt;
        return length;
    }
    return std::nullopt;
}

// Halves round away from zero: 0.5 gives 1 and -0.5 gives -1.
Micrometres Rounded(double micrometres) { return static_cast<Micrometres>(std::llround(micrometres)); }

std::string FormatMillimetres(Micrometres length) {
    char buffer[32];
    // The two decimals are always printed, so stripping zeros stops at the point: 210000 goes
    // "210.00", "210.", "210". A length of -4 ends as "-0", hence the last line.
    int n = std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(length) / 1000.0);
    while (buffer[n - 1] == '0') --n;
    if (buffer[n - 1] == '.') --n;
    std::string text(buffer, static_cast<std::size_t>(n));
    return text == "-0" ? "0" : text;
}
