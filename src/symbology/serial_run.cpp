/*
 * Turns a request for numbered entries into a checked run, then makes the entries on demand. The
 * constructor settles the count, works out the last number in 128 bits and throws at the first
 * rule broken, so the numbers of a finished run fit their digit places. After that, entries are
 * computed from request_ and count_ and never stored. Value and description are rendered with the
 * same number and joined by ';'.
 */
#include "symbology/serial_run.h"

#include <algorithm>
#include <charconv>

#include "symbology/entries.h"
#include "symbology/entry_file.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

constexpr char kDigitPlace = '#';

// The refusals, in the program's voice (UTF-8 here, Big5 when said).
const char* const kNoDigits = "序號格式沒有代表數字的 #";
const char* const kTooManyDigits = "序號最多 18 位數，格式有 ";
const char* const kDigitsUnit = " 位";
const char* const kSemicolonInValue = "序號格式不可含有分號 (;)：分號之後是說明";
const char* const kControlInValue = "序號格式含有控制字元";
const char* const kControlInDescription = "說明格式含有控制字元";
const char* const kDescriptionTooLong = "說明格式長於 16384 位元組";
const char* const kStepZero = "序號的間隔不可為 0";
const char* const kStartNegative = "起始值 %1 不可為負數";
const char* const kEndNegative = "結束值 %1 不可為負數";
const char* const kEndBeforeStart = "結束值 %1 小於起始值 %2";
const char* const kEndAfterStartCountingDown = "倒數時結束值 %1 不可大於起始值 %2";
const char* const kCountTooSmall = "序號個數 %1 至少要 1";
const char* const kTooMany = "序號共 %1 個，一次最多產生 %2 個";
const char* const kBelowZero = "數字 %1 小於 0";
const char* const kOutgrowsValue = "數字 %1 超過序號格式的 %2 位數";
const char* const kOutgrowsDescription = "數字 %1 超過說明格式的 %2 位數";
const char* const kPlace = "第%1個序號: ";

// The message with %1 and %2 replaced by the numbers, as Big5.
std::string Said(const char* utf8, __int128 first, __int128 second = 0) {
    // std::to_string has no __int128 form. Negating after the cast to unsigned keeps even the
    // lowest value from overflowing.
    const auto decimal = [](__int128 n) {
        const bool negative = n < 0;
        unsigned __int128 u = negative ? -static_cast<unsigned __int128>(n) : static_cast<unsigned __int128>(n);
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
            u /= 10;
        } while (u != 0);
        return negative ? "-" + digits : digits;
    };
    std::string text = Big5(utf8);
    // Searching the converted text is sound because '%' lies below 0x40 and so cannot be a Big5
    // trail byte. Only the first of each mark is replaced.
    for (const auto& [mark, n] : {std::pair{"%1", first}, std::pair{"%2", second}})
        if (const std::size_t at = text.find(mark); at != std::string::npos) text.replace(at, 2, decimal(n));
    return text;
}

// Compared as unsigned: where char is signed, Big5 lead bytes are negative and would pass for
// control characters.
bool HasControl(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

__int128 PowerOfTen(int digits) {
    __int128 n = 1;
    for (int i = 0; i < digits; ++i) n *= 10;
    return n;
}

// The first entry (from 0) whose number the pattern cannot hold, or -1.
__int128 FirstOutgrowing(const SerialPattern& pattern, __int128 start, __int128 last, __int128 step) {
    // With 3 places the limit is 1000, the first number that needs a fourth.
    const __int128 limit = PowerOfTen(pattern.Width());
    if (start >= limit) return 0;
    // Counting down, the start is the largest number, so once it fits, the rest do.
    if (step < 0 || last < limit) return -1;
    // Rounds up to the first entry at or past the limit: start 995, step 10 and limit 1000 give 14
    // / 10 = 1, the entry numbered 1005.
    return (limit - start + step - 1) / step;
}

void RefuseOutgrowing(const SerialPattern& pattern, const char* message, __int128 start, __int128 last, __int128 step) {
    const __int128 k = FirstOutgrowing(pattern, start, last, step);
    if (k >= 0) throw AppError(RunPlace(static_cast<std::int64_t>(k)) + Said(message, start + k * step, pattern.Width()));
}

}  // namespace

// LOT-## is kept as LOT-00 with places 4 and 5, in ascending order, so Render only has to
// overwrite bytes.
SerialPattern SerialPattern::FromFormat(std::string_view format) {
    SerialPattern pattern;
    pattern.text_ = format;
    for (std::size_t i = 0; i < format.size(); ++i)
        if (format[i] == kDigitPlace) {
            pattern.text_[i] = '0';
            pattern.digitAt_.push_back(i);
        }
    return pattern;
}

// A zero or negative width leaves no digit places, which SerialRun refuses for a value but accepts
// for a description.
SerialPattern SerialPattern::FromParts(std::string_view prefix, int width, std::string_view suffix) {
    SerialPattern pattern;
    pattern.text_ = std::string(prefix) + std::string(static_cast<std::size_t>(std::max(0, width)), '0') +
                    std::string(suffix);
    for (int i = 0; i < width; ++i) pattern.digitAt_.push_back(prefix.size() + static_cast<std::size_t>(i));
    return pattern;
}

