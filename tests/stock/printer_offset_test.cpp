#include "stock/printer_offset.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "text/big5.h"
#include "text/file_error.h"

TEST(PrinterOffset, ReadsMillimetresAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<PrinterOffset> expected;
    };
    const Case cases[] = {
        {"0.5,-1.2", PrinterOffset{500, -1200}},
        {" 1 , 2 ", PrinterOffset{1000, 2000}},
        {"0.125,0", PrinterOffset{125, 0}},
        {"-50,50", PrinterOffset{-50000, 50000}},
        {"50.001,0", std::nullopt},  // beyond any printer's error
        {"1", std::nullopt},
        {"1,", std::nullopt},
        {"a,b", std::nullopt},
        {"1,2,3", std::nullopt},
        {"nan,0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseOffset(c.text), c.expected) << c.text;
}

TEST(PrinterOffset, WhatIsWrittenReadsBackAsTyped) {
    for (PrinterOffset offset : {PrinterOffset{125, -1200}, PrinterOffset{0, 0}, PrinterOffset{-50000, 3}})
        EXPECT_EQ(ParseOffset(FormatOffset(offset)), offset) << FormatOffset(offset);
    EXPECT_EQ(FormatOffset({500, -1200}), "0.5,-1.2");
}

TEST(PrinterOffset, EachQueueKeepsItsOwn) {
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    // Names with the characters a settings key would otherwise split or escape.
    SaveOffset("Label_Printer", {500, -250});
    SaveOffset("office\\2 lab", {-1000, 0});
    EXPECT_EQ(SavedOffset("Label_Printer"), (PrinterOffset{500, -250}));
    EXPECT_EQ(SavedOffset("office\\2 lab"), (PrinterOffset{-1000, 0}));
    EXPECT_EQ(SavedOffset("office"), PrinterOffset{});
    SaveOffset("Label_Printer", {});
    EXPECT_EQ(SavedOffset("Label_Printer"), PrinterOffset{});
}

TEST(PrinterOffset, AKeptTextThatIsNoOffsetIsRefusedNamingItNotTakenAsNone) {
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    const QString file = folder.path() + "/Varrick/Varrick.conf";
    struct Case { const char* line; const char* shown; };
    const Case cases[] = {
        {"q=\"nan,nan\"", "nan,nan"},
        {"q=\"60,0\"", "60,0"},
        {"q=60,0", "60,0"},  // typed by hand: read back as a list
        {"q=\"\"", ""},
        {"q=\"left a bit\"", "left a bit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        QDir().mkpath(folder.path() + "/Varrick");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray("[printerOffsets]\n") + c.line + "\n");
        out.close();
        try {
            SavedOffset("q");
            ADD_FAILURE() << "no error";
        } catch (const BadSavedOffset& e) {
            EXPECT_EQ(Big5ToUtf8(e.message()), std::string("印表機 q 保存的位移「") + c.shown +
                                                   "」不是各在 ±50 mm 以內的位移，未使用；請重新設定位移");
        }
    }
}

TEST(PrinterOffset, ASettingsFileThatCannotBeWrittenIsNamedAndKeepsNothing) {
    // A file where the settings folder should be: unwritable even for root.
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QFile blocker(folder.filePath("Varrick"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const std::string file = folder.filePath("Varrick/Varrick.conf").toStdString();
    try {
        SaveOffset("Label_Printer", {500, -250});
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.utf8Text().rfind("無法寫入檔案 " + file + " (", 0), 0u) << e.utf8Text();
    }
    EXPECT_EQ(SavedOffset("Label_Printer"), PrinterOffset{});
}
