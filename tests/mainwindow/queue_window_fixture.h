#pragma once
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
    PrivatePrintService service;
};
