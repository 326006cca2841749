/*
 * Checks runs of serial numbers, from a format to finished entries. A request joins a pattern,
 * whose # places take the digits, with a start, a step and either an end or a count. Constructing
 * a SerialRun checks the request and throws AppError when some entry could not be made, so a run
 * that exists can be read freely. ForEach visits the entries with their numbers ascending, while
 * First and Last follow the direction the run counts in.
 */
#include "symbology/serial_run.h"

#include <gtest/gtest.h>

#include <limits>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

// How far a run goes, by its last number or by how many there are. Each request here sets exactly
// one: {3, {}} ends at 3, {{}, 3} makes three numbers.
struct Range {
    std::optional<std::int64_t> end;
    std::optional<std::int64_t> count;
};

// Fills the request by position, the empty second field being the description. The refusal table
// builds its bad formats through here, outside any try block, so FromFormat has to accept them and
// leave the refusing to SerialRun.
SerialRequest Request(const std::string& format, std::int64_t start, Range range, std::int64_t step = 1,
                std::optional<std::string> describe = std::nullopt) {
    SerialRequest request{SerialPattern::FromFormat(format), std::nullopt, start, range.end, range.count, step};
    if (describe) request.description = SerialPattern::FromFormat(*describe);
    return request;
}

// Copies each entry into a string of its own, so the list does not depend on how long the visited
// view stays valid. Returning true asks for the next entry.
std::vector<std::string> ListOrder(const SerialRun& run) {
    std::vector<std::string> entries;
    run.ForEach([&](std::string_view entry) {
        entries.emplace_back(entry);
        return true;
    });
    return entries;
}

// Gives the message the constructor throws. "(made)" stands for a request that was accepted, so a
// refusal that fails to come shows up as a mismatch in the table.
std::string Refusal(const SerialRequest& request, Edition edition = Edition::FullAscii, int maxChars = 10) {
    try {
        const SerialRun run(request, edition, maxChars);
    } catch (const AppError& e) {
        return e.message();
    }
    return "(made)";
}

}  // namespace

TEST(SerialRun, NumbersFillTheDigitPlacesZeroPaddedFromStartToEndByTheStep) {
    // What a request must give. For a start of 4, three numbers and a step of -2, the run is 4, 2,
    // 0: first is "04" and last is "00", while listOrder holds 00, 02, 04.
    struct Case {
        SerialRequest request;
        std::vector<std::string> listOrder;
        std::string first, last;
    };
    const Case cases[] = {
        {Request("LOT-####-A", 1, {3, {}}), {"LOT-0001-A", "LOT-0002-A", "LOT-0003-A"}, "LOT-0001-A", "LOT-0003-A"},
        // The steps go as far as they reach the end, never past it.
        {Request("#", 1, {8, {}}, 3), {"1", "4", "7"}, "1", "7"},
        {Request("##", 0, {99, {}}, 99), {"00", "99"}, "00", "99"},
        {Request("N##", 5, {5, {}}), {"N05"}, "N05", "N05"},
        // Counting down: the run goes down, the list keeps its ascending order.
        {Request("##", 10, {1, {}}, -3), {"01", "04", "07", "10"}, "10", "01"},
        {Request("##", 4, {{}, 3}, -2), {"00", "02", "04"}, "04", "00"},
        {Request("B-###", 998, {{}, 2}), {"B-998", "B-999"}, "B-998", "B-999"},
        // Separate places are one number, its last digit in the last place.
        {Request("A##-##", 1234, {{}, 1}), {"A12-34"}, "A12-34", "A12-34"},
        // A description takes the same number in its own places, or none.
        {Request("P#", 8, {9, {}}, 1, Big5("箱 ###")), {"P8;" + Big5("箱 008"), "P9;" + Big5("箱 009")}, "P8;" + Big5("箱 008"),
         "P9;" + Big5("箱 009")},
        {Request("P#", 1, {{}, 1}, 1, Big5("批次")), {"P1;" + Big5("批次")}, "P1;" + Big5("批次"), "P1;" + Big5("批次")},
        {Request(std::string(18, '#'), 999999999999999998, {{}, 2}),
         {"999999999999999998", "999999999999999999"}, "999999999999999998", "999999999999999999"},
    };
    for (const Case& c : cases) {
        // A limit of 22 leaves room for the 18 digits of the last case, which the limit of 10 used
        // by most other tests would refuse.
        const SerialRun run(c.request, Edition::FullAscii, 22);
        EXPECT_EQ(ListOrder(run), c.listOrder) << c.first;
        // The count has to match the entries really visited. From 1 to 8 by 3 there are two whole
        // steps after the start, so three entries: 1, 4 and 7.
        EXPECT_EQ(run.Count(), static_cast<std::int64_t>(c.listOrder.size())) << c.first;
        EXPECT_EQ(run.First(), c.first);
        EXPECT_EQ(run.Last(), c.last);
    }
}

