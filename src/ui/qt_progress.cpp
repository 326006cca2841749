#include "ui/qt_progress.h"

#include <QCoreApplication>

#include "ui/dialog_box.h"

namespace {
constexpr int kShowAfterMs = 500;  // shorter work finishes without a window flashing up
}

QtProgress::QtProgress(const QString& text, const QString& cancelCaption, QWidget* parent)
    : dialog_(text, cancelCaption, 0, 0, parent) {
    dialog_.setWindowTitle(text);
    MarkAsDialogBox(&dialog_);
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setMinimumDuration(kShowAfterMs);
    dialog_.setAutoReset(false);
    dialog_.setAutoClose(false);
    dialog_.setValue(0);
}

bool QtProgress::Report(int done, int total) {
    if (dialog_.maximum() != total) dialog_.setMaximum(total);
    dialog_.setValue(done);
    // A modal progress dialog handles events itself only while it is showing.
    QCoreApplication::processEvents();
    return !dialog_.wasCanceled();
}
