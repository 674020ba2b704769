// The font configuration read ahead of the first widget is the one Qt's font
// database then uses.
#include "shell/FontConfigAhead.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>

TEST(FontConfigAheadTest, AfterWaitTheConfigurationIsReadAndFontsResolve) {
    FontConfigAhead fonts;
    fonts.wait();
    FcConfig* config = FcConfigGetCurrent();
    ASSERT_NE(config, nullptr);
    EXPECT_NE(FcConfigGetFonts(config, FcSetSystem), nullptr);
    // Qt's font database finds the same configuration and still lists fonts.
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    QWidget w;
    EXPECT_FALSE(QFontInfo(w.font()).family().isEmpty());
}

TEST(FontConfigAheadTest, WaitingTwiceOrNotAtAllIsSafe) {
    {
        FontConfigAhead fonts;
        fonts.wait();
        fonts.wait();
    }
    {
        // Ended without a wait: the destructor waits.
        FontConfigAhead fonts;
    }
    EXPECT_NE(FcConfigGetCurrent(), nullptr);
}

TEST(FontConfigAheadTest, OnceTheApplicationExistsTextCanBeMeasuredWhileTheThreadFillsTheDatabase) {
    FontConfigAhead fonts;
    fonts.wait();
    fonts.applicationCreated();
    // The frame's first widgets measure text while the thread may still be
    // listing the installed faces.
    QWidget w;
    EXPECT_GT(QFontMetrics(w.font()).horizontalAdvance(QStringLiteral("Tags")), 0);
    fonts.finish();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}
