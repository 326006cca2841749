#pragma once
#include <string>
#include <vector>

// What a queue's driver calls one of its choices: the Traditional Chinese of its PPD's
// translations where it has one, else the driver's own words. UTF-8.
struct DriverChoice {
    std::string keyword;  // the PPD's choice: a paper's as Qt keys the paper (QPageSize::key)
    std::string name;
};

struct DriverNames {
    std::vector<DriverChoice> papers;   // PageSize, in the driver's order
    std::vector<DriverChoice> sources;  // InputSlot, in the driver's order
};

// None for a queue without a PPD (a printer the service reaches as it is, over IPP).
DriverNames DriverNamesOf(const std::string& queue);
