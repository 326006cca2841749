#pragma once
#include <chrono>

struct JournalOptions {
    // How long a write waits for another desk's lock before it fails.
    std::chrono::milliseconds lockWait{5000};
    // How long a PostgreSQL connection may take to be made.
    std::chrono::seconds connectWait{5};
};
