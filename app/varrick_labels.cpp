#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "commandline/labels_command.h"

int main(int argc, char** argv) {
    // A command-line tool: it draws pages, never windows.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunLabelsCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
