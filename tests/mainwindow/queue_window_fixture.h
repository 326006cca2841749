#pragma once
#include <QTimer>

#include "preview/fm_preview.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "support/print_service.h"
#include "window_fixture.h"

// The main window with the private print service's PDF queue as its current printer;
// skipped without that service.
class QueueWindowTest : public WindowTest {
protected:
    void SetUp() override {
        const auto found = FindPrivatePrintService();
        if (!found) GTEST_SKIP() << kNoPrivatePrintService;
        service = *found;
        WindowTest::SetUp();
        CurrentPrinter::Replace(OpenPrintQueue(service.queue));
    }
    void TearDown() override {
        WindowTest::TearDown();
        CurrentPrinter::Replace(nullptr);
    }

    // Previews every entry, prints from the preview (one page at once, several through the
    // print dialog) and closes it; the preview's page count, 0 when none opened.
    std::size_t PreviewAndPrint() {
        std::size_t pages = 0;
        QTimer::singleShot(0, [&] {
            TFmPreview* preview = form->FPreview;
            if (!preview) return;
            pages = preview->FPages.size();
            preview->N3Click();
            preview->N4Click();
        });
        form->bbnPrinterClick();
        return pages;
    }

    PrivatePrintService service;
};
