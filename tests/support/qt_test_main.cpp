// Test main for suites that need the application object; linked into a test it is
// used instead of gtest's own main. Windows draw off screen unless told otherwise;
// built with VARRICK_TEST_SCALE, on a screen of that many device pixels a pixel.
#include <gtest/gtest.h>

#include "ui/application.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef VARRICK_TEST_SCALE
    qputenv("QT_SCALE_FACTOR", VARRICK_TEST_SCALE);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    VarrickApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
