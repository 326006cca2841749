// The real dialogs, answered by a timer while they are open.
#include "platform/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "platform/big5.h"

namespace {

// Runs `answer` on the modal dialog once `open` has opened it.
template <typename Dialog>
void WhileOpen(const std::function<void()>& open, const std::function<void(Dialog&)>& answer) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        seen = true;
        answer(*dialog);
    });
    open();
    EXPECT_TRUE(seen);
}

}  // namespace

TEST(MessageBoxes, AreWideEnoughForTheirWholeTitle) {
    const std::string title = Big5("條碼印製工具(規格:Code39)");
    QtDialogs dialogs;
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"warning", [&] { dialogs.Warning(Big5("沒有資料"), title); }},
        {"error", [&] { dialogs.Error(Big5("錯"), title); }},
    };
    for (const Case& c : cases) {
        WhileOpen<QMessageBox>(c.open, [&](QMessageBox& box) {
            QFont bold = box.font();
            bold.setBold(true);
            EXPECT_EQ(box.windowTitle(), QString::fromUtf8("條碼印製工具(規格:Code39)")) << c.name;
            EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 100) << c.name;
            box.accept();
        });
    }
}
