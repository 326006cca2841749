#include "support/print_service.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::vector<QueueJob> SettledJobs(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
        std::vector<QueueJob> found;
        bool busy = false;
        for (int i = 0; i < count; ++i) {
            found.push_back({jobs[i].id, jobs[i].dest, jobs[i].title ? jobs[i].title : "", jobs[i].state});
            busy = busy || jobs[i].state < IPP_JSTATE_STOPPED;
        }
        cupsFreeJobs(count, jobs);
        if (!busy || std::chrono::steady_clock::now() > deadline) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

std::set<std::string> PdfFiles(const std::string& dir) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".pdf") files.insert(entry.path().string());
    return files;
}

}  // namespace

std::optional<PrivatePrintService> FindPrivatePrintService() {
    PrivatePrintService service{Env("VARRICK_CUPS_QUEUE"), Env("VARRICK_CUPS_REJECTING"),
                                Env("VARRICK_CUPS_REFUSING"), Env("VARRICK_CUPS_PAUSED"),
                                Env("VARRICK_CUPS_REFUSING_DOCUMENTS"), Env("VARRICK_CUPS_PDF_DIR"),
                                Env("VARRICK_CUPS_EPL_QUEUE"), Env("VARRICK_CUPS_TSPL_QUEUE")};
    if (service.queue.empty() || service.pdfDir.empty() || Env("CUPS_SERVER").empty()) return std::nullopt;
    return service;
}

std::string JobAttribute(int job, const char* name) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    std::string value;
    if (ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/")) {
        if (ipp_attribute_t* found = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
            char text[1024];
            ippAttributeString(found, text, sizeof text);
            value = text;
        }
        ippDelete(response);
    }
    return value;
}

std::vector<int> WaitingJobs(const std::string& queue) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    std::vector<int> found;
    for (int i = 0; i < count; ++i) found.push_back(jobs[i].id);
    cupsFreeJobs(count, jobs);
    std::sort(found.begin(), found.end());
    return found;
}

void CancelJobs(const std::string& queue) { cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), CUPS_JOBID_ALL, 0); }

QueueMedium DefaultMedium(const std::string& queue) {
    QueueMedium medium;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest) return medium;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    cups_size_t size{};
    if (info && cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size))
        medium = {size.width / 100.0, size.length / 100.0, size.left / 100.0, size.top / 100.0};
    cupsFreeDestInfo(info);
    cupsFreeDests(1, dest);
    return medium;
}

SpoolWatch::SpoolWatch(const PrivatePrintService& service) : pdfDir_(service.pdfDir), pdfs_(PdfFiles(pdfDir_)) {
    for (const QueueJob& job : SettledJobs(std::chrono::seconds(60))) jobs_.insert(job.id);
}

std::vector<QueueJob> SpoolWatch::NewJobs() const {
    std::vector<QueueJob> fresh;
    for (const QueueJob& job : SettledJobs(std::chrono::seconds(60)))
        if (!jobs_.count(job.id)) fresh.push_back(job);
    return fresh;
}

std::vector<std::string> SpoolWatch::NewPdfs() const {
    std::vector<std::string> fresh;
    for (const std::string& pdf : PdfFiles(pdfDir_))
        if (!pdfs_.count(pdf)) fresh.push_back(pdf);
    return fresh;
}
