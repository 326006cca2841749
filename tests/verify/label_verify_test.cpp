// Every label of a document read back from the pages as the printer will draw them.
#include "verify/label_verify.h"

#include <gtest/gtest.h>

#include <set>

#include "layout/label_draw.h"
#include "layout/label_grid.h"
#include "support/grid_layout.h"
#include "layout/stock_pages.h"
#include "page/page_document.h"
#include "support/page_fixture.h"
#include "support/stock_table.h"
#include "support/scripted_progress.h"
#include "symbology/code39.h"
#include "text/big5.h"
#include "printing/stock_paper.h"

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VARRICK_SANITIZED_ALLOCATOR
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(VARRICK_SANITIZED_ALLOCATOR)
constexpr bool kSanitizedAllocator = true;
#else
constexpr bool kSanitizedAllocator = false;
#endif

struct SoundSheet {
    const char* name;
    Edition edition;
    int dpi;
    int narrow;
    int maxChars;
    int count;
};

const SoundSheet kSoundSheets[] = {
    {"full ASCII, default grid, two pages", Edition::FullAscii, 300, 3, 10, 70},
    {"full ASCII at 203 dpi", Edition::FullAscii, 203, 3, 10, 20},
    {"basic, narrow 2 at 600 dpi", Edition::Basic, 600, 2, 12, 30},
    {"basic, narrow 5", Edition::Basic, 300, 5, 6, 12},
};

void PrintTo(const SoundSheet& sheet, std::ostream* os) { *os << sheet.name; }

std::string Value(const SoundSheet& sheet, int i) {
    const std::string n = std::to_string(100 + i);
    // Lower case and punctuation take full-ASCII pairs; the basic edition upper-cases them.
    return sheet.edition == Edition::FullAscii ? "lot-" + n + "/a" : "b-" + n + " $";
}

std::string Data(const LabelMark& mark) { return mark.symbols.substr(1, mark.symbols.size() - 2); }

std::set<std::string> FailedValues(const Verification& result) {
    std::set<std::string> failed;
    for (const LabelVerdict& v : result.labels)
        if (v.outcome == LabelOutcome::Failed) failed.insert(v.mark.value);
    return failed;
}

}  // namespace

class SoundSheets : public testing::TestWithParam<SoundSheet> {};

TEST_P(SoundSheets, EveryLabelPassesAndIsReadAsItsOwnSymbols) {
    const SoundSheet& sheet = GetParam();
    std::vector<std::string> entries;
    for (int i = 0; i < sheet.count; ++i) entries.push_back(Value(sheet, i) + ";" + Big5("品名") + std::to_string(i));
    entries.insert(entries.begin() + 3, " ;" + Big5("空白"));  // takes a cell, draws no label
    LabelSettings settings;
    settings.edition = sheet.edition;
    settings.narrowWidth = sheet.narrow;
    settings.maxChars = sheet.maxChars;
    settings.title = Big5("倉庫 : ");
    PageDocument doc(A4Printer(sheet.dpi));
    LayoutLabels(doc, entries, std::vector<bool>(entries.size(), true), settings);
    doc.ClosePage();

    const Verification result = VerifyDocument(doc);
    EXPECT_FALSE(result.cancelled);
    ASSERT_EQ(result.Total(), sheet.count);
    EXPECT_EQ(result.Passed(), sheet.count);
    std::size_t entry = 0;
    for (const LabelVerdict& v : result.labels) {
        if (entry == 3) ++entry;
        EXPECT_EQ(v.mark.value, SplitEntry(entries[entry]).value);
        EXPECT_EQ(v.mark.symbols, EncodeValue(v.mark.value, sheet.edition));
        ASSERT_EQ(v.read.size(), 1u) << v.mark.value;
        EXPECT_EQ(v.read[0], Data(v.mark));
        ++entry;
    }
    EXPECT_EQ(result.labels.back().page, static_cast<int>(doc.FPages.size()));
}

