#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// For a test whose referee program (a Debian package the test command installs) is missing:
// a skip, but a failure when VARRICK_REQUIRE_REFEREES=1, as under the test command. The caller
// returns at once:
//     if (!ZintInstalled()) return MissingReferee("zint", "the Debian package zint");
inline void MissingReferee(const std::string& program, const std::string& from) {
    const char* required = std::getenv("VARRICK_REQUIRE_REFEREES");
    if (required && std::string(required) == "1") {
        FAIL() << "needs " << program << " (" << from << "), missing although VARRICK_REQUIRE_REFEREES=1";
    }
    GTEST_SKIP() << "needs " << program << ": " << from << " is not installed";
}
