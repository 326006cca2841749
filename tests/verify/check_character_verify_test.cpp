// Reading back requires the check character the label was laid out with: bars that carry
// another, or none, or one where none belongs, fail.
#include <gtest/gtest.h>

#include "layout/label_settings.h"
#include "page/page_document.h"
#include "support/grid_layout.h"
#include "support/page_fixture.h"
#include "symbology/scanned_value.h"
#include "verify/label_verify.h"

namespace {

// The mark a label of value would carry, laid out with or without the check character.
LabelMark Expecting(LabelMark mark, const std::string& value, bool check) {
    LabelSettings settings;
    settings.checkCharacter = check;
    mark.value = value;
    mark.symbols = settings.Symbols(value);
    const ScannedValue scanned = ScanValue(value, mark.symbols, settings.edition, settings.Check());
    mark.shown = scanned.shown;
    mark.carried = scanned.carried;
    return mark;
}

}  // namespace

TEST(Verification, ALabelWhoseCheckCharacterIsWrongFails) {
    struct Case {
        const char* what;
        const char* drawn;  // the bars, laid out without a check character of their own
        bool check;         // whether CODE39 was laid out with one
        bool passes;
    };
    const Case cases[] = {
        {"the right check character", "CODE39W", true, true},
        {"a wrong check character", "CODE39X", true, false},
        {"none where one belongs", "CODE39", true, false},
        {"one where none belongs", "CODE39W", false, false},
    };
    for (const Case& c : cases) {
        PageDocument doc(A4Printer(300));
        LayoutLabels(doc, {c.drawn}, {true}, LabelSettings{});
        doc.ClosePage();
        PagePicture page = *doc.FPages.at(0);
        ASSERT_EQ(page.Marks().size(), 1u);
        // The same bars, checked as CODE39's label.
        page.Mark(Expecting(page.Marks().front(), "CODE39", c.check));
        const Verification result = VerifyPages({&page}, 300);
        ASSERT_EQ(result.Total(), 2) << c.what;
        EXPECT_EQ(result.labels[0].outcome, LabelOutcome::Passed) << c.what;  // as itself, the label reads
        EXPECT_EQ(result.labels[1].outcome, c.passes ? LabelOutcome::Passed : LabelOutcome::Failed) << c.what;
        EXPECT_EQ(result.labels[1].read, std::vector<std::string>{c.drawn}) << c.what;
    }
}
