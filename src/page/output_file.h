#pragma once
#include <QIODevice>
#include <memory>
#include <string>

class QFileDevice;

// The file a PDF, ZPL II or any printer language is written into, opened one way for all.
// A regular file, or a name not there yet, is saved safely: the bytes go to a file beside
// it, which takes its name only when complete. Anything else (a device, a FIFO, a socket,
// this process's own standard output by another name) is written into as it is, so that a
// printer's device node or a reader's FIFO stays what it was; a link to one is followed.
class OutputFile {
public:
    // Throws FileError ("無法寫入檔案 PATH (reason)") when it cannot be opened.
    explicit OutputFile(const std::string& path);
    // One neither committed nor cancelled is cancelled: a regular file keeps its earlier bytes.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    QIODevice& Device();
    // Every byte written out, and a saved file put in place of the earlier one. Throws
    // FileError with the system's reason (a full disk) when any byte did not reach it.
    void Commit();
    // The saved file's bytes are dropped; what went through is gone already.
    void Cancel();
    // The FileError for a write that failed, with the device's reason.
    [[noreturn]] void FailWriting() const;

private:
    std::string path_;
    std::unique_ptr<QFileDevice> file_;
    bool finished_ = false;
};
