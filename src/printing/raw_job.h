#pragma once
#include <string>

// Sends a file to a print queue as one raw job (application/vnd.cups-raw): the service
// hands its bytes to the printer untouched, no filter in between. AppError when the
// queue takes no jobs or the service refuses it.
void SubmitRaw(const std::string& queue, const std::string& path);
