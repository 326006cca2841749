#pragma once
#include <cstdint>
#include <optional>

// What a PDF job of so many pages, made in `parts` parts, keeps open at once and puts in
// the temporary folder, checked against the process's limit of open files and the folder's
// free space before any page is made, so that a job that cannot end says so at once
// rather than after every page is made. Throws AppError, or FileError naming the folder.
// outputInTemporaryFolder: the joined PDF lands in the same file system too (a print job).
void CheckRoomForPdf(long long pages, int parts, bool outputInTemporaryFolder);

// While it lives, the temporary folder is taken to have this many bytes free (for tests,
// which cannot fill a disk to order).
class AssumedTemporarySpace {
public:
    explicit AssumedTemporarySpace(std::uint64_t freeBytes);
    ~AssumedTemporarySpace();
    AssumedTemporarySpace(const AssumedTemporarySpace&) = delete;
    AssumedTemporarySpace& operator=(const AssumedTemporarySpace&) = delete;

private:
    std::optional<std::uint64_t> earlier_;
};
