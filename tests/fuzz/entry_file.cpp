// The entry-file loader on arbitrary bytes: an evidently binary file is refused; otherwise
// reading a file as Big5 gives what splitting its bytes gives, reading it with the encoding guessed gives what decoding its bytes
// gives, and the lines are exactly the text up to the first NUL, broken at each CR LF,
// CR or LF.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "require.h"
#include "symbology/entry_file.h"
#include "symbology/entry_lines.h"
#include "text/app_error.h"
#include "text/file_error.h"

namespace {

// The text up to the first NUL with every break made one LF.
std::string Normalized(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        out += bytes[i] == '\r' ? '\n' : bytes[i];
    }
    return out;
}

const std::string& ScratchFile() {
    static const std::string path = [] {
        // Memory-backed where there is one: ext4 flushes a truncated file on every close.
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string name = std::string(dir) + "/varrick-fuzz-entries-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0)
            std::abort();
        close(fd);
        std::atexit([] { std::remove(ScratchFile().c_str()); });
        return name;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitEntryLines(bytes);

    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            REQUIRE(!"a break or a NUL inside a line");
        joined += (i ? "\n" : "") + lines[i];
    }
    // Every break ends a line; text after the last break is one more.
    std::string expected = Normalized(bytes);
    const bool brokenAtEnd = !expected.empty() && expected.back() == '\n';
    const auto breaks = static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '\n'));
    REQUIRE(lines.size() == breaks + (expected.empty() || brokenAtEnd ? 0 : 1));
    if (brokenAtEnd)
        expected.pop_back();
    REQUIRE(joined == expected);

    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // An evidently binary file is refused whole, and only one whose NUL comes early.
    if (IsEvidentlyBinary(bytes)) {
        const std::size_t nul = bytes.find('\0');
        REQUIRE(nul > 0 && nul < kBinarySniffBytes);
        bool refused = false;
        try {
            ReadEntryFile(ScratchFile(), ListEncoding::Big5);
        } catch (const FileError&) {
            refused = true;
        }
        REQUIRE(refused);
        return 0;
    }
    // Read as Big5 the file is its bytes as they are; guessed, it is what the guess decodes.
    const EntryList read = ReadEntryFile(ScratchFile(), ListEncoding::Big5);
    REQUIRE(read.entries == lines);
    // A NUL is named on the line it ends: the last line kept, or the one after it.
    REQUIRE((read.endedAtNulLine > 0) == (bytes.find('\0') != std::string_view::npos));
    if (read.endedAtNulLine > 0)
        REQUIRE(read.endedAtNulLine == static_cast<int>(lines.size()) ||
                read.endedAtNulLine == static_cast<int>(lines.size()) + 1);
    const ListEncoding guess = GuessListEncoding(bytes);
    if (guess == ListEncoding::Big5) {
        REQUIRE(ReadEntryFile(ScratchFile()).entries == lines);
    } else {
        try {
            REQUIRE(ReadEntryFile(ScratchFile()).entries == DecodeEntryList(bytes, guess));
        } catch (const AppError&) {
            // a UTF-8 character Big5 cannot hold: refused, as DecodeEntryList refuses it
            bool refused = false;
            try {
                DecodeEntryList(bytes, guess);
            } catch (const AppError&) {
                refused = true;
            }
            REQUIRE(refused);
        }
    }
    return 0;
}