TEST(SerialRun, APrefixAndSuffixKeepTheirBytesWholeAroundTheDigits) {
    SerialRequest request = Request("#", 7, {7, {}});
    // FromParts takes the text before, the number of digits and the text after, so the # in "N#"
    // stays plain text instead of becoming a digit place; only the 3 gives room for 007.
    request.value = SerialPattern::FromParts("N#", 3, Big5("號"));
    EXPECT_EQ(SerialRun(request, Edition::FullAscii, 10).First(), "N#007" + Big5("號"));
    // Big5 characters whose trail byte is no '#' pass through a format unchanged beside the places.
    EXPECT_EQ(SerialRun(Request(Big5("批") + "##" + Big5("號"), 3, {{}, 1}), Edition::FullAscii, 10).First(),
              Big5("批") + "03" + Big5("號"));
}

TEST(SerialRun, IsRefusedBeforeAnyEntryNamingTheFirstOffender) {
    // The complaint about "lot_##" names the underscore, not the lower-case letters before it,
    // even in the Basic edition.
    const std::string invalid = Big5("第1個序號: 資料含有無效字元[_]\r有效字元:0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    struct Case {
        SerialRequest request;
        Edition edition;
        std::string message;
        // Last, with a default, so that only the 18-digit overflow case has to give its own limit;
        // at 10 that case would be refused as too long before its number was looked at.
        int maxChars = 10;
    };
    // The numbers sit just past each limit. From 0 to 10000000 there are 10000001 numbers;
    // "LOT-#######" makes 4 + 7 = 11 characters against 10. From 9990 by 3 the run goes 9990,
    // 9993, 9996, 9999, 10002, so the fifth outgrows four places. From 5 by -2 the fourth number
    // is -1. With the largest step the second number is exactly the largest 64-bit value, and the
    // message must show it unwrapped.
    const Case cases[] = {
        {Request("##", 1, {5, {}}, 0), Edition::FullAscii, Big5("序號的間隔不可為 0")},
        {Request("##", -1, {5, {}}), Edition::FullAscii, Big5("起始值 -1 不可為負數")},
        {Request("##", 5, {-1, {}}, -1), Edition::FullAscii, Big5("結束值 -1 不可為負數")},
        {Request("##", 5, {4, {}}), Edition::FullAscii, Big5("結束值 4 小於起始值 5")},
        {Request("##", 5, {6, {}}, -1), Edition::FullAscii, Big5("倒數時結束值 6 不可大於起始值 5")},
        {Request("##", 5, {{}, 0}), Edition::FullAscii, Big5("序號個數 0 至少要 1")},
        {Request("########", 0, {10000000, {}}), Edition::FullAscii, Big5("序號共 10000001 個，一次最多產生 10000000 個")},
        {Request("LOT", 1, {5, {}}), Edition::FullAscii, Big5("序號格式沒有代表數字的 #")},
        {Request(std::string(19, '#'), 1, {5, {}}), Edition::FullAscii, Big5("序號最多 18 位數，格式有 19 位")},
        {Request("A#;B", 1, {5, {}}), Edition::FullAscii, Big5("序號格式不可含有分號 (;)：分號之後是說明")},
        {Request("A#\tB", 1, {5, {}}), Edition::FullAscii, Big5("序號格式含有控制字元")},
        {Request("A#", 1, {5, {}}, 1, "x\ny"), Edition::FullAscii, Big5("說明格式含有控制字元")},
        {Request("A#", 1, {5, {}}, 1, std::string(16385, 'x')), Edition::FullAscii, Big5("說明格式長於 16384 位元組")},
        // The messages the list gives an entry, the run's first naming it.
        {Request("LOT-#######", 1, {5, {}}), Edition::FullAscii, Big5("第1個序號: 資料過長")},
        {Request("lot_##", 1, {5, {}}), Edition::Basic, invalid},
        {Request("A*##", 1, {5, {}}), Edition::Basic, Big5("第1個序號: 資料含有控制字元[*]")},
        // A counter that outgrows its places, at the first number that does.
        {Request("LOT-####", 9990, {10005, {}}, 3), Edition::FullAscii, Big5("第5個序號: 數字 10002 超過序號格式的 4 位數")},
        {Request("##", 100, {1, {}}, -1), Edition::FullAscii, Big5("第1個序號: 數字 100 超過序號格式的 2 位數")},
        {Request("###", 1, {100, {}}, 1, "#-#"), Edition::FullAscii, Big5("第100個序號: 數字 100 超過說明格式的 2 位數")},
        {Request(std::string(18, '#'), 0, {{}, 2}, std::numeric_limits<std::int64_t>::max()), Edition::FullAscii,
         Big5("第2個序號: 數字 9223372036854775807 超過序號格式的 18 位數"), 22},
        {Request("##", 5, {{}, 4}, -2), Edition::FullAscii, Big5("第4個序號: 數字 -1 小於 0")},
        // An entry too long is the first offender, before the number that outgrows.
        {Request("LOT-#######", 9999990, {99999999, {}}), Edition::FullAscii, Big5("第1個序號: 資料過長")},
    };
    // Messages are Big5 bytes, so a failing case is labelled in UTF-8 to be readable on a
    // terminal.
    for (const Case& c : cases) EXPECT_EQ(Refusal(c.request, c.edition, c.maxChars), c.message) << Big5ToUtf8(c.message);
}

