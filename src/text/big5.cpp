#include "text/big5.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <stdexcept>

#include "text/app_error.h"

namespace {

constexpr const char* kBig5Charset = "CP950";
constexpr const char kReplacementUtf8[] = "\xEF\xBF\xBD";

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as it can; returns the number of input bytes left unconverted
    // at the first offending sequence (0 when all went through).
    std::size_t convert(std::string_view in, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t rc = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
                return inLeft;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

// Length in bytes of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The UTF-8 sequence starting text[0]: how long its lead byte says it is, and how many
// of its bytes are well-formed (fewer when it is cut short or broken; 0 for a bad lead).
struct Utf8Sequence {
    std::size_t length;
    std::size_t wellFormed;
};

Utf8Sequence ReadUtf8Sequence(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // no overlongs
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else
        return {1, 0};
    std::size_t k = 1;
    for (; k < length && k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
            break;
    }
    return {length, k};
}

}  // namespace

std::string Big5ToUtf8(std::string_view big5) {
    // Opening a conversion costs more than a caption's conversion: one per thread.
    thread_local Converter converter("UTF-8", kBig5Charset);
    std::string out;
    while (!big5.empty()) {
        const std::size_t left = converter.convert(big5, out);
        if (left == 0)
            break;
        out += kReplacementUtf8;
        big5.remove_prefix(big5.size() - left + 1);
    }
    return out;
}

std::string Utf8ToBig5(std::string_view utf8) {
    Converter converter(kBig5Charset, "UTF-8");
    std::string out;
    const std::size_t left = converter.convert(utf8, out);
    if (left == 0)
        return out;
    const std::string_view bad = utf8.substr(utf8.size() - left, Utf8SequenceLength(utf8[utf8.size() - left]));
    // Name the character by its code point: a Big5 message cannot hold the character itself.
    char32_t cp = static_cast<unsigned char>(bad[0]);
    if (bad.size() > 1) {
        cp &= 0xFFu >> (bad.size() + 1);
        for (std::size_t i = 1; i < bad.size() && i < left; ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(bad[i]) & 0x3F);
    }
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    throw AppError(Big5("字元 ") + code + Big5(" 無法以 Big5 表示"));
}

std::string Utf8ToBig5Lossy(std::string_view utf8) {
    Converter converter(kBig5Charset, "UTF-8");
    std::string out;
    while (!utf8.empty()) {
        const std::size_t left = converter.convert(utf8, out);
        if (left == 0)
            break;
        out += '?';
        // One mark for a whole character Big5 cannot hold, or for each broken sequence.
        const Utf8Sequence bad = ReadUtf8Sequence(utf8.substr(utf8.size() - left));
        utf8.remove_prefix(utf8.size() - left + std::max<std::size_t>(bad.wellFormed, 1));
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Sequence sequence = ReadUtf8Sequence(text);
        if (sequence.wellFormed != sequence.length)
            return false;
        text.remove_prefix(sequence.length);
    }
    return true;
}

const std::string& Big5(const char* utf8Text) {
    // Keyed by the text, not its address: a buffer reused for another text, or the same
    // text at two addresses, still finds its own conversion. Nodes never move, so the
    // reference stays good.
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> cache;
    const std::string_view key(utf8Text);
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(std::string(key), Utf8ToBig5(key)).first;
    return it->second;
}
