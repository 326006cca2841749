#include "journal/journal_place.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <memory>

#include "journal/journal_error.h"
#include "text/big5.h"

namespace {

bool StartsWith(const std::string& text, const char* lead) { return text.rfind(lead, 0) == 0; }

struct Options {
    PQconninfoOption* list = nullptr;
    ~Options() {
        if (list) PQconninfoFree(list);
    }
};

// Only the options the string itself sets: libpq's defaults and environment stay out.
Options Parse(const std::string& connection) {
    Options parsed;
    char* error = nullptr;
    parsed.list = PQconninfoParse(connection.c_str(), &error);
    if (!parsed.list) {
        std::string reason = error ? error : "out of memory";
        if (error) PQfreemem(error);
        while (!reason.empty() && reason.back() == '\n') reason.pop_back();
        throw JournalError(JournalError::Kind::BadPlace, Big5("無法讀取資料庫連線字串 (") + Utf8ToBig5Lossy(reason) + ")");
    }
    return parsed;
}

std::string Quoted(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

}  // namespace

std::string DefaultJournalFile() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string folder;
    // A relative XDG_DATA_HOME is not to be used: it would move with the working folder.
    if (data && data[0] == '/') {
        folder = data;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home ? home : "") + "/.local/share";
    }
    return folder + "/varrick/journal.sqlite";
}

JournalPlace JournalPlaceFromText(const std::string& text) {
    if (StartsWith(text, "postgresql://") || StartsWith(text, "postgres://") || text.find('=') != std::string::npos)
        return {JournalPlace::Kind::Postgres, text};
    return {JournalPlace::Kind::SqliteFile, text};
}

std::string KeepableConnection(const std::string& connection) {
    const Options parsed = Parse(connection);
    for (PQconninfoOption* o = parsed.list; o->keyword; ++o) {
        if (std::string(o->keyword) == "password" && o->val && o->val[0])
            throw JournalError(JournalError::Kind::PasswordInText,
                               Big5("連線字串含有密碼，不會存入設定；密碼請放在 ~/.pgpass"));
    }
    return connection;
}

std::string JournalPlaceName(const JournalPlace& place) {
    if (place.kind == JournalPlace::Kind::SqliteFile) return place.text;
    std::string name;
    try {
        const Options parsed = Parse(place.text);
        for (PQconninfoOption* o = parsed.list; o->keyword; ++o) {
            if (!o->val || !o->val[0] || std::string(o->keyword) == "password") continue;
            if (!name.empty()) name += ' ';
            name += std::string(o->keyword) + '=' + Quoted(o->val);
        }
    } catch (const JournalError&) {
        return "PostgreSQL";  // unreadable: it might hold a password anywhere
    }
    return name;
}

ConnectionParts ReadConnection(const std::string& connection) {
    const Options parsed = Parse(connection);
    ConnectionParts parts;
    for (PQconninfoOption* o = parsed.list; o->keyword; ++o) {
        if (!o->val || !o->val[0]) continue;
        const std::string key = o->keyword;
        const std::string value = o->val;
        if (key == "host")
            parts.host = value;
        else if (key == "port")
            parts.port = value;
        else if (key == "dbname")
            parts.database = value;
        else if (key == "user")
            parts.user = value;
        else if (key == "password")
            parts.password = value;
        else
            parts.options.emplace_back(key, value);
    }
    return parts;
}
