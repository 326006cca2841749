#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "commandline/labels_command.h"

// What one run of varrick-labels gave back, in process or as a process of its own.
struct Outcome {
    int code = -1;  // -1 for a process that did not finish
    std::string out, err;
};

// Runs varrick-labels on args with input as its standard input: never the test's own,
// so a run that reads "-" reads only what the test gives it.
inline Outcome Labels(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = RunLabelsCommand(args, in, out, err);
    return {code, out.str(), err.str()};
}
