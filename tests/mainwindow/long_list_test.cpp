// A hundred thousand entries go through the list as whole operations: one model reset for
// a load, one row for an add or a delete, one range for select-all. Row by row the same
// list takes minutes. The time itself is measured in bench/long_list_bench.cpp.
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "window_fixture.h"

TEST_F(WindowTest, HundredThousandEntriesGoThroughTheListAsWholeOperations) {
    constexpr int kCount = 100000;
    std::string bytes;
    for (int i = kCount; i > 0; --i)
        bytes += (i % 2 ? "item" : "ITEM") + std::to_string(i) + ";box\n";

    QAbstractItemModel* model = form->moBarCode->model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

    Load(bytes);
    ASSERT_EQ(Entries().size(), static_cast<std::size_t>(kCount));
    EXPECT_EQ(Entries().front(), "ITEM100000;box");  // '0' sorts before ';'
    EXPECT_EQ(Entries()[1], "ITEM10000;box");
    EXPECT_EQ(Entries().back(), "item9;box");
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserted.count() + removed.count() + changed.count(), 0);

    form->SelectAllEntries();
    EXPECT_EQ(form->moBarCode->selectionModel()->selection().size(), 1) << "selected row by row";
    const std::vector<bool> selected = form->SelectedEntries();
    EXPECT_EQ(std::count(selected.begin(), selected.end(), true), kCount);

    resets.clear();
    Add("item50000x");
    Add("ITEM00");
    form->btDeleteClick();
    EXPECT_EQ(Entries().size(), static_cast<std::size_t>(kCount + 1));
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[0][1].toInt(), inserted[0][2].toInt()) << "an add inserts one row";
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), removed[0][2].toInt()) << "a delete removes one row";
}
