#pragma once
#include <string>
#include <vector>

#include "journal/job_record.h"

// A job's outcome as the history shows it, in Big5; a void job is 作廢 whatever it was.
std::string JobOutcomeText(const JobSummary& job);

// The jobs as CSV in Big5, as the history lists them: a header, then a line a job, each
// ending in CR LF; a field holding a comma, a quote or a line break is quoted.
std::string HistoryCsv(const std::vector<JobSummary>& jobs);
