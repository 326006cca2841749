// Takes the manual's pictures from the program itself: the main window with a list
// loaded, each dialog it opens, and the preview, each written as a PNG at 1x.
// Usage: manual_pictures OUTDIR LIST CSV
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>

#include <QLineEdit>
#include <QListWidget>

#include "mainwindow/bar_main.h"
#include "mainwindow/entry_list_view.h"
#include "preview/fm_preview.h"
#include "ui/application.h"
#include "ui/qt_dialogs.h"
#include "ui/stock_chooser_dialog.h"

namespace {

// The real dialogs, except that the file to open is the one the picture needs.
class PictureDialogs : public QtDialogs {
public:
    std::string next;
    std::optional<std::string> OpenFile() override { return next; }
};

bool Save(QWidget& widget, const QString& path) {
    const bool saved = widget.grab().save(path, "PNG");
    if (!saved) std::fprintf(stderr, "manual_pictures: cannot write %s\n", qPrintable(path));
    return saved;
}

// Runs open, which shows a modal window; once it is up, lets fill set it as the picture
// shows it, grabs it into path and closes it: confirmed when accept, else cancelled.
bool Capture(const QString& path, const std::function<void()>& open,
             const std::function<void(QWidget&)>& fill = {}, bool accept = false) {
    bool taken = false;
    bool saved = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || taken) return;
        taken = true;
        if (fill) fill(*modal);
        QApplication::processEvents();
        saved = Save(*modal, path);
        if (auto* preview = dynamic_cast<TFmPreview*>(modal))
            preview->N4Click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            accept ? dialog->accept() : dialog->reject();
    });
    timer.start(50);
    open();
    if (!taken) std::fprintf(stderr, "manual_pictures: no window opened for %s\n", qPrintable(path));
    return taken && saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: manual_pictures OUTDIR LIST CSV\n");
        return 2;
    }
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // Nothing a user keeps reaches the pictures, and nothing they do is kept.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    VarrickApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    PictureDialogs dialogs;
    app.SetDialogs(&dialogs);

    TfmBarCode window(Edition::FullAscii, dialogs);
    window.SetScreenResolution(96);
    window.show();
    dialogs.next = argv[2];
    window.bbnOpenClick();
    // The second entry current, so that its barcode shows under the list.
    window.moBarCode->setCurrentIndex(window.moBarCode->model()->index(1, 0));
    window.moBarCodeClick();
    window.SelectAllEntries();
    QApplication::processEvents();

    bool ok = Save(window, out.filePath("window.png"));
    ok = Capture(out.filePath("preview.png"), [&] { window.bbnPrinterClick(); }) && ok;
    ok = Capture(out.filePath("printer-setup.png"), [&] { window.bnnPrinterSetupClick(); }) && ok;
    ok = Capture(out.filePath("stock.png"), [&] { window.btStockClick(); },
                 [](QWidget& modal) {
                     if (auto* stock = dynamic_cast<StockChooserDialog*>(&modal)) {
                         stock->search->setText("Avery L71");
                         if (stock->products->count() > 1) stock->products->setCurrentRow(1);
                     }
                 }) && ok;
    ok = Capture(out.filePath("serial.png"), [&] { window.btSerialClick(); }) && ok;
    dialogs.next = argv[3];
    ok = Capture(out.filePath("sheet-columns.png"), [&] { window.bbnOpenClick(); }) && ok;
    // An entry typed leaves the list unsaved, so that loading another asks first.
    ok = Capture(out.filePath("add-entry.png"), [&] { window.btAddClick(); },
                 [](QWidget& modal) {
                     if (auto* edit = modal.findChild<QLineEdit*>()) edit->setText(QString::fromUtf8("A1003;彈簧墊圈"));
                 },
                 true) && ok;
    dialogs.next = argv[2];
    ok = Capture(out.filePath("unsaved.png"), [&] { window.bbnOpenClick(); }) && ok;
    return ok ? 0 : 1;
}
