// The main window's warning of values that repeat, in its status line.
#include <QCheckBox>
#include <QStatusBar>

#include "mainwindow/bar_main.h"
#include "symbology/duplicate_values.h"
#include "text/qt_text.h"

void TfmBarCode::ReportDuplicates() {
    if (duplicateWarningBox->isChecked()) {
        const DuplicateValues duplicates = FindDuplicateValues(Entries(), edition());
        if (duplicates.Any()) {
            const QString warning = ToQString(DuplicateWarning(duplicates));
            statusLine->showMessage(warning);
            statusLine->setToolTip(warning);
            showingDuplicates_ = true;
            return;
        }
    }
    if (showingDuplicates_) {
        statusLine->clearMessage();
        statusLine->setToolTip(QString());
        showingDuplicates_ = false;
    }
}
