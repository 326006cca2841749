#pragma once
#include <string>

// Which process, on which machine and since which boot, wrote a record: enough to tell
// later, on the same machine, that it has died. A pid alone is reused; with the process's
// start time and the boot it is not.
struct ProcessIdentity {
    std::string host;
    long long pid = 0;
    std::string started;  // the process's start, in clock ticks after boot
    std::string boot;     // the kernel's boot id
};

ProcessIdentity ThisProcess();

// True only when the process can be known to have ended: same host, and another boot, or
// no such process now, or one started at another time. A process on another host is
// never taken for dead.
bool ProcessHasEnded(const ProcessIdentity& process);
