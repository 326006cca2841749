/*
 * Turns Qt's standard locations into template folder paths, least important first, without
 * checking that any of them exists.
 */
#include "stock/stock_folders.h"

#include <QStandardPaths>
#include <algorithm>

namespace {

const char kDatabaseFolder[] = "/libglabels-3.0/templates";
const char kOwnFolder[] = "/templates";

// Qt lists the most important folder first; the catalogue wants it last.
void AddLeastFirst(QStandardPaths::StandardLocation location, const char* below, std::vector<std::string>& folders) {
    QStringList found = QStandardPaths::standardLocations(location);
    std::reverse(found.begin(), found.end());
    for (const QString& folder : found) folders.push_back((folder + QLatin1String(below)).toStdString());
}

}  // namespace

std::vector<std::string> StockFolders() {
    std::vector<std::string> folders;
    AddLeastFirst(QStandardPaths::GenericDataLocation, kDatabaseFolder, folders);
    // Qt builds this location from the application's name, so that must be set before either
    // function here is called.
    AddLeastFirst(QStandardPaths::AppDataLocation, kOwnFolder, folders);
    return folders;
}

std::string UserStockFolder() {
    // Qt puts the writable location first in its list, so this is also the last entry of
    // StockFolders().
    return (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1String(kOwnFolder)).toStdString();
}
