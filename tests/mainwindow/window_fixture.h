#pragma once
#include <QItemSelectionModel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mainwindow/bar_main.h"
#include "mainwindow/entry_list_view.h"
#include "mainwindow/image_control.h"
#include "support/fake_dialogs.h"
#include "support/image_probe.h"
#include "ui/application.h"

// A shown main window at 96 pixels per inch whose dialogs are a recorder, with the
// application's error box going to the same recorder, and user settings of its own, so
// that nothing a user has kept reaches the window.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        Open(Edition::FullAscii);
    }
    void TearDown() override {
        form.reset();
        App()->SetDialogs(nullptr);
    }

    static VarrickApplication* App() { return static_cast<VarrickApplication*>(qApp); }

    void Open(Edition edition, int ppi = 96) {
        form.reset();
        dialogs = FakeDialogs();
        App()->SetDialogs(&dialogs);
        form = std::make_unique<TfmBarCode>(edition, dialogs);
        form->SetScreenResolution(ppi);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The user confirms the input query with this text.
    void Add(const std::string& text) {
        dialogs.inputAnswers.push_back(text);
        form->btAddClick();
    }

    // The user picks a file holding these bytes, letting unsaved entries go if asked.
    void Load(const std::string& bytes) {
        const bool asks = form->HasUnsavedEntries();
        if (asks) dialogs.unsavedAnswers.push_back({UnsavedChoice::Discard, true});
        LoadAnswering(bytes);
        // A file that replaces nothing (empty, refused) asks nothing: the answer is not left for later.
        if (asks && !dialogs.unsavedAnswers.empty()) dialogs.unsavedAnswers.pop_back();
    }

    // The same, the question before unsaved entries go answered as the test scripted it.
    void LoadAnswering(const std::string& bytes) {
        auto file = std::make_unique<QTemporaryFile>();
        ASSERT_TRUE(file->open());
        file->write(bytes.data(), static_cast<qint64>(bytes.size()));
        file->flush();
        dialogs.openAnswers.push_back(QFile::encodeName(file->fileName()).toStdString());
        files.push_back(std::move(file));
        form->bbnOpenClick();
    }

    const std::vector<std::string>& Entries() const { return form->Entries(); }

    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        const std::vector<bool> flags = form->SelectedEntries();
        for (std::size_t i = 0; i < flags.size(); ++i)
            if (flags[i])
                rows.push_back(static_cast<int>(i));
        return rows;
    }

    // Moves the cursor and sets the selection as the program would, without the click event.
    void Arrange(int cursor, const std::vector<int>& selected) {
        QItemSelectionModel* selection = form->moBarCode->selectionModel();
        selection->clearSelection();
        for (int row : selected)
            selection->select(form->moBarCode->model()->index(row, 0), QItemSelectionModel::Select);
        selection->setCurrentIndex(form->moBarCode->model()->index(cursor, 0), QItemSelectionModel::NoUpdate);
    }

    const QImage& Picture() const { return form->ImBarCode->Picture(); }

    // The symbol characters the referee reads in the image.
    std::string Shown() const { return DecodeImage(Picture()); }

    QTemporaryDir settings;
    FakeDialogs dialogs;
    std::unique_ptr<TfmBarCode> form;
    std::vector<std::unique_ptr<QTemporaryFile>> files;
};
