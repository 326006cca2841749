#include "printing/raw_job.h"

#include <cups/cups.h>

#include "printing/job_submission.h"

void SubmitRaw(const std::string& queue, const std::string& path) { SubmitFile(queue, queue, path, CUPS_FORMAT_RAW, {}); }
