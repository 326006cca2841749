#include "printing/raw_job.h"

#include <cups/cups.h>

#include "printing/service_status.h"
#include "text/app_error.h"
#include "text/big5.h"

void SubmitRaw(const std::string& queue, const std::string& path) {
    cups_option_t* options = nullptr;
    const int count = cupsAddOption("document-format", CUPS_FORMAT_RAW, 0, &options);
    const int job = cupsPrintFile(queue.c_str(), path.c_str(), "", count, options);
    cupsFreeOptions(count, options);
    if (job == 0)
        throw AppError(Big5("列印工作失敗 ") + queue + ServiceStatusText(cupsLastError(), cupsLastErrorString()));
}
