#include "startup/startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <optional>
#include <string>

#include "mainwindow/bar_main.h"
#include "preview/fm_preview.h"
#include "printing/printer.h"
#include "startup/info_options.h"
#include "ui/application.h"
#include "ui/qt_dialogs.h"

namespace {

// The file named on the command line, once Qt has taken its own options: the first
// argument that is no option, or the one after "--".
std::optional<std::string> FileArgument(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            return i + 1 < arguments.size() ? std::optional(QFile::encodeName(arguments[i + 1]).toStdString()) : std::nullopt;
        if (!arguments[i].startsWith(QLatin1Char('-'))) return QFile::encodeName(arguments[i]).toStdString();
    }
    return std::nullopt;
}

}  // namespace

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
    if (const std::optional<std::string> file = FileArgument(QCoreApplication::arguments())) {
        try {
            mainWindow->LoadFile(*file);
        } catch (...) {
            // A file that cannot be loaded is said as 載入 says it; the window stays.
            app.ShowCurrentException();
        }
    }
    const int exitCode = app.exec();

    pageDocument.reset();
    mainWindow.reset();
    return exitCode;
}
