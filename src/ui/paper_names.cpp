#include "ui/paper_names.h"

#include <QPageSize>
#include <QRegularExpression>
#include <QSizeF>
#include <cmath>
#include <string_view>

namespace {

enum class Shown { Millimetres, Inches };

struct NamedPaper {
    QPageSize::PageSizeId id;
    const char* name;  // UTF-8
    Shown size;
};

// Papers by the names they are known by here (Windows' own Traditional Chinese names),
// with their size in the units they are known in.
const NamedPaper kPaperNames[] = {
    {QPageSize::A0, "A0", Shown::Millimetres},
    {QPageSize::A1, "A1", Shown::Millimetres},
    {QPageSize::A2, "A2", Shown::Millimetres},
    {QPageSize::A3, "A3", Shown::Millimetres},
    {QPageSize::A4, "A4", Shown::Millimetres},
    {QPageSize::A5, "A5", Shown::Millimetres},
    {QPageSize::A6, "A6", Shown::Millimetres},
    {QPageSize::A7, "A7", Shown::Millimetres},
    {QPageSize::A8, "A8", Shown::Millimetres},
    {QPageSize::A3Extra, "A3 加大", Shown::Millimetres},
    {QPageSize::A4Extra, "A4 加大", Shown::Millimetres},
    {QPageSize::B0, "ISO B0", Shown::Millimetres},
    {QPageSize::B1, "ISO B1", Shown::Millimetres},
    {QPageSize::B2, "ISO B2", Shown::Millimetres},
    {QPageSize::B3, "ISO B3", Shown::Millimetres},
    {QPageSize::B4, "ISO B4", Shown::Millimetres},
    {QPageSize::B5, "ISO B5", Shown::Millimetres},
    {QPageSize::B6, "ISO B6", Shown::Millimetres},
    {QPageSize::JisB0, "JIS B0", Shown::Millimetres},
    {QPageSize::JisB1, "JIS B1", Shown::Millimetres},
    {QPageSize::JisB2, "JIS B2", Shown::Millimetres},
    {QPageSize::JisB3, "JIS B3", Shown::Millimetres},
    {QPageSize::JisB4, "JIS B4", Shown::Millimetres},
    {QPageSize::JisB5, "JIS B5", Shown::Millimetres},
    {QPageSize::JisB6, "JIS B6", Shown::Millimetres},
    {QPageSize::Letter, "Letter", Shown::Inches},
    {QPageSize::LetterSmall, "Letter 小型", Shown::Inches},
    {QPageSize::Legal, "Legal", Shown::Inches},
    {QPageSize::Executive, "Executive", Shown::Inches},
    {QPageSize::ExecutiveStandard, "Executive", Shown::Inches},
    {QPageSize::Statement, "Statement", Shown::Inches},
    {QPageSize::Tabloid, "Tabloid", Shown::Inches},
    {QPageSize::TabloidExtra, "Tabloid 加大", Shown::Inches},
    {QPageSize::Ledger, "Ledger", Shown::Inches},
    {QPageSize::Folio, "Folio", Shown::Millimetres},
    {QPageSize::Quarto, "Quarto", Shown::Inches},
    {QPageSize::AnsiC, "ANSI C", Shown::Inches},
    {QPageSize::AnsiD, "ANSI D", Shown::Inches},
    {QPageSize::AnsiE, "ANSI E", Shown::Inches},
    {QPageSize::ArchA, "Arch A", Shown::Inches},
    {QPageSize::ArchB, "Arch B", Shown::Inches},
    {QPageSize::ArchC, "Arch C", Shown::Inches},
    {QPageSize::ArchD, "Arch D", Shown::Inches},
    {QPageSize::ArchE, "Arch E", Shown::Inches},
    {QPageSize::SuperA, "Super A", Shown::Millimetres},
    {QPageSize::SuperB, "Super B", Shown::Millimetres},
    {QPageSize::Postcard, "明信片", Shown::Millimetres},
    {QPageSize::DoublePostcard, "往返明信片", Shown::Millimetres},
    {QPageSize::Prc16K, "16 開", Shown::Millimetres},
    {QPageSize::Prc32K, "32 開", Shown::Millimetres},
    {QPageSize::Prc32KBig, "大 32 開", Shown::Millimetres},
    {QPageSize::Envelope9, "信封 #9", Shown::Inches},
    {QPageSize::Envelope10, "信封 #10", Shown::Inches},
    {QPageSize::Envelope11, "信封 #11", Shown::Inches},
    {QPageSize::Envelope12, "信封 #12", Shown::Inches},
    {QPageSize::Envelope14, "信封 #14", Shown::Inches},
    {QPageSize::EnvelopeMonarch, "信封 Monarch", Shown::Inches},
    {QPageSize::EnvelopePersonal, "信封 Personal", Shown::Inches},
    {QPageSize::EnvelopeDL, "信封 DL", Shown::Millimetres},
    {QPageSize::EnvelopeC3, "信封 C3", Shown::Millimetres},
    {QPageSize::EnvelopeC4, "信封 C4", Shown::Millimetres},
    {QPageSize::EnvelopeC5, "信封 C5", Shown::Millimetres},
    {QPageSize::EnvelopeC6, "信封 C6", Shown::Millimetres},
    {QPageSize::EnvelopeC65, "信封 C6/C5", Shown::Millimetres},
    {QPageSize::EnvelopeB4, "信封 B4", Shown::Millimetres},
    {QPageSize::EnvelopeB5, "信封 B5", Shown::Millimetres},
    {QPageSize::EnvelopeB6, "信封 B6", Shown::Millimetres},
    {QPageSize::EnvelopeChou3, "長形 3 號信封", Shown::Millimetres},
    {QPageSize::EnvelopeChou4, "長形 4 號信封", Shown::Millimetres},
    {QPageSize::EnvelopeKaku2, "角形 2 號信封", Shown::Millimetres},
    {QPageSize::EnvelopeKaku3, "角形 3 號信封", Shown::Millimetres},
    {QPageSize::EnvelopeYou4, "洋形 4 號信封", Shown::Millimetres},
};

// Paper sources by the print service's keywords (IPP media-source); "tray-N" and
// "roll-N" are numbered.
const std::pair<const char*, const char*> kSourceNames[] = {
    {"auto", "自動選擇"},           {"main", "主紙匣"},
    {"alternate", "替代紙匣"},      {"manual", "手動送紙"},
    {"envelope", "信封送紙器"},     {"by-pass-tray", "多用途紙匣"},
    {"large-capacity", "大容量紙匣"}, {"top", "上層紙匣"},
    {"middle", "中層紙匣"},         {"bottom", "下層紙匣"},
    {"side", "側邊紙匣"},           {"left", "左側紙匣"},
    {"right", "右側紙匣"},          {"center", "中央紙匣"},
    {"rear", "後方送紙"},           {"photo", "相片紙匣"},
    {"disc", "光碟托盤"},           {"main-roll", "主捲筒"},
    {"alternate-roll", "替代捲筒"},
};
const std::pair<const char*, const char*> kNumberedSources[] = {{"tray-", "紙匣 %1"}, {"roll-", "捲筒 %1"}};
const char* const kUnnamedSource = "紙張來源 %1";

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A figure with at most `decimals` places, none trailing: 57.2, 8.5, 4.125, 210.
QString Figure(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    return text;
}

// Tenths of a millimetre; from whole points exactly, so 162 pt is 57.2 mm, not 57.1.
double TenthsOfMm(double points, double millimetres, QPageSize::Unit defined) {
    return defined == QPageSize::Millimeter ? std::round(millimetres * 10) : std::round(points * 254 / 72);
}

// Whether a driver's name says nothing but a size ("2.25x4.00\"", "80x50mm"), which the
// size in millimetres says better.
bool OnlyASize(const QString& name) {
    static const QRegularExpression size(
        QStringLiteral(R"(^\s*\d+(\.\d+)?\s*[xX×]\s*\d+(\.\d+)?\s*("|''|in|inch|inches|mm|cm)?\s*$)"));
    return size.match(name).hasMatch();
}

// A service's or driver's keyword rather than a name: w162h288, TabloidExtra, main-roll.
bool LooksLikeKeyword(const QString& text) {
    static const QRegularExpression keyword(
        QStringLiteral(R"(^w\d+h\d+|[a-z][A-Z]|^[a-z0-9]+([-_][a-z0-9]+)+$|^[a-z]+$)"));
    return keyword.match(text).hasMatch();
}

bool HasHan(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF) return true;
    return false;
}

