#pragma once
#include <optional>
#include <string>

// A run of a PDF job handed to a resident one when VARRICK_LABELS_RESIDENT asks for it:
// its exit code, or nothing when none serves this process (then the caller starts the job
// itself, having had one started to serve the next run). A run whose job was ended by a
// signal ends by the same signal.
std::optional<int> RunResident(const std::string& jobPath, int argc, char** argv);
