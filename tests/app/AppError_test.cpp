/*
 * Checks the fields of the exception RaiseAppError throws, with description and what carrying the
 * same message. FAIL covers the case where the call returns without throwing.
 */
#include "app/AppError.h"

#include <gtest/gtest.h>

TEST(RaiseAppError, CarriesTheProgramsNumberSourceAndDescription) {
    try {
        RaiseAppError(QStringLiteral("Undefined tag: 'x'"));
        FAIL() << "RaiseAppError returned";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), -2147220991);
        EXPECT_EQ(e.source(), QStringLiteral("Dorvex"));
        EXPECT_EQ(e.description(), QStringLiteral("Undefined tag: 'x'"));
        EXPECT_TRUE(e.helpFile().isEmpty());
        EXPECT_EQ(e.helpContext(), 0);
        EXPECT_STREQ(e.what(), "Undefined tag: 'x'");
    }
}