const NamedPaper* Named(QPageSize::PageSizeId id) {
    for (const NamedPaper& named : kPaperNames)
        if (named.id == id) return &named;
    return nullptr;
}

}  // namespace

QString PaperSizeText(const QPageSize& paper) {
    const NamedPaper* named = Named(paper.id());
    // A paper known here by the size it is known by, however a driver rounds it.
    const QPageSize definitive = named ? QPageSize(paper.id()) : paper;
    if (named && named->size == Shown::Inches) {
        // From points, as Qt's own inches stop at two places (4.12 for 4.125).
        const QSizeF in = definitive.size(QPageSize::Point) / 72;
        return QStringLiteral("%1 × %2 in").arg(Figure(in.width(), 3), Figure(in.height(), 3));
    }
    const QSizeF pt = definitive.size(QPageSize::Point), mm = definitive.size(QPageSize::Millimeter);
    const QPageSize::Unit defined = definitive.definitionUnits();
    return QStringLiteral("%1 × %2 mm")
        .arg(Figure(TenthsOfMm(pt.width(), mm.width(), defined) / 10, 1),
             Figure(TenthsOfMm(pt.height(), mm.height(), defined) / 10, 1));
}

QString PaperName(const QPageSize& paper, const QString& driverName) {
    const QString size = PaperSizeText(paper);
    const QString driver = driverName.trimmed();
    const bool driverNames = !driver.isEmpty() && !OnlyASize(driver) && !LooksLikeKeyword(driver);
    if (driverNames && HasHan(driver)) return QStringLiteral("%1 (%2)").arg(driver, size);
    if (const NamedPaper* named = Named(paper.id())) return QStringLiteral("%1 (%2)").arg(U(named->name), size);
    if (driverNames) return QStringLiteral("%1 (%2)").arg(driver, size);
    // Qt's own name only where no driver named it: Qt takes a label of 4 x 6.5 in for
    // the nearest envelope it knows.
    if (paper.id() != QPageSize::Custom && driver.isEmpty())
        return QStringLiteral("%1 (%2)").arg(QPageSize::name(paper.id()), size);
    return size;
}

QString SourceName(const std::string& keyword, const std::string& driverName, int position) {
    const QString driver = QString::fromStdString(driverName).trimmed();
    const bool driverNames = !driver.isEmpty() && !LooksLikeKeyword(driver);
    if (driverNames && HasHan(driver)) return driver;
    for (const auto& [known, name] : kSourceNames)
        if (keyword == known) return U(name);
    for (const auto& [prefix, name] : kNumberedSources) {
        if (!std::string_view(keyword).starts_with(prefix)) continue;
        bool whole = false;
        const int number = QString::fromStdString(keyword.substr(std::string_view(prefix).size())).toInt(&whole);
        if (whole) return U(name).arg(number);
    }
    if (driverNames) return driver;
    return U(kUnnamedSource).arg(position);
}
