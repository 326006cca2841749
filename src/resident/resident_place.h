#pragma once
#include <optional>
#include <string>

// Where a resident PDF job serving this process would listen: a socket in the user's own
// runtime folder, named for all that a job takes from the process that starts it and
// cannot be handed a run at a time (the job's program file, the user and groups, the
// environment, the limits, umask, niceness, processors and signal dispositions), so that a
// run is served only by a job started as its own would have been.
struct ResidentPlace {
    std::string socket;
    std::string lock;  // held by the job that owns the socket for as long as it listens
};

// Nothing when the process has no private runtime folder (XDG_RUNTIME_DIR unset, not an
// absolute path, not the user's own, or open to anyone else): then every run starts its job.
std::optional<ResidentPlace> ResidentPlaceFor(const std::string& jobPath);

// How many seconds a resident job waits for the next run, from the value of
// VARRICK_LABELS_RESIDENT (whole seconds, 1 to 86400): 0, none kept, for anything else.
int ResidentSeconds(const char* value);
