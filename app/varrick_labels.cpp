#include <iostream>
#include <string>
#include <vector>

#include "commandline/labels_command.h"

int main(int argc, char** argv) {
    return RunLabelsCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
