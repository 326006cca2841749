#pragma once
#include <QFile>
#include <memory>
#include <string>

#include "text/file_error.h"

// A file of the temporary folder that cannot be written names the folder.
FileError TemporaryFolderError(const std::string& reason);

// A file in the temporary folder, open for reading and writing, that has no name, so that
// nothing of it outlives the process however it ends. Throws TemporaryFolderError.
std::unique_ptr<QFile> UnnamedTemporaryFile();

// A path by which this process can open the file again while it is open
// (/proc/self/fd/N), for a library that takes a path; read from the file's start.
std::string ReopenPath(const QFile& file);
