#pragma once
#include <optional>
#include <string>

// Where a resident PDF job serving this process would listen: a socket in the user's own
// runtime folder, named for what a job takes from the process that starts it, cannot be
// handed a run at a time and could change a run's output: the job's program file, the user
// and groups, the variables of the locale, the fonts, Qt, the loader and the program's own,
// the limits, umask, niceness and processors. The rest of the environment and the signal
// dispositions are the run's, handed to its fork, so that a script's loop variable, `time`,
// `timeout` or `&` share one job.
struct ResidentPlace {
    std::string socket;
    std::string lock;    // held by the job that owns the socket for as long as it listens
    std::string failed;  // why a job could not start here, left by it for the next run to tell
    std::string told;    // the same once told: no job is started here again
};

// How the sockets and lock files of the jobs begin.
inline constexpr const char* kJobSocketPrefix = "varrick-labels-";

// Nothing when the process has no private runtime folder (XDG_RUNTIME_DIR unset, not an
// absolute path, not the user's own, or open to anyone else): then every run starts its job.
std::optional<ResidentPlace> ResidentPlaceFor(const std::string& jobPath);

// How many seconds a resident job waits for the next run, from the value of
// VARRICK_LABELS_RESIDENT (whole seconds, 1 to 86400): 0, none kept, for anything else.
int ResidentSeconds(const char* value);
