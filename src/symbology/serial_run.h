#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "symbology/edition.h"

// A numbered run of entries, such as LOT-0001 to LOT-0500: each made from a pattern whose
// digit places take the number, zero-padded, its rightmost digit in the last place.
class SerialPattern {
public:
    // Each '#' of format (Big5) is one digit place; every other byte stays as it is. A '#'
    // never is a Big5 trail byte, so the bytes are read as they come.
    static SerialPattern FromFormat(std::string_view format);
    // A prefix, `width` digit places and a suffix, each kept whole: a '#' in them stays a '#'.
    static SerialPattern FromParts(std::string_view prefix, int width, std::string_view suffix);

    int Width() const { return static_cast<int>(digitAt_.size()); }
    // The pattern with the number in its places, appended to text; a number too long for the
    // places keeps only its last digits.
    void Render(std::int64_t number, std::string& text) const;
    const std::string& Text() const { return text_; }  // its literal bytes, '0' in the digit places

private:
    std::string text_;
    std::vector<std::size_t> digitAt_;
};

inline constexpr int kMostSerialDigits = 18;          // the most a 64-bit number always has
inline constexpr std::int64_t kMostSerials = 10000000;  // a run's entries, at most

// What a run is asked for: numbers start, start + step, ... up to end (inclusive, as far as
// the steps reach it) or count of them; a negative step counts down. The description, if
// any, takes the same number.
struct SerialRequest {
    SerialPattern value;
    std::optional<SerialPattern> description;
    std::int64_t start = 1;
    std::optional<std::int64_t> end;    // one of end and count
    std::optional<std::int64_t> count;
    std::int64_t step = 1;
};

// The run, with everything about it checked when it is made, before any entry exists: the
// step, the direction, the numbers against their digit places, and the first and last entry
// as the list checks an entry. Every entry of a run has the same bytes but for its digits,
// which are valid data characters, so those two stand for all. Throws AppError naming the
// first offender, as RunPlace names it.
class SerialRun {
public:
    SerialRun(SerialRequest request, Edition edition, int maxChars);

    std::int64_t Count() const { return count_; }
    std::int64_t Number(std::int64_t k) const { return request_.start + k * request_.step; }  // entry k, from 0
    std::string Entry(std::int64_t k) const;  // "value" or "value;description", Big5
    std::string First() const { return Entry(0); }
    std::string Last() const { return Entry(count_ - 1); }

    // Where the list puts entry i of the run: ascending, whatever way it counts.
    std::int64_t RunIndexAt(std::int64_t i) const { return request_.step > 0 ? i : count_ - 1 - i; }

    // Each entry in the list's order, made one at a time into one buffer; visit returns
    // false to stop. Returns whether every entry was visited.
    bool ForEach(const std::function<bool(std::string_view entry)>& visit) const;

private:
    void Render(std::int64_t k, std::string& entry) const;

    SerialRequest request_;
    std::int64_t count_ = 0;
};

// How a message names entry k (from 0) of a run: "第3個序號: ", Big5.
std::string RunPlace(std::int64_t k);

// A whole number as typed: digits with an optional sign and nothing else; nothing otherwise.
std::optional<std::int64_t> ParseSerialNumber(std::string_view text);
