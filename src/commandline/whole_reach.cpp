#include <QPrinter>
#include <iostream>

#include "commandline/job_reach.h"
#include "commandline/labels_command.h"
#include "page/page_document.h"
#include "printing/page_printing.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "printing/printer_language.h"
#include "printing/queue_paper.h"
#include "printing/service_status.h"
#include "threads/progress.h"
#include "zpl/language_writer.h"
#include "zpl/zpl_job.h"

namespace {

class ServiceQueueJob : public JobQueue {
public:
    ServiceQueueJob(std::string name, std::unique_ptr<QPrinter> printer)
        : name_(std::move(name)), printer_(std::move(printer)) {}

    std::string PausedWarning() const override {
        const QueueState state = CheckQueueTakesJobs(*printer_);
        return state.stopped ? PausedQueueText(name_, state) : std::string();
    }
    PrinterLanguage Language() const override { return QueueLanguage(ServiceQueue(*printer_)); }
    PrinterGeometry Geometry() const override { return GeometryOf(*printer_); }
    PrinterGeometry GeometryOn(const LabelStock& stock) override { return PutOnStockPaper(*printer_, stock); }
    void PrintPages(const PageDocument& document, Progress* progress) override {
        ::PrintPages(document, *printer_, 1, static_cast<int>(document.FPages.size()), progress);
    }
    long long PrintLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& geometry,
                          Progress* progress) override {
        return ::PrintLabels(language, sheet, geometry, *printer_, {}, progress);
    }

private:
    std::string name_;
    std::unique_ptr<QPrinter> printer_;
};

class Whole : public JobReach {
public:
    std::unique_ptr<JobQueue> OpenQueue(const std::string& name) const override {
        return std::make_unique<ServiceQueueJob>(name, OpenPrintQueue(name));
    }
    ListInput ReadSpreadsheet(const LabelsOptions& options, std::ostream& err) const override {
        return ReadSheetInput(options, err);
    }
    SheetVerdict Verify(const PageDocument& document, const std::string& withheld, std::ostream& out,
                        std::unique_ptr<Progress> progress) const override {
        return VerifySheet(document, withheld, out, std::move(progress));
    }
    long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& geometry,
                          const std::string& path, Progress* progress) const override {
        return ::WriteLabels(language, sheet, geometry, path, progress);
    }
    long long WriteLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& geometry,
                          QIODevice& device, Progress* progress) const override {
        return ::WriteLabels(language, sheet, geometry, device, progress);
    }
};

}  // namespace

const JobReach& WholeReach() {
    static const Whole whole;
    return whole;
}

int RunLabelsCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                     const ToolStreams& streams) {
    return RunLabelsCommand(args, in, out, err, streams, &WholeReach());
}

int RunLabelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunLabelsCommand(args, std::cin, out, err, {});
}
