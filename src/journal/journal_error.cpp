#include "journal/journal_error.h"

#include "text/big5.h"

JournalError::JournalError(Kind kind, std::string big5Message) : AppError(std::move(big5Message)), kind_(kind) {}

namespace {

std::string Message(const char* lead, const std::string& where, const std::string& reason) {
    std::string text = Big5(lead) + Utf8ToBig5Lossy(where);
    if (!reason.empty()) text += " (" + Utf8ToBig5Lossy(reason) + ")";
    return text;
}

}  // namespace

JournalError JournalWriteError(const std::string& where, const std::string& reason) {
    return JournalError(JournalError::Kind::Write, Message("無法寫入列印記錄 ", where, reason));
}

JournalError JournalReadError(const std::string& where, const std::string& reason) {
    return JournalError(JournalError::Kind::Read, Message("無法讀取列印記錄 ", where, reason));
}
