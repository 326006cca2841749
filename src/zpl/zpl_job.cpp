#include "zpl/zpl_job.h"

#include <QPrinter>
#include <QTemporaryFile>

#include "layout/label_sheet.h"
#include "page/page_document.h"
#include "printing/print_service.h"
#include "printing/raw_job.h"
#include "text/file_error.h"
#include "zpl/language_writer.h"

PrinterLanguage LabelLanguageOf(const QPrinter& printer, const PageDocument& document) {
    if (!SpoolsToService(printer) || !dynamic_cast<const LabelSheet*>(document.Source())) return PrinterLanguage::Pages;
    return QueueLanguage(ServiceQueue(printer));
}

long long PrintLabels(PrinterLanguage language, const LabelSheet& sheet, const PrinterGeometry& geometry,
                      const QPrinter& printer, const std::vector<int>& pages, Progress* progress) {
    CheckQueueTakesJobs(printer);
    QTemporaryFile job;
    if (!job.open()) throw FileError("無法寫入檔案 ", job.fileTemplate().toStdString(), job.errorString().toStdString());
    const long long labels = pages.empty() ? WriteLabels(language, sheet, geometry, job, progress)
                                           : WriteLabels(language, sheet, geometry, job, pages, progress);
    if (labels < 0) return labels;
    if (!job.flush()) throw FileError("無法寫入檔案 ", job.fileName().toStdString(), job.errorString().toStdString());
    SubmitRaw(ServiceQueue(printer), job.fileName().toStdString());
    return labels;
}
