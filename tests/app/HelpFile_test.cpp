/*
 * Checks that InitHelpFile stores the help file's path, built from the folder testFolder()
 * returns.
 */
#include "app/HelpFile.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"

#include <gtest/gtest.h>

TEST(InitHelpFile, PointsAtThePagesNextToTheExecutable) {
    globals().helpFile.clear();
    InitHelpFile();
    EXPECT_EQ(globals().helpFile, testFolder() + QStringLiteral("/Dorvex.help"));
}
