#pragma once
#include <QProgressDialog>

#include "threads/progress.h"

// Progress in an application-modal QProgressDialog: each report updates the bar and
// lets the windows repaint; the cancel button asks the work to stop.
class QtProgress : public Progress {
public:
    QtProgress(const QString& text, const QString& cancelCaption, QWidget* parent);
    bool Report(int done, int total) override;

private:
    QProgressDialog dialog_;
};
