#include "printing/job_submission.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "printing/queue_query.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "text/file_error.h"

namespace {

// The service's refusal, taken before any other request replaces cupsLastError.
AppError Refused(const std::string& queue, const std::string& shownName, int job) {
    const ipp_status_t status = cupsLastError();
    const std::string words = cupsLastErrorString() ? cupsLastErrorString() : "";
    QueueState state = ReadQueueState(queue).value_or(QueueState{});
    if (job) state.jobMessage = JobPrinterStateMessage(job);
    return AppError(Big5("列印工作失敗 ") + shownName + ServiceStatusText(status, words.c_str(), state));
}

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// The file's bytes as the job's one document; false when the service refused them.
bool SendDocument(const std::string& queue, int job, std::FILE* file, const char* format) {
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, "", format, 1) != HTTP_STATUS_CONTINUE) return false;
    bool written = true;
    char buffer[65536];
    for (std::size_t n; written && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, buffer, n) == HTTP_STATUS_CONTINUE;
    written = written && !std::ferror(file);
    // Finished either way, so that the connection is free for what follows.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    return written && finished;
}

}  // namespace

void SubmitFile(const std::string& queue, const std::string& shownName, const std::string& path, const char* format,
                const std::vector<std::pair<std::string, std::string>>& options) {
    cups_option_t* cupsOptions = nullptr;
    int count = 0;
    for (const auto& [name, value] : options) count = cupsAddOption(name.c_str(), value.c_str(), count, &cupsOptions);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), "", count, cupsOptions);
    cupsFreeOptions(count, cupsOptions);
    if (job == 0) throw Refused(queue, shownName, 0);
    const File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        const FileError unread("無法讀取檔案 ", path, std::strerror(errno));
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
        throw unread;
    }
    if (!SendDocument(queue, job, file.get(), format)) {
        AppError refused = Refused(queue, shownName, job);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
        throw refused;
    }
}
