#include "preview/preview_size.h"

#include <gtest/gtest.h>

TEST(PreviewOpeningSize, TheWholePageOrTheKeptSizeWithinTheFreeArea) {
    struct Case {
        const char* what;
        QSize wholePage, freeArea;
        std::optional<QSize> kept;
        QSize opens;
    };
    const Case cases[] = {
        {"an A4 page on a full-HD screen", {887, 1245}, {1920, 1050}, std::nullopt, {887, 1050}},
        {"an A4 page on a 4K screen", {887, 1245}, {3840, 2100}, std::nullopt, {887, 1245}},
        {"a small label, at least the classic size", {300, 200}, {1920, 1050}, std::nullopt, {762, 481}},
        {"a small screen bounds even the classic size", {887, 1245}, {640, 450}, std::nullopt, {640, 450}},
        {"the size the user left", {887, 1245}, {1920, 1050}, QSize(600, 400), {600, 400}},
        {"a kept size larger than the screen now", {887, 1245}, {1280, 700}, QSize(1500, 1000), {1280, 700}},
        {"no screen known", {887, 1245}, {}, std::nullopt, {887, 1245}},
    };
    for (const Case& c : cases) EXPECT_EQ(OpeningSize(c.wholePage, c.freeArea, c.kept), c.opens) << c.what;
}
