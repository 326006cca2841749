#pragma once
#include <QTemporaryDir>
#include <fstream>
#include <string>

// A folder of the test's own, removed afterwards: tests run in parallel, so none may
// share a file name with another.
class TestFolder {
protected:
    std::string Path(const std::string& name) const { return folder_.filePath(QString::fromStdString(name)).toStdString(); }
    std::string Folder() const { return Dir() + "/"; }
    std::string Dir() const { return folder_.path().toStdString(); }  // without the slash
    // Writes the bytes as they are to a file of that name in the folder; returns its path.
    std::string WriteList(const std::string& name, const std::string& bytes) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

private:
    QTemporaryDir folder_;
};
