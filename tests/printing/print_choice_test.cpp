#include "printing/print_choice.h"

#include <gtest/gtest.h>

#include "support/print_choice_builder.h"

namespace {

using Spans = std::vector<PageSpan>;

}  // namespace

TEST(PagesToPrint, EachDialogChoiceGivesThePagesInPrintingOrder) {
    struct Case {
        const char* name;
        PrintChoice choice;
        int pageCount;
        std::vector<int> pages;
    };
    const std::vector<Case> cases = {
        {"all", Choice({}), 3, {1, 2, 3}},
        {"one range", Choice(Spans{{2, 4}}), 5, {2, 3, 4}},
        {"a list", Choice(Spans{{1, 1}, {3, 5}}), 6, {1, 3, 4, 5}},
        {"a list typed out of order", Choice(Spans{{5, 5}, {2, 2}}), 5, {2, 5}},
        {"overlapping spans print a page once", Choice(Spans{{1, 3}, {2, 4}}), 5, {1, 2, 3, 4}},
        {"past the end is dropped", Choice(Spans{{4, 9}}), 5, {4, 5}},
        {"backwards range prints nothing", Choice(Spans{{3, 2}}), 5, {}},
        {"odd pages", Choice({}, PageSet::Odd), 5, {1, 3, 5}},
        {"even pages", Choice({}, PageSet::Even), 5, {2, 4}},
        {"odd of a range starting even go by page number", Choice(Spans{{2, 5}}, PageSet::Odd), 6, {3, 5}},
        {"even of a list", Choice(Spans{{1, 2}, {4, 4}}, PageSet::Even), 5, {2, 4}},
        {"collated copies", Choice({}, PageSet::All, 2, true), 3, {1, 2, 3, 1, 2, 3}},
        {"uncollated copies", Choice({}, PageSet::All, 2, false), 3, {1, 1, 2, 2, 3, 3}},
        {"reverse", Choice({}, PageSet::All, 1, false, true), 3, {3, 2, 1}},
        {"reverse collated", Choice(Spans{{2, 3}}, PageSet::All, 2, true, true), 4, {3, 2, 3, 2}},
        {"reverse uncollated", Choice(Spans{{2, 3}}, PageSet::All, 3, false, true), 4, {3, 3, 3, 2, 2, 2}},
        {"range, odd and two copies", Choice(Spans{{2, 5}}, PageSet::Odd, 2, true), 9, {3, 5, 3, 5}},
        {"copies of nothing are nothing", Choice(Spans{{3, 2}}, PageSet::All, 4, true), 5, {}},
        {"no copies asked still prints once", Choice({}, PageSet::All, 0, true), 2, {1, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PagesToPrint(c.choice, c.pageCount), c.pages) << c.name;
}