INSTANTIATE_TEST_SUITE_P(Sheets, SoundSheets, testing::ValuesIn(kSoundSheets), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

namespace {

// A label drawn by hand where a layout would not put it.
struct Placed {
    const char* value;
    int x, y;  // tenths of a millimetre
    int narrow;
};

struct FaultySheet {
    const char* name;
    int dpi;
    std::vector<Placed> labels;
    std::set<std::string> failing;
};

// A three-character value is five symbols: 5 x 16 narrow widths less one, 237 at narrow 3.
const FaultySheet kFaultySheets[] = {
    {"a neighbour inside the quiet zone",
     300,
     {{"AB1", 50, 50, 3}, {"CD2", 50 + 237 + 2 * 3, 50, 3}, {"EF3", 1250, 50, 3}, {"GH4", 50, 206, 3}},
     {"AB1", "CD2"}},
    {"neighbours a full quiet zone apart",
     300,
     {{"AB1", 50, 50, 3}, {"CD2", 50 + 237 + 10 * 3, 50, 3}, {"EF3", 50, 206, 3}},
     {}},
    {"narrow bars that vanish at the printer's resolution",
     96,
     {{"N5A", 50, 50, 5}, {"N2X", 900, 50, 2}, {"N5B", 50, 206, 5}},
     {"N2X"}},
    // 300 dpi draws 11 pixels a millimetre: the 203 mm printable area ends at 217.9 mm of page
    // coordinates, and this label at 233.7 mm.
    {"a label running off the printable area",
     300,
     {{"IN1", 50, 50, 3}, {"OFF", 2100, 50, 3}, {"IN2", 1000, 206, 3}},
     {"OFF"}},
};

void PrintTo(const FaultySheet& sheet, std::ostream* os) { *os << sheet.name; }

}  // namespace

class FaultySheets : public testing::TestWithParam<FaultySheet> {};

TEST_P(FaultySheets, TheLabelsThatCannotScanFailWhereTheyAreAndTheOthersPass) {
    const FaultySheet& sheet = GetParam();
    PageDocument doc(A4Printer(sheet.dpi));
    doc.sd_FontSize(9);
    for (const Placed& label : sheet.labels) {
        LabelSettings settings;
        settings.narrowWidth = label.narrow;
        DrawLabel(doc, label.value, label.x, label.y, settings);
    }
    doc.ClosePage();

    const Verification result = VerifyDocument(doc);
    ASSERT_EQ(result.Total(), static_cast<int>(sheet.labels.size()));
    EXPECT_EQ(FailedValues(result), sheet.failing);
    for (std::size_t i = 0; i < sheet.labels.size(); ++i) {
        const LabelVerdict& v = result.labels[i];
        EXPECT_EQ(v.mark.value, sheet.labels[i].value);
        EXPECT_EQ(v.mark.bars.left(), doc.Topixel(sheet.labels[i].x)) << v.mark.value;
        EXPECT_EQ(v.mark.bars.top(), doc.Topixel(sheet.labels[i].y)) << v.mark.value;
        if (v.outcome == LabelOutcome::Passed)
            EXPECT_EQ(v.read, std::vector<std::string>{Data(v.mark)});
        else
            EXPECT_NE(v.read, std::vector<std::string>{Data(v.mark)}) << v.mark.value;
    }
}

INSTANTIATE_TEST_SUITE_P(Sheets, FaultySheets, testing::ValuesIn(kFaultySheets), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(Verification, ALabelOfStartAndStopAloneReadsAsNothingAndFails) {
    // A value of Chinese characters only: the full-ASCII edition finds nothing to encode.
    PageDocument doc(A4Printer(300));
    DrawLabel(doc, Big5("中文") + ";" + Big5("品名"), 50, 50, LabelSettings{});
    DrawLabel(doc, "A1", 650, 50, LabelSettings{});
    const Verification result = VerifyDocument(doc);
    ASSERT_EQ(result.Total(), 2);
    EXPECT_EQ(result.labels[0].mark.symbols, "**");
    EXPECT_EQ(result.labels[0].outcome, LabelOutcome::Failed);
    EXPECT_TRUE(result.labels[0].read.empty());
    EXPECT_EQ(result.labels[1].outcome, LabelOutcome::Passed);
}

TEST(Verification, ACancelledRunReportsNoLabelAsChecked) {
    std::vector<std::string> entries;
    for (int i = 0; i < 300; ++i) entries.push_back(std::string("C") + std::to_string(1000 + i));
    PageDocument doc(A4Printer(300));
    LayoutLabels(doc, entries, std::vector<bool>(entries.size(), true), LabelSettings{});
    doc.ClosePage();

    struct Case {
        const char* when;
        std::function<bool(int read, int total)> progress;
    };
    const Case cases[] = {
        {"before anything is read", [](int, int) { return false; }},
        {"once something has been read", [](int read, int) { return read == 0; }},
        {"at the very end", [](int read, int total) { return read < total; }},
    };
    for (const Case& c : cases) {
        ScriptedProgress progress(c.progress);
        const Verification result = VerifyDocument(doc, &progress);
        EXPECT_TRUE(result.cancelled) << c.when;
        EXPECT_EQ(result.Total(), 300) << c.when;
        EXPECT_EQ(result.Passed(), 0) << c.when;
        EXPECT_EQ(result.Failed(), 0) << c.when;
    }

    ScriptedProgress progress;
    const Verification whole = VerifyDocument(doc, &progress);
    const auto& calls = progress.reports;
    EXPECT_FALSE(whole.cancelled);
    EXPECT_EQ(whole.Passed(), 300);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), std::make_pair(0, 300));
    EXPECT_EQ(calls.back(), std::make_pair(300, 300));
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_LE(calls[i - 1].first, calls[i].first);
}

