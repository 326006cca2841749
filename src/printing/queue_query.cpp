#include "printing/queue_query.h"

#include <cups/cups.h>

#include <iterator>
#include <memory>
#include <sstream>

namespace {

const char* const kStateAttributes[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message",
                                        "printer-state-reasons"};

using Response = std::unique_ptr<ipp_t, decltype(&ippDelete)>;

// The request's answer, or nothing when the service refused it.
Response Ask(ipp_t* request) {
    Response response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), &ippDelete);
    if (response && ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) response.reset();
    return response;
}

std::string Text(ipp_t* response, const char* name) {
    ipp_attribute_t* found = ippFindAttribute(response, name, IPP_TAG_ZERO);
    const char* text = found ? ippGetString(found, 0, nullptr) : nullptr;
    return text ? text : "";
}

}  // namespace

std::optional<QueueState> ReadQueueState(const std::string& queue) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
    if (!dest) return std::nullopt;
    // What the destination's look-up carries, all but the message: enough should the service
    // not answer for the queue itself (a network printer's queue not yet set up).
    const auto option = [dest](const char* name) {
        const char* value = cupsGetOption(name, dest->num_options, dest->options);
        return std::string(value ? value : "");
    };
    QueueState state;
    state.accepting = option("printer-is-accepting-jobs") != "false";
    state.stopped = option("printer-state") == std::to_string(IPP_PSTATE_STOPPED);
    std::istringstream reasons(option("printer-state-reasons"));
    for (std::string reason; std::getline(reasons, reason, ',');) state.reasons.push_back(reason);
    // The destination's own URI: a class's is not under /printers/.
    const std::string uri = option("printer-uri-supported");
    cupsFreeDests(1, dest);
    if (uri.empty()) return state;

    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kStateAttributes)), nullptr, kStateAttributes);
    const Response response = Ask(request);
    if (!response) return state;
    if (ipp_attribute_t* accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        state.accepting = ippGetBoolean(accepting, 0) != 0;
    if (ipp_attribute_t* printerState = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        state.stopped = ippGetInteger(printerState, 0) == IPP_PSTATE_STOPPED;
    state.message = Text(response.get(), "printer-state-message");
    if (ipp_attribute_t* reasons = ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD)) {
        state.reasons.clear();
        for (int i = 0; i < ippGetCount(reasons); ++i)
            if (const char* reason = ippGetString(reasons, i, nullptr)) state.reasons.emplace_back(reason);
    }
    return state;
}

std::string JobPrinterStateMessage(int job) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "job-printer-state-message");
    const Response response = Ask(request);
    return response ? Text(response.get(), "job-printer-state-message") : std::string();
}
