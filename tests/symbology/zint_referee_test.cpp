// The modulo-43 check character against a peer: zint's Code 39 with its check character
// (`zint -b 8 --vers=1`), whose --dump writes a symbol's modules as hexadecimal digits.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include "support/required_referee.h"
#include "symbology/code39.h"
#include "symbology/code39_tables.h"

namespace {

// Zint's symbologies: Code 39 of the 43 data characters, and its full-ASCII form.
constexpr int kZintCode39 = 8;
constexpr int kZintExtendedCode39 = 9;

bool ZintInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("zint")).isEmpty(); }

// The modules of a symbol string as zint draws them: a narrow element one module, a wide one
// two, bars 1 and spaces 0, one narrow space between characters.
std::string Modules(std::string_view symbols) {
    std::string modules;
    for (std::size_t c = 0; c < symbols.size(); ++c) {
        if (c > 0) modules += '0';
        const std::string_view pattern = ElementPattern(symbols[c]);
        for (std::size_t e = 0; e < pattern.size(); ++e)
            modules.append(pattern[e] == 'W' ? 2 : 1, e % 2 == 0 ? '1' : '0');
    }
    return modules;
}

// What zint draws for data, as modules; its last hexadecimal digit is padded with zeros,
// which are cut (a symbol ends in a bar).
std::string ZintModules(int symbology, const std::string& data) {
    QProcess zint;
    zint.start(QStringLiteral("zint"), {QStringLiteral("-b"), QString::number(symbology), QStringLiteral("--vers=1"),
                                        QStringLiteral("--dump"), QStringLiteral("-d"), QString::fromStdString(data)});
    if (!zint.waitForFinished(30'000) || zint.exitStatus() != QProcess::NormalExit || zint.exitCode() != 0) {
        ADD_FAILURE() << "zint failed on " << data << ": " << zint.readAllStandardError().toStdString();
        return {};
    }
    std::string modules;
    for (const char digit : zint.readAllStandardOutput().toStdString()) {
        if (digit == ' ' || digit == '\n') continue;
        const int value = std::stoi(std::string(1, digit), nullptr, 16);
        for (int bit = 3; bit >= 0; --bit) modules += (value >> bit) & 1 ? '1' : '0';
    }
    return modules.substr(0, modules.find_last_of('1') + 1);
}

}  // namespace

TEST(ZintReferee, EveryDataCharacterAndFullAsciiValuesCarryTheSameCheckCharacter) {
    if (!ZintInstalled()) return MissingReferee("zint", "the Debian package zint");
    struct Case {
        std::string value;
        Edition edition;
    };
    std::vector<Case> cases;
    // Each of the 43 alone, whose check character is itself, and after another, so that the
    // sums run through every value; then the whole alphabet at once. Zint takes the space as
    // data only inside a value.
    for (const char c : Code39CheckValues) {
        if (c != ' ') cases.push_back({std::string(1, c), Edition::Basic});
        cases.push_back({std::string("Z") + c, Edition::Basic});
    }
    cases.push_back({std::string(Code39CheckValues), Edition::Basic});
    cases.push_back({"CODE39", Edition::Basic});
    // Full ASCII: lower case, punctuation and control characters expanded into pairs.
    for (const char* value : {"lot-7/a", "Item #42", "a\tb", "x@y.z", "Hello, World!", "~{}|", "50%"})
        cases.push_back({value, Edition::FullAscii});

    for (const Case& c : cases) {
        const std::string symbols = EncodeValue(c.value, c.edition, CheckCharacter::Modulo43);
        const std::string data = symbols.substr(1, symbols.size() - 3);  // start, check and stop left out
        EXPECT_EQ(Modules(symbols), ZintModules(kZintCode39, data)) << c.value << " as " << symbols;
    }
}

// Where the value holds none of $ % + /, which this program's full ASCII keeps as themselves,
// zint's own full-ASCII expansion gives the same symbol with the same check character.
TEST(ZintReferee, ZintsFullAsciiExpandsAndChecksAlike) {
    if (!ZintInstalled()) return MissingReferee("zint", "the Debian package zint");
    for (const char* value : {"lot-7a", "Item #42", "a\tb", "x@y.z", "Hello, World!", "~{}|"}) {
        const std::string symbols = EncodeValue(value, Edition::FullAscii, CheckCharacter::Modulo43);
        EXPECT_EQ(Modules(symbols), ZintModules(kZintExtendedCode39, value)) << value << " as " << symbols;
    }
}

TEST(ZintReferee, Code39CarriesW) {
    if (!ZintInstalled()) return MissingReferee("zint", "the Debian package zint");
    const std::string symbols = EncodeValue("CODE39", Edition::Basic, CheckCharacter::Modulo43);
    ASSERT_EQ(symbols, "*CODE39W*");
    EXPECT_EQ(ZintModules(kZintCode39, "CODE39"), Modules(symbols));
    // Zint's symbol without it is the same one less W.
    EXPECT_NE(ZintModules(kZintCode39, "CODE39"), Modules("*CODE39*"));
}