// On label stock a label must lie wholly on its label: one whose quiet zone an offset
// pushes across the label's edge fails, though its bars may still scan.
TEST(Verification, ALabelWhoseQuietZoneCrossesItsLabelsEdgeFails) {
    const LabelStock stock = TwoLabelStrip();
    LabelSettings settings;
    settings.narrowWidth = 2;
    // At 300 dpi "ABCDEFGHIJ" with its quiet zones takes 422 of the label's 450 dots; "A1" 166.
    const std::vector<std::string> entries{"A1", "ABCDEFGHIJ"};
    struct Case {
        const char* what;
        PrinterOffset offset;
        bool shortOff, longOff;
    };
    const Case cases[] = {
        {"no offset", {}, false, false},
        {"1.5 mm right", {1500, 0}, false, true},
        {"1.5 mm left", {-1500, 0}, false, true},
        {"12 mm down", {0, 12000}, true, true},
        {"onto the next label", {40'100, 0}, true, true},
    };
    for (const Case& c : cases) {
        PageDocument document(StockPaperGeometry(stock, 300));
        document.MakePagesFrom(std::make_unique<StockPages>(document, stock, entries, std::vector<bool>{true, true},
                                                            settings, StockRun{1, 1, c.offset}),
                               1);
        const Verification result = VerifyDocument(document);
        ASSERT_EQ(result.Total(), 2) << c.what;
        const bool off[] = {c.shortOff, c.longOff};
        for (std::size_t i = 0; i < 2; ++i) {
            const LabelVerdict& v = result.labels[i];
            EXPECT_EQ(v.offLabel, off[i]) << c.what << ": " << v.mark.value;
            EXPECT_EQ(v.outcome, off[i] ? LabelOutcome::Failed : LabelOutcome::Passed) << c.what << ": " << v.mark.value;
        }
    }
}

// Labels on one row but metres apart (a template's dx of kilometres) would need one image
// of tens of gigabytes: they are read in bands of bounded size, and the one far off the
// paper fails as it stands.
TEST(Verification, LabelsFarApartOnOneRowAreReadWithoutAnImageOfTheWholeRow) {
    PageDocument doc(A4Printer(300));
    LayoutLabels(doc, {"A1"}, {true}, LabelSettings{});
    doc.ClosePage();
    PagePicture page = *doc.FPages.at(0);
    ASSERT_EQ(page.Marks().size(), 1u);
    LabelMark far = page.Marks().front();
    far.bars.translate(500'000'000, 0);
    far.quietZone.translate(500'000'000, 0);
    page.Mark(far);
    const Verification result = VerifyPages({&page}, 300);
    ASSERT_EQ(result.Total(), 2);
    EXPECT_EQ(result.labels[0].outcome, LabelOutcome::Passed);
    EXPECT_EQ(result.labels[1].outcome, LabelOutcome::Failed);
    EXPECT_TRUE(result.labels[1].read.empty());
}

// A label is never split, so one larger than memory can hold is an error, not a write through
// the image Qt could not make.
TEST(Verification, ALabelTooLargeToDrawIsAnErrorOfMemory) {
    if (kSanitizedAllocator) GTEST_SKIP() << "a sanitizer's allocator ends the run on so large a request";
    PageDocument doc(A4Printer(300));
    LayoutLabels(doc, {"A1"}, {true}, LabelSettings{});
    doc.ClosePage();
    PagePicture page = *doc.FPages.at(0);
    LabelMark huge = page.Marks().front();
    huge.quietZone.setSize(QSize(1'000'000'000, 1'000'000));
    page.Mark(huge);
    EXPECT_THROW(VerifyPages({&page}, 300), std::bad_alloc);
}