// Needs a number of 0 or more, as the remainder of a negative one would give bytes below '0'.
// Digits go in from the last place: 42 in A000 writes 2, 4, 0 and gives A042.
void SerialPattern::Render(std::int64_t number, std::string& text) const {
    text.append(text_);
    // Taken after the append, which may move the buffer.
    char* const base = text.data() + text.size() - text_.size();
    for (auto at = digitAt_.rbegin(); at != digitAt_.rend(); ++at) {
        base[*at] = static_cast<char>('0' + number % 10);
        number /= 10;
    }
}

SerialRun::SerialRun(SerialRequest request, Edition edition, int maxChars) : request_(std::move(request)) {
    const SerialPattern& value = request_.value;
    if (value.Width() == 0) throw AppError(Big5(kNoDigits));
    if (value.Width() > kMostSerialDigits)
        throw AppError(Big5(kTooManyDigits) + std::to_string(value.Width()) + Big5(kDigitsUnit));
    // Render separates value and description with ';', so one inside the value would end it early.
    if (value.Text().find(';') != std::string::npos) throw AppError(Big5(kSemicolonInValue));
    if (HasControl(value.Text())) throw AppError(Big5(kControlInValue));
    if (request_.description) {
        if (request_.description->Width() > kMostSerialDigits)
            throw AppError(Big5(kTooManyDigits) + std::to_string(request_.description->Width()) + Big5(kDigitsUnit));
        if (HasControl(request_.description->Text())) throw AppError(Big5(kControlInDescription));
        if (request_.description->Text().size() > kLongestDescription) throw AppError(Big5(kDescriptionTooLong));
    }

    const __int128 start = request_.start, step = request_.step;
    if (step == 0) throw AppError(Big5(kStepZero));
    if (start < 0) throw AppError(Said(kStartNegative, start));
    __int128 count = 0;
    // An end takes precedence: if both are set, count is ignored.
    if (request_.end) {
        const __int128 end = *request_.end;
        if (end < 0) throw AppError(Said(kEndNegative, end));
        if (step > 0 && end < start) throw AppError(Said(kEndBeforeStart, end, start));
        if (step < 0 && end > start) throw AppError(Said(kEndAfterStartCountingDown, end, start));
        // Division drops the steps that would pass the end: 1 to 10 by 4 gives 9 / 4 + 1 = 3
        // entries (1, 5, 9), and 10 to 1 by -4 also gives 3 (10, 6, 2).
        count = (end - start) / step + 1;
    } else {
        // With neither end nor count given, this is 0 and refused below.
        count = request_.count.value_or(0);
        if (count < 1) throw AppError(Said(kCountTooSmall, count));
    }
    // No product of two 64-bit numbers overflows 128 bits.
    const __int128 last = start + (count - 1) * step;

    // The first entry stands for every entry's bytes but the digits; before the numbers, as
    // it is the first offender when it fails.
    std::string first;
    // Works while count_ is still 0, as entry 0 depends on request_ alone.
    Render(0, first);
    CheckEntry(first, RunPlace(0), edition, maxChars);
    if (last < 0) {
        // Only a count with a negative step gets here, since an end is at least 0. Start 5, step
        // -2 gives 5 / 2 + 1 = 3, the entry numbered -1.
        const __int128 k = start / -step + 1;
        throw AppError(RunPlace(static_cast<std::int64_t>(k)) + Said(kBelowZero, start + k * step));
    }
    RefuseOutgrowing(value, kOutgrowsValue, start, last, step);
    // A description without places is skipped: its limit would be 1, and a fixed text would be
    // refused for any larger number.
    if (request_.description && request_.description->Width() > 0)
        RefuseOutgrowing(*request_.description, kOutgrowsDescription, start, last, step);
    // Must come before the narrowing to 64 bits below.
    if (count > kMostSerials) throw AppError(Said(kTooMany, count, kMostSerials));
    count_ = static_cast<std::int64_t>(count);
    // Last() reads count_, so it has to be set by now.
    CheckEntry(Last(), RunPlace(count_ - 1), edition, maxChars);
}

void SerialRun::Render(std::int64_t k, std::string& entry) const {
    entry.clear();
    const std::int64_t number = Number(k);
    request_.value.Render(number, entry);
    if (!request_.description) return;
    entry += ';';
    request_.description->Render(request_.description->Width() > 0 ? number : 0, entry);
}

std::string SerialRun::Entry(std::int64_t k) const {
    std::string entry;
    Render(k, entry);
    return entry;
}

// The view given to visit points into the shared buffer and holds only until visit returns; a
// caller that keeps an entry must copy it.
bool SerialRun::ForEach(const std::function<bool(std::string_view entry)>& visit) const {
    std::string entry;
    for (std::int64_t i = 0; i < count_; ++i) {
        Render(RunIndexAt(i), entry);
        if (!visit(entry)) return false;
    }
    return true;
}

std::string RunPlace(std::int64_t k) { return Said(kPlace, __int128{k} + 1); }

std::optional<std::int64_t> ParseSerialNumber(std::string_view text) {
    // from_chars takes a '-' but no '+'; neither may follow the other.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Refuses trailing characters, as in 12a, and numbers beyond 64 bits.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}
