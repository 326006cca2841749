#include "startup/startup.h"

#include <cstdio>

#include "mainwindow/bar_main.h"
#include "preview/fm_preview.h"
#include "printing/printer.h"
#include "startup/info_options.h"
#include "ui/application.h"
#include "ui/qt_dialogs.h"

std::unique_ptr<QObject> CreateStartupPageDocument(Dialogs& dialogs) {
    return std::make_unique<TFmPreview>(nullptr, CurrentPrinter::Geometry(), dialogs);
}

int RunVarrick(int argc, char** argv, Edition edition) {
    if (const auto text = InfoOptionText(argc, argv, edition)) {
        std::fputs(text->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The window keeps its pixel design on every screen and the barcode follows the
    // screen's own resolution, so Qt must not scale the window.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    VarrickApplication app(argc, argv);
    QtDialogs dialogs;
    app.SetDialogs(&dialogs);

    auto mainWindow = std::make_unique<TfmBarCode>(edition, dialogs);
    app.setWindowIcon(mainWindow->windowIcon());

    std::unique_ptr<QObject> pageDocument;
    try {
        pageDocument = CreateStartupPageDocument(dialogs);
    } catch (...) {
        // Without a usable printer the document cannot be set up; the error is shown
        // and the program goes on without it.
        app.ShowCurrentException();
    }

    mainWindow->show();
    const int exitCode = app.exec();

    pageDocument.reset();
    mainWindow.reset();
    return exitCode;
}
