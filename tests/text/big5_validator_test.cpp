/*
 * Checks that Big5Validator measures text by its bytes in Big5, not by its QString length, and
 * answers Invalid both for text over the limit and for characters Big5 lacks.
 */
#include "text/big5_validator.h"

#include <gtest/gtest.h>

TEST(Big5Validator, AdmitsOnlyBig5WithinTheByteLimit) {
    // 245 letters and five Chinese characters make 245 + 10 = 255 bytes, which just fits. A limit
    // of 0 lifts the length check but not the character check.
    struct Case { QString text; int limit; QValidator::State state; };
    const QString chinese5 = QString::fromUtf8("條碼印製工");  // 10 bytes in Big5
    const Case cases[] = {
        {QString(255, QLatin1Char('a')), 255, QValidator::Acceptable},
        {QString(256, QLatin1Char('a')), 255, QValidator::Invalid},
        {QString(245, QLatin1Char('a')) + chinese5, 255, QValidator::Acceptable},
        {QString(246, QLatin1Char('a')) + chinese5, 255, QValidator::Invalid},  // a character counts two
        {QString::fromUtf8("abc\u00e9"), 255, QValidator::Invalid},              // no Big5 form
        {QString::fromUtf8("\U0001F600"), 0, QValidator::Invalid},
        {QString(1000, QLatin1Char('a')), 0, QValidator::Acceptable},            // no limit
    };
    for (const Case& c : cases) {
        Big5Validator validator(c.limit);
        // validate takes text and position by non-const reference, so it needs variables rather
        // than the const case.
        QString text = c.text;
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.text.left(20).toStdString() << " len " << c.text.size();
    }
}
