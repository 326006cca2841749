// What the set-up dialog calls papers and sources: names, sizes, and never a keyword.
#include "ui/paper_names.h"

#include <gtest/gtest.h>

#include <QPageSize>

namespace {

// A size as a driver lists it, in whole points, named by nothing Qt knows.
QPageSize Points(int width, int height) { return QPageSize(QSize(width, height), QString(), QPageSize::ExactMatch); }

}  // namespace

TEST(PaperNames, KnownPapersByTheirNamesInTheirOwnUnits) {
    struct Case { QPageSize::PageSizeId id; const char* name; };
    const Case cases[] = {
        {QPageSize::A4, "A4 (210 × 297 mm)"},
        {QPageSize::Letter, "Letter (8.5 × 11 in)"},
        {QPageSize::Envelope10, "信封 #10 (4.125 × 9.5 in)"},
        {QPageSize::AnsiC, "ANSI C (17 × 22 in)"},
        {QPageSize::ArchA, "Arch A (9 × 12 in)"},
        {QPageSize::B0, "ISO B0 (1000 × 1414 mm)"},
        {QPageSize::JisB5, "JIS B5 (182 × 257 mm)"},
        {QPageSize::TabloidExtra, "Tabloid 加大 (12 × 18 in)"},
        {QPageSize::Postcard, "明信片 (100 × 148 mm)"},
        {QPageSize::ExecutiveStandard, "Executive (7.25 × 10.5 in)"},
    };
    for (const Case& c : cases) EXPECT_EQ(PaperName(QPageSize(c.id)).toStdString(), c.name) << c.id;
    // A driver's English name yields to the name known here, its Chinese one does not.
    EXPECT_EQ(PaperName(QPageSize(QPageSize::Letter), QStringLiteral("US Letter")).toStdString(), "Letter (8.5 × 11 in)");
    EXPECT_EQ(PaperName(QPageSize(QPageSize::Letter), QString::fromUtf8("美式信紙")).toStdString(),
              "美式信紙 (8.5 × 11 in)");
}

TEST(PaperNames, SizesNobodyNamesInMillimetres) {
    struct Case { int width, height; const char* driver; const char* name; };
    const Case cases[] = {
        // Whole points to a tenth of a millimetre, halves up: 162 pt is 57.15 mm.
        {162, 288, "", "57.2 × 101.6 mm"},
        {288, 432, "w288h432", "101.6 × 152.4 mm"},
        {144, 72, "2.00x1.00\"", "50.8 × 25.4 mm"},   // a name that is only a size
        {142, 227, "80x50mm", "50.1 × 80.1 mm"},
        {81, 252, "Address", "Address (28.6 × 88.9 mm)"},  // the driver's own words
        {792, 1008, "11x14", "279.4 × 355.6 mm"},
        {3370, 4768, "2A", "2A (1188.9 × 1682 mm)"},
        {162, 225, "30859 Paint Can Label", "30859 Paint Can Label (57.2 × 79.4 mm)"},
        {100, 100, "TabloidSmall", "35.3 × 35.3 mm"},  // keywords as their own names
        {100, 100, "w100h100", "35.3 × 35.3 mm"},
        {100, 100, "custom-label", "35.3 × 35.3 mm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaperName(Points(c.width, c.height), QString::fromUtf8(c.driver)).toStdString(), c.name) << c.driver;
    // Qt takes a label of 4 x 6.5 in for an envelope it knows: the driver names only its
    // size, and so does the dialog.
    EXPECT_EQ(PaperName(QPageSize(QSize(288, 468)), QStringLiteral("4.00x6.50\"")).toStdString(), "102 × 165 mm");
    // A size given in millimetres stays as given.
    EXPECT_EQ(PaperName(QPageSize(QSizeF(36, 89), QPageSize::Millimeter)).toStdString(), "36 × 89 mm");
    EXPECT_EQ(PaperSizeText(QPageSize(QSizeF(62.5, 100), QPageSize::Millimeter)).toStdString(), "62.5 × 100 mm");
}

TEST(PaperNames, SourcesByNameNeverByKeyword) {
    struct Case { const char* keyword; const char* driver; int place; const char* name; };
    const Case cases[] = {
        {"auto", "Printer Default", 1, "自動選擇"},
        {"tray-1", "Tray 1", 2, "紙匣 1"},
        {"tray-12", "", 3, "紙匣 12"},
        {"manual", "Manual Feed", 4, "手動送紙"},
        {"envelope", "", 5, "信封送紙器"},
        {"main-roll", "Main Roll", 1, "主捲筒"},
        {"roll-2", "Second Roll (DUO/Twin Only)", 2, "捲筒 2"},
        {"tray-1", "上層紙匣", 1, "上層紙匣"},      // the driver's own Chinese first
        {"cassette-x", "Cassette X", 6, "Cassette X"},  // the driver's words where nothing else names it
        {"cassette-x", "", 6, "紙張來源 6"},
        {"cassette-x", "cassette-x", 6, "紙張來源 6"},
        {"tray-one", "", 2, "紙張來源 2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SourceName(c.keyword, c.driver, c.place).toStdString(), c.name) << c.keyword << " / " << c.driver;
}
