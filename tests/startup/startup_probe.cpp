// The program's own start-up, as main runs it, for one edition: it passes only once the
// main window is shown and the event loop runs, and a start-up that hangs never gets
// there (CTest's timeout then fails it). The loop's first turn checks and quits.
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "startup/startup.h"

namespace {

bool mainWindowShown = false;

void QuitOnTheLoopsFirstTurn() {
    QTimer::singleShot(0, [] {
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowTitle() == QString::fromUtf8("條碼印製工具(規格:Code39)"))
                mainWindowShown = true;
        QCoreApplication::quit();
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(QuitOnTheLoopsFirstTurn)

int main(int argc, char** argv) {
    const int code = RunVarrick(argc, argv, Edition::VARRICK_EDITION);
    if (!mainWindowShown) std::fprintf(stderr, "the main window was not shown when the event loop ran\n");
    return code == 0 && mainWindowShown ? 0 : 1;
}
