#pragma once
#include <string>
#include <vector>

#include "journal/job_record.h"

// The warning before a job, in Big5, like the one for repeated values:
// "3 個條碼值已印過：LOT-0001（2026-12-10 14:03 office）、…", the first five named with their
// latest printing in local time, then "、…"; empty when none was printed before.
std::string PrintedBeforeWarning(const std::vector<PrintedValue>& printed);
