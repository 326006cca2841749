#pragma once
#include <dirent.h>
#include <sys/resource.h>

// The descriptors this process has open now.
inline int OpenDescriptors() {
    DIR* folder = opendir("/proc/self/fd");
    int open = -1;  // the folder's own
    while (const dirent* entry = readdir(folder))
        if (entry->d_name[0] != '.') ++open;
    closedir(folder);
    return open;
}

// While it lives, this process may have at most `more` descriptors open beyond those open
// now, as under a lower `ulimit -n`; the earlier limit comes back after.
class OpenFileLimit {
public:
    explicit OpenFileLimit(int more) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = static_cast<rlim_t>(OpenDescriptors() + more);
        setrlimit(RLIMIT_NOFILE, &low);
    }
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

private:
    rlimit saved_{};
};
