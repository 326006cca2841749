#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "commandline/labels_command.h"

int main(int argc, char** argv) {
    // A command-line tool: it draws pages, never windows, so it needs no display and
    // must not fail for want of one. Qt sees none of the arguments: they are ours.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    // The window's name, so that both read the user's own label templates from one data folder.
    QGuiApplication::setApplicationName(QStringLiteral("Varrick"));
    return RunLabelsCommand(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