TEST(SerialRun, StopsWhereTheVisitAsksAndMakesEachEntryOnDemand) {
    // The largest run allowed, counted from 0, just fills seven places: its last number is
    // 9999999. As the start is 0 and the step 1, the entry at index 1234567 holds that same
    // number.
    const SerialRun run(Request("#######", 0, {{}, kMostSerials}), Edition::FullAscii, 10);
    int visited = 0;
    // The visit returns false on its third call; ForEach must then make no fourth and return false
    // itself, to tell a stopped run from a finished one.
    EXPECT_FALSE(run.ForEach([&](std::string_view) { return ++visited < 3; }));
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(run.Entry(1234567), "1234567");
    EXPECT_EQ(run.Last(), "9999999");
}

TEST(SerialRun, ANumberIsDigitsWithASignAndNothingElse) {
    // The whole text has to be the number: "1x" gives nothing rather than 1, and one past the
    // largest 64-bit value gives nothing rather than a wrapped number.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"12", 12}, {"+5", 5}, {"-3", -3}, {"0", 0}, {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"", std::nullopt}, {"1x", std::nullopt}, {" 1", std::nullopt}, {"1.5", std::nullopt},
        {"9223372036854775808", std::nullopt}, {"+", std::nullopt}, {"+-1", std::nullopt},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(ParseSerialNumber(text), number) << text;
}
