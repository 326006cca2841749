#include "zpl/zpl_job.h"

#include <QPrinter>
#include <QTemporaryFile>

#include "layout/label_sheet.h"
#include "page/page_document.h"
#include "printing/print_service.h"
#include "printing/printer_language.h"
#include "printing/raw_job.h"
#include "text/file_error.h"
#include "zpl/zpl_writer.h"

bool SpeaksZpl(const QPrinter& printer, const PageDocument& document) {
    return SpoolsToService(printer) && dynamic_cast<const LabelSheet*>(document.Source()) &&
           QueueLanguage(ServiceQueue(printer)) == PrinterLanguage::Zpl;
}

long long PrintZpl(const LabelSheet& sheet, const PrinterGeometry& geometry, const QPrinter& printer,
                   const std::vector<int>& pages, Progress* progress) {
    CheckQueueTakesJobs(printer);
    QTemporaryFile job;
    if (!job.open()) throw FileError("無法寫入檔案 ", job.fileTemplate().toStdString(), job.errorString().toStdString());
    const long long labels = pages.empty() ? WriteZpl(sheet, geometry, job, progress)
                                           : WriteZpl(sheet, geometry, job, pages, progress);
    if (labels < 0) return labels;
    if (!job.flush()) throw FileError("無法寫入檔案 ", job.fileName().toStdString(), job.errorString().toStdString());
    SubmitRaw(ServiceQueue(printer), job.fileName().toStdString());
    return labels;
}
