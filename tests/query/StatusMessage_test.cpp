/*
 * Checks the status line's rules as plain calculations, with no window: composing text and
 * background, box height, elapsed time and paint colours. Each test passes its whole input as
 * arguments, including the previous state and the time of day, so no clock or earlier message
 * affects the result. The combined backgrounds made by appending are also the ones whose paint is
 * checked at the end.
 */
#include "query/StatusMessage.h"

#include <gtest/gtest.h>

// With append false, the old text and its Error background are both dropped and nothing is
// combined.
TEST(StatusMessage, NewMessageCarriesTheTimeAndItsColour) {
    const StatusState s =
        ComposeStatus({QStringLiteral("old"), StatusColour::Error}, QStringLiteral("3 record(s)."),
                      StatusColour::Records, false, QTime(14, 3, 7));
    EXPECT_EQ(s.background, StatusColour::Records);
    EXPECT_TRUE(s.text.startsWith(QLatin1Char('['))) << s.text.toStdString();
    EXPECT_TRUE(s.text.endsWith(QStringLiteral("]  3 record(s)."))) << s.text.toStdString();
    EXPECT_FALSE(s.text.contains(QStringLiteral("UTC")));
}

TEST(StatusMessage, AppendedMessageOrsTheBackground) {
    // Interrupted appended to a blue records message gives RGB(127, 0, 191).
    const StatusState s =
        ComposeStatus({QStringLiteral("[t]  5 record(s)."), StatusColour::Records},
                      QStringLiteral("[Interrupted]"), StatusColour::DarkRed, true, QTime());
    // Red sits in the lowest byte and blue in the highest: 0xBF is 191 blue, 0x7F is 127 red.
    EXPECT_EQ(s.background, 0xBF007Fu);
    // An appended message gets one space before it and no time of its own, so the invalid QTime
    // passed here never shows.
    EXPECT_EQ(s.text, QStringLiteral("[t]  5 record(s). [Interrupted]"));
}

TEST(StatusMessage, HeightRule) {
    struct Case {
        bool expand;
        int inner, top, lines, expected;
    };
    // A line takes 240 and the frame 90, so five lines need 5 * 240 + 90 = 1290. Twenty would need
    // 4890, but the cap with inner 2000 and top 360 is 2000 - 360 - 240 = 1400. With inner 500
    // that cap is negative and the minimum of 330 wins.
    const Case cases[] = {
        {false, 6000, 360, 10, 330},  // not expanded: one line
        {true, 6000, 360, 1, 330},    // 240 + 90
        {true, 6000, 360, 5, 1290},   // fits
        {true, 2000, 360, 20, 1400},  // capped at the window
        {true, 500, 360, 20, 330},    // never below 330
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusHeight(c.expand, c.inner, c.top, c.lines), c.expected) << c.lines;
}

TEST(StatusMessage, ElapsedTextWrapsAfterADay) {
    EXPECT_EQ(ElapsedText(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(ElapsedText(67'999), QStringLiteral("00:01:07"));
    // 90125 seconds less one day of 86400 leaves 3725, which is 1 h 2 min 5 s. Part seconds are
    // dropped, not rounded, as 67'999 ms above shows.
    EXPECT_EQ(ElapsedText((25LL * 3600 + 125) * 1000), QStringLiteral("01:02:05"));
}

TEST(StatusMessage, TextIsWhiteAndASelectionShowsReversed) {
    // Every background of the status table, alone and combined by appending.
    const quint32 backgrounds[] = {
        StatusColour::Black,
        StatusColour::DarkRed,
        StatusColour::Error,
        StatusColour::Records,
        StatusColour::Affected,
        StatusColour::Completed,
        StatusColour::Records | StatusColour::DarkRed,
        StatusColour::Affected | StatusColour::Warnings,
        StatusColour::Records | StatusColour::Warnings,
    };
    for (const quint32 back : backgrounds) {
        const StatusPaint paint = StatusColours(back);
        EXPECT_EQ(paint.back, back);
        EXPECT_EQ(paint.text, 0xFFFFFFu);
        EXPECT_EQ(paint.selectionBack, 0xFFFFFFu);
        EXPECT_EQ(paint.selectionText, back);
    }
}
