// `varrick FILE` as main runs it: the list in FILE is the window's list once the event loop
// runs, sorted and counted as saved, as 載入 would have left it. Qt's own options before
// the file are Qt's. The probe writes FILE in a temporary folder of its own.
#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "mainwindow/bar_main.h"
#include "startup/startup.h"

namespace {

bool listLoaded = false;

void CheckOnTheLoopsFirstTurn() {
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TfmBarCode*>(window)) {
                const std::vector<std::string> expected{"A1;one", "B2", "C3"};
                listLoaded = form->Entries() == expected && !form->HasUnsavedEntries();
                if (!listLoaded)
                    for (const std::string& entry : form->Entries()) std::fprintf(stderr, "entry: %s\n", entry.c_str());
            }
        QCoreApplication::quit();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(CheckOnTheLoopsFirstTurn)

int main(int argc, char** argv) {
    QTemporaryDir folder;
    if (!folder.isValid()) return 1;
    // Whatever the program keeps, it keeps here, and nothing a user kept reaches it.
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
    const std::string path = folder.filePath(QStringLiteral("list.txt")).toStdString();
    std::ofstream(path, std::ios::binary) << "C3\r\nA1;one\r\nB2\r\n";
    std::vector<char*> arguments(argv, argv + argc);
    std::string style = "-style", fusion = "Fusion", file = path;
    arguments.push_back(style.data());
    arguments.push_back(fusion.data());
    arguments.push_back(file.data());
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    const int code = RunVarrick(count, arguments.data(), Edition::VARRICK_EDITION);
    if (!listLoaded) std::fprintf(stderr, "the file named on the command line was not the window's list\n");
    return code == 0 && listLoaded ? 0 : 1;
}
