#pragma once
#include <string>

// The print service's answer for a message: the common IPP statuses in Chinese with
// the service's own words kept in brackets, " (拒絕存取 [Forbidden])"; any other as the
// service put it, " (Printer on fire)"; nothing when the service said nothing or Big5
// cannot hold its words. Big5, with its leading space.
std::string ServiceStatusText(int ippStatus, const char* serviceWords);
