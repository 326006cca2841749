#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// For a test that needs the template database Debian installs (glabels-data) and finds it
// missing: a skip, but a failure when VARRICK_REQUIRE_TEMPLATES=1, as under the test
// command, which installs the package. The caller returns at once:
//     if (!DatabaseInstalled()) return MissingTemplates("glabels-data's Avery L7160");
inline void MissingTemplates(const std::string& what) {
    const char* required = std::getenv("VARRICK_REQUIRE_TEMPLATES");
    if (required && std::string(required) == "1") {
        FAIL() << "needs " << what << ", missing although VARRICK_REQUIRE_TEMPLATES=1";
    }
    GTEST_SKIP() << "needs " << what << ": glabels-data is not installed";
}
