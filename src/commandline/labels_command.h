#pragma once
#include <ostream>
#include <string>
#include <vector>

// varrick-labels: args exclude the program name; texts on out/err are UTF-8.
// Exit codes: 0 done, 1 an entry or the selection refused, 2 bad usage or input file.
int RunLabelsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
