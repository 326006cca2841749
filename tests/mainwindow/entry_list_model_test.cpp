#include "mainwindow/entry_list_model.h"

#include <gtest/gtest.h>

#include "text/qt_text.h"

namespace {

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

}  // namespace

// A row shows a bounded prefix that ends on a whole character; the entry stays whole.
TEST(EntryListModel, LongEntriesShowABoundedPrefixCutBetweenCharacters) {
    struct Case {
        const char* name;
        std::string entry;
    };
    const std::size_t megabyte = 1 << 20;
    const Case cases[] = {
        {"ascii megabyte", Repeat("A", megabyte) + ";box"},
        {"double-byte megabyte", Repeat("\xA4\xA4", megabyte / 2)},
        // One byte ahead puts a character across the bound.
        {"character across the bound", std::string("A").append(Repeat("\xB1\xF8", kShownEntryBytes))},
        // Trail bytes that are ASCII letters or lead bytes must not be taken as characters.
        {"letter trail bytes", std::string("B").append(Repeat("\xA4\x61", kShownEntryBytes))},
        {"just over", Repeat("\xA4\x40", kShownEntryBytes / 2) + "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryListModel model;
        model.Replace({c.entry, "SHORT;box"});
        ASSERT_EQ(model.Entries().size(), 2u);
        const std::size_t row = model.Entries()[0] == c.entry ? 0 : 1;
        EXPECT_EQ(model.Entries()[row], c.entry);

        const QString shown = model.data(model.index(static_cast<int>(row)), Qt::DisplayRole).toString();
        // Half a character would come back as U+FFFD, which Big5 cannot hold.
        const std::string shownBig5 = ToBig5(shown);
        EXPECT_LE(shownBig5.size(), kShownEntryBytes);
        EXPECT_GE(shownBig5.size(), kShownEntryBytes - 1);
        EXPECT_EQ(c.entry.compare(0, shownBig5.size(), shownBig5), 0);
    }
}

TEST(EntryListModel, ShortEntriesShowWhole) {
    const std::string exact(kShownEntryBytes, 'Q');
    EntryListModel model;
    model.Replace({exact, "A;" + ToBig5(QStringLiteral("條碼"))});
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), QStringLiteral("A;條碼"));
    EXPECT_EQ(ToBig5(model.data(model.index(1), Qt::DisplayRole).toString()), exact);
}
