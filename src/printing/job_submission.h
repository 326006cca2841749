#pragma once
#include <string>
#include <utility>
#include <vector>

// Sends a file to a print queue as one unnamed job of the given document format, with
// the job options given. A job the service refuses throws AppError "列印工作失敗 " and
// the shown name, with the service's status and what the queue and the job say of it;
// a job refused once made is cancelled.
void SubmitFile(const std::string& queue, const std::string& shownName, const std::string& path, const char* format,
                const std::vector<std::pair<std::string, std::string>>& options);
