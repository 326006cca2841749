/*
 * Builds both texts of a file error from the same lead, path and detail, with Bracketed adding
 * nothing for an empty detail.
 */
#include "text/file_error.h"

#include "text/big5.h"

namespace {
std::string Bracketed(const std::string& detail) { return detail.empty() ? std::string() : " (" + detail + ")"; }
}  // namespace

FileError::FileError(const char* utf8Lead, const std::string& path, const std::string& detail)
    : AppError(Big5(utf8Lead) + Utf8ToBig5Lossy(path + Bracketed(detail))),
      utf8Text_(utf8Lead + path + Bracketed(detail)) {}
