#include "ui/application.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/fake_dialogs.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "ui/handler_errors.h"

namespace {

// A button whose handler throws, with the application's error box recorded.
class HandlerErrorTest : public ::testing::Test {
protected:
    void SetUp() override { App()->SetDialogs(&dialogs); }
    void TearDown() override { App()->SetDialogs(nullptr); }
    static VarrickApplication* App() { return static_cast<VarrickApplication*>(qApp); }

    template <class Handler>
    void ClickThrowing(Handler handler) {
        QPushButton button;
        QObject::connect(&button, &QPushButton::clicked, Guarded(handler));
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
    }

    FakeDialogs dialogs;
};

}  // namespace

TEST_F(HandlerErrorTest, ErrorOfAHandlerIsShownOnceWithTheApplicationsTitle) {
    struct Case {
        std::function<void()> thrower;
        std::string shown;
    };
    const Case cases[] = {
        {[] { throw AppError(Big5("第3筆資料過長")); }, Big5("第3筆資料過長.")},
        {[] { throw AppError(Big5("第1筆資料含有無效字元[_]\r有效字元:0-9A-Z%")); },
         Big5("第1筆資料含有無效字元[_]\r有效字元:0-9A-Z%")},
        {[] { throw std::runtime_error("disk full"); }, "disk full."},
        {[] { throw 42; }, ErrorDisplayText(Big5("發生不明的錯誤"))},
    };
    for (const Case& c : cases) {
        dialogs.errors.clear();
        bool ranOn = false;
        ClickThrowing([&] {
            c.thrower();
            ranOn = true;
        });
        EXPECT_FALSE(ranOn);
        ASSERT_EQ(dialogs.errors.size(), 1u) << c.shown;
        EXPECT_EQ(dialogs.errors[0], (FakeDialogs::Box{c.shown, Big5("條碼印製工具(規格:Code39)")}));
    }
}

TEST_F(HandlerErrorTest, ProgramGoesOnWithTheNextEvent) {
    int clicks = 0;
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, Guarded([&] {
                         ++clicks;
                         throw AppError("x");
                     }));
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(dialogs.errors.size(), 2u);
    EXPECT_FALSE(button.isDown());
}

TEST(QtTranslation, TheApplicationSpeaksChineseInQtsOwnDialogs) {
    // Loaded by the application object itself, whatever the locale of the test run.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
    QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), QString::fromUtf8("否(N)"));
    QPrinter printer;
    QPrintDialog dialog(&printer);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().remove('&'), QString::fromUtf8("列印(P)"));
}

// The file dialog names a folder's type in words of ours where Qt's translation has none.
TEST(QtTranslation, TheFileDialogsFolderTypeIsChinese) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(dir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rowCount(root) == 1; }));
    EXPECT_EQ(model.index(0, 2, root).data().toString(), QString::fromUtf8("資料夾"));
    // Texts it does not know stay Qt's own.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("取消"));
}
