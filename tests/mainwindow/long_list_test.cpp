// The list stays quick with a hundred thousand entries.
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include "window_fixture.h"

TEST_F(WindowTest, HundredThousandEntriesStayResponsive) {
    constexpr int kCount = 100000;
    std::string bytes;
    for (int i = kCount; i > 0; --i)
        bytes += (i % 2 ? "item" : "ITEM") + std::to_string(i) + ";box\n";

    QElapsedTimer timer;
    timer.start();
    Load(bytes);
    ASSERT_EQ(Entries().size(), static_cast<std::size_t>(kCount));
    EXPECT_EQ(Entries().front(), "ITEM100000;box");  // '0' sorts before ';'
    EXPECT_EQ(Entries()[1], "ITEM10000;box");
    EXPECT_EQ(Entries().back(), "item9;box");
    QApplication::processEvents();

    form->SelectAllEntries();
    const std::vector<bool> selected = form->SelectedEntries();
    EXPECT_EQ(std::count(selected.begin(), selected.end(), true), kCount);

    Add("item50000x");
    Add("ITEM00");
    form->btDeleteClick();
    QApplication::processEvents();
    EXPECT_EQ(Entries().size(), static_cast<std::size_t>(kCount + 1));
    // Row by row this takes minutes; over one sorted vector it takes well under a second.
    EXPECT_LT(timer.elapsed(), 5000);
}
