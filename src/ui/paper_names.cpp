#include "ui/paper_names.h"

#include <QPageSize>
#include <QSizeF>

namespace {

struct Named {
    QPageSize::PageSizeId id;
    const char* name;  // UTF-8
};

const Named kPaperNames[] = {
    {QPageSize::A3, "A3 (297 × 420 mm)"},
    {QPageSize::A4, "A4 (210 × 297 mm)"},
    {QPageSize::A5, "A5 (148 × 210 mm)"},
    {QPageSize::A6, "A6 (105 × 148 mm)"},
    {QPageSize::B4, "B4 (250 × 353 mm)"},
    {QPageSize::B5, "B5 (176 × 250 mm)"},
    {QPageSize::JisB4, "JIS B4 (257 × 364 mm)"},
    {QPageSize::JisB5, "JIS B5 (182 × 257 mm)"},
    {QPageSize::Letter, "Letter (8.5 × 11 in)"},
    {QPageSize::Legal, "Legal (8.5 × 14 in)"},
    {QPageSize::Executive, "Executive (7.25 × 10.5 in)"},
    {QPageSize::Tabloid, "Tabloid (11 × 17 in)"},
    {QPageSize::Ledger, "Ledger (17 × 11 in)"},
    {QPageSize::Envelope10, "信封 #10 (4.125 × 9.5 in)"},
    {QPageSize::EnvelopeMonarch, "信封 Monarch (3.875 × 7.5 in)"},
    {QPageSize::EnvelopeDL, "信封 DL (110 × 220 mm)"},
    {QPageSize::EnvelopeC5, "信封 C5 (162 × 229 mm)"},
};

}  // namespace

QString PaperName(const QPageSize& paper) {
    for (const Named& named : kPaperNames)
        if (paper.id() == named.id) return QString::fromUtf8(named.name);
    // Any other: the service's own key, which no translation touches, and its size.
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    const QString key = paper.key().isEmpty() ? QStringLiteral("?") : paper.key();
    return QStringLiteral("%1 (%2 × %3 mm)").arg(key).arg(qRound(mm.width())).arg(qRound(mm.height()));
}
