#pragma once
#include <string>

#include "text/app_error.h"

// An error about a file, named by its path as the file system holds it (UTF-8 bytes).
// The Big5 message shows the path with '?' for what Big5 cannot hold; utf8Text()
// shows it exactly as typed, for a terminal.
class FileError : public AppError {
public:
    // utf8Lead is the system's own text before the path; detail, if any, follows in brackets.
    FileError(const char* utf8Lead, const std::string& path, const std::string& detail = {});
    const std::string& utf8Text() const { return utf8Text_; }

private:
    std::string utf8Text_;
};
