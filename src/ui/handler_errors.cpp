#include "ui/handler_errors.h"

namespace {
// One user-interface thread: no lock needed.
std::exception_ptr parked;
}  // namespace

void ParkCurrentException() {
    if (!parked)
        parked = std::current_exception();
}

std::exception_ptr TakeParkedException() { return std::exchange(parked, nullptr); }
