// The window when the machine runs out of memory. Built where the global operator new
// can be replaced (not under ThreadSanitizer).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryFile>

#include "support/allocation_failure.h"
#include "text/big5.h"
#include "window_fixture.h"

TEST_F(WindowTest, RunningOutOfMemoryWhileLoadingIsAnErrorBox) {
    Add("KEEP");
    std::string lines;
    for (int i = 0; i < 400000; ++i) lines.append("P").append(std::to_string(100000 + i)).append("\n");  // about 3 MB
    auto file = std::make_unique<QTemporaryFile>();
    ASSERT_TRUE(file->open());
    file->write(lines.data(), static_cast<qint64>(lines.size()));
    file->flush();
    dialogs.openAnswers.push_back(QFile::encodeName(file->fileName()).toStdString());
    {
        const AllocationLimit limit(1 << 20);  // no block above 1 MB: the list does not fit
        QTest::mouseClick(form->bbnOpen, Qt::LeftButton);
    }
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].text, Big5("記憶體不足."));
    EXPECT_EQ(Entries(), std::vector<std::string>{"KEEP"});
}
