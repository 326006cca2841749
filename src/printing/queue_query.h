#pragma once
#include <optional>
#include <string>

#include "printing/service_status.h"

// What the print service says now of a queue (a printer or a class): whether it takes jobs,
// whether it is paused, its message and reasons. Nothing when the service knows no such
// queue or does not answer; cupsLastError then says why.
std::optional<QueueState> ReadQueueState(const std::string& queue);

// A job's job-printer-state-message, as the service put it; empty when it has none.
std::string JobPrinterStateMessage(int job);
