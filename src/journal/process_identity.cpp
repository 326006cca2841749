#include "journal/process_identity.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

std::string HostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

std::string BootId() {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
}

// Field 22 of /proc/PID/stat; the command name before it, in brackets, may hold spaces.
std::string StartTicks(long long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return {};
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field)) return {};
    }
    return field;
}

}  // namespace

ProcessIdentity ThisProcess() {
    const long long pid = getpid();
    return {HostName(), pid, StartTicks(pid), BootId()};
}

bool ProcessHasEnded(const ProcessIdentity& process) {
    if (process.host != HostName()) return false;
    if (process.boot != BootId()) return true;
    const std::string started = StartTicks(process.pid);
    return started.empty() || started != process.started;
}
