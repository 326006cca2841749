#pragma once
#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

// While it lives, this process may map no more than `bytes` of data beyond what it holds
// already: past that an allocation fails (std::bad_alloc), as on a machine with no more to
// give. Measured from what is mapped now, so that a sanitizer's own reservations do not count.
class MemoryLimit {
public:
    explicit MemoryLimit(std::size_t bytes) {
        getrlimit(RLIMIT_DATA, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = static_cast<rlim_t>(DataKilobytes()) * 1024 + bytes;
        if (saved_.rlim_max != RLIM_INFINITY && limit.rlim_cur > saved_.rlim_max) limit.rlim_cur = saved_.rlim_max;
        setrlimit(RLIMIT_DATA, &limit);
    }
    ~MemoryLimit() { setrlimit(RLIMIT_DATA, &saved_); }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;

private:
    // VmData of /proc/self/status: what RLIMIT_DATA counts.
    static std::size_t DataKilobytes() {
        std::ifstream status("/proc/self/status");
        std::string key;
        std::size_t kilobytes = 0;
        while (status >> key) {
            if (key == "VmData:") {
                status >> kilobytes;
                break;
            }
            status.ignore(1 << 16, '\n');
        }
        return kilobytes;
    }

    rlimit saved_{};
};
