#pragma once
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "preview/fm_preview.h"

// Shows the preview modally, runs whileShown inside it, then closes it.
inline void WhileShown(TFmPreview& preview, const std::function<void()>& whileShown) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        whileShown();
        preview.N4Click();
    });
    preview.Preview();
    EXPECT_TRUE(ran);
}
