#include "resident/resident_place.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "resident/resident_wire.h"

extern char** environ;

namespace {

// The variables a job reads as it starts, before any run is handed to it, that can change
// what a run writes: the locale, the fonts and their configuration, Qt, the loader and the
// allocator, the folders of the label templates and of temporary files, the time zone of a
// PDF's date, and the program's own. Any other a run reads from the environment it is handed.
const char* const kOutputVariables[] = {"LANG=", "LANGUAGE=", "LC_", "FONTCONFIG_", "FC_", "QT_", "LD_", "MALLOC_",
                                        "GLIBC_TUNABLES=", "XDG_", "HOME=", "TMPDIR=", "TZ=", "VARRICK_"};

class Fingerprint {
public:
    void Add(const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void AddValue(const T& value) {
        Add(&value, sizeof value);
    }
    std::string Hex() const {
        static const char digits[] = "0123456789abcdef";
        std::string hex(16, '0');
        for (int i = 0; i < 16; ++i) hex[15 - i] = digits[(hash_ >> (4 * i)) & 15];
        return hex;
    }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;  // FNV-1a: a name, not a secret
};

bool ChangesOutput(const char* variable) {
    for (const char* prefix : kOutputVariables)
        if (std::strncmp(variable, prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

void AddInheritance(Fingerprint& print) {
    print.AddValue(getuid());
    print.AddValue(getgid());
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(getgroups(0, nullptr), 0)));
    if (!groups.empty()) groups.resize(static_cast<std::size_t>(std::max(getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (const gid_t group : groups) print.AddValue(group);
    for (char** variable = environ; variable && *variable; ++variable)
        if (ChangesOutput(*variable)) print.Add(*variable, std::strlen(*variable) + 1);
    for (int resource = 0; resource < RLIM_NLIMITS; ++resource) {
        rlimit limit{};
        if (getrlimit(resource, &limit) == 0) print.AddValue(limit);
    }
    const mode_t mask = umask(0);
    umask(mask);
    print.AddValue(mask);
    errno = 0;
    print.AddValue(getpriority(PRIO_PROCESS, 0));
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (sched_getaffinity(0, sizeof processors, &processors) == 0) print.AddValue(processors);
}

}  // namespace

std::optional<ResidentPlace> ResidentPlaceFor(const std::string& jobPath) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat folder {};
    if (!runtime || runtime[0] != '/' || stat(runtime, &folder) != 0 || !S_ISDIR(folder.st_mode) ||
        folder.st_uid != getuid() || (folder.st_mode & 077) != 0)
        return std::nullopt;
    struct stat job {};
    if (stat(jobPath.c_str(), &job) != 0) return std::nullopt;
    Fingerprint print;
    print.Add(jobPath.data(), jobPath.size());
    print.AddValue(job.st_dev);
    print.AddValue(job.st_ino);
    print.AddValue(job.st_size);
    print.AddValue(job.st_mtim);
    AddInheritance(print);
    const std::string base = std::string(runtime) + "/" + kJobSocketPrefix + print.Hex();
    ResidentPlace place{base + ".sock", base + ".lock", base + ".failed", base + ".told"};
    if (!SocketAddress(place.socket)) return std::nullopt;
    return place;
}

int ResidentSeconds(const char* value) {
    if (!value || !*value) return 0;
    char* end = nullptr;
    errno = 0;
    const long seconds = std::strtol(value, &end, 10);
    if (errno != 0 || *end != '\0' || seconds < 1 || seconds > 86400) return 0;
    return static_cast<int>(seconds);
}
