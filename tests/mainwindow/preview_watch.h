#pragma once
#include <QTimer>
#include <functional>

#include "mainwindow/bar_main.h"
#include "preview/fm_preview.h"

// Notes any preview that opens, lets look see it, and closes it at once: a preview that
// should not have opened fails the test instead of hanging it.
class PreviewWatch {
public:
    explicit PreviewWatch(const TfmBarCode& form, std::function<void(TFmPreview&)> look = {}) {
        // The form as context: a test that opens a new form while the watch lives must not
        // have it read the one just deleted.
        QObject::connect(&timer_, &QTimer::timeout, &form, [this, &form, look = std::move(look)] {
            TFmPreview* preview = form.FPreview;
            if (!preview || !preview->isVisible()) return;
            opened = true;
            if (look) look(*preview);
            preview->N4Click();
        });
        timer_.start(10);
    }
    PreviewWatch(const PreviewWatch&) = delete;
    PreviewWatch& operator=(const PreviewWatch&) = delete;

    bool opened = false;

private:
    QTimer timer_;
};
