#pragma once
#include <string>
#include <vector>

// The folders label templates are read from, in rising precedence: the template database's
// (libglabels-3.0/templates under each of the system's data folders), then the program's own
// data folders' "templates", the user's last so that the user's own templates win.
std::vector<std::string> StockFolders();

// The user's own templates: "templates" in the program's data folder (~/.local/share/Varrick/templates).
std::string UserStockFolder();
