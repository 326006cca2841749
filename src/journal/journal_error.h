#pragma once
#include <string>

#include "text/app_error.h"

// A failure of the journal. The kind is what callers and tests decide by; the Big5 message,
// "無法寫入列印記錄 WHERE (reason)" for a write, is what the user sees.
class JournalError : public AppError {
public:
    enum class Kind {
        Write,           // nothing may be printed: the job could not be recorded or updated
        Read,            // history, counters or printed-before could not be read
        NoSuchJob,       // no job of that number
        NotSending,      // the job's outcome is already recorded
        PasswordInText,  // a connection string that carries a password, refused for keeping
        BadPlace,        // a connection string that cannot be read
    };
    JournalError(Kind kind, std::string big5Message);
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// "無法寫入列印記錄 WHERE (reason)"; where and reason in UTF-8, shown in Big5 ('?' for the rest).
JournalError JournalWriteError(const std::string& where, const std::string& reason);
// "無法讀取列印記錄 WHERE (reason)"
JournalError JournalReadError(const std::string& where, const std::string& reason);
