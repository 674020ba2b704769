/*
 * Checks the list of executed statements behind the requery, back and forward buttons, and the
 * one-line summary of a statement used in their tooltips and menus. A statement enters through
 * record: position -1 means a new one, any other position a re-run of that entry, which also
 * becomes the current one. The buttons and menu items are then worked out from the current
 * position and the entries around it, so the tests first record statements, then step back where
 * needed, and only then read the buttons or menus.
 */
#include "query/History.h"

#include <gtest/gtest.h>

namespace {

QString sql(int n) {
    return QStringLiteral("SELECT %1").arg(n);
}

// The tagged and the executed text are the same here, so different numbers make different entries
// and a repeated number refreshes the current one.
void addNew(History& h, int n, quint32 kinds = 0, int records = 1) {
    h.record(-1, sql(n), sql(n), kinds, records);
}

}  // namespace

TEST(History, StartsEmptyWithEverythingDisabled) {
    History h;
    EXPECT_EQ(h.position(), -1);
    EXPECT_EQ(h.count(), 0);
    const HistoryButtons b = h.buttons();
    EXPECT_FALSE(b.requeryEnabled);
    EXPECT_FALSE(b.requeryTagsVisible);
    EXPECT_FALSE(b.backEnabled);
    EXPECT_FALSE(b.forwardEnabled);
    EXPECT_FALSE(b.forwardTagsVisible);
}

TEST(History, ThirtyThreeStatementsKeepTheNewestThirtyTwo) {
    History h;
    int backEnabledInARow = 0;
    for (int n = 1; n <= 33; ++n)
        addNew(h, n);
    EXPECT_EQ(h.count(), 32);
    EXPECT_EQ(h.position(), 31);
    // Statement 1 was dropped, so position 0 holds SELECT 2 and position 31 holds SELECT 33.
    for (int p = 0; p < 32; ++p)
        EXPECT_EQ(h.at(p).executedSql, sql(p + 2)) << p;
    // Walking back re-runs each entry; a re-run that returns records moves there.
    while (h.buttons().backEnabled) {
        const int target = h.position() - 1;
        // Recording the entry's own texts at its position moves there without adding or dropping
        // entries; otherwise the loop would not reach the start after 31 steps.
        h.record(target, h.at(target).taggedSql, h.at(target).executedSql, 0, 1);
        ++backEnabledInARow;
    }
    EXPECT_EQ(backEnabledInARow, 31);
    EXPECT_EQ(h.position(), 0);
}

TEST(History, NewStatementAfterBackDropsLaterEntries) {
    History h;
    for (int n = 0; n < 5; ++n)
        addNew(h, n);
    // Position 4 still exists after this step. The new statement then takes its place, so the
    // count stays 5 and nothing is left to go forward to.
    h.record(3, sql(3), sql(3), 0, 1);  // Back to position 3
    addNew(h, 99);
    EXPECT_EQ(h.position(), 4);
    EXPECT_EQ(h.count(), 5);
    EXPECT_EQ(h.at(4).executedSql, sql(99));
    EXPECT_FALSE(h.buttons().forwardEnabled);
}

TEST(History, TheSameStatementTwiceRefreshesOneEntry) {
    History h;
    addNew(h, 1, 0, 10);
    addNew(h, 1, 0, 12);
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(h.current().recordCount, 12);
    // Same executed text but other tagged text is a new entry.
    h.record(-1, QStringLiteral("SELECT <%=ID%>"), sql(1), 1, 3);
    // An entry is the same only if both texts agree.
    EXPECT_EQ(h.count(), 2);
}

TEST(History, ResubstitutedRerunKeepsTaggedSqlAndKinds) {
    History h;
    h.record(-1, QStringLiteral("WHERE id IN {%=ID%}"), QStringLiteral("WHERE id IN (1, 2)"), 1, 2);
    // The re-run at position 0 passes new executed text, kinds 0 and another count. The entry
    // takes the text and the count but keeps kinds 1, because a statement whose tags were already
    // replaced must still offer to replace them again.
    h.record(0, QStringLiteral("WHERE id IN {%=ID%}"), QStringLiteral("WHERE id IN (5)"), 0, 1);
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(h.current().executedSql, QStringLiteral("WHERE id IN (5)"));
    EXPECT_EQ(h.current().taggedSql, QStringLiteral("WHERE id IN {%=ID%}"));
    EXPECT_EQ(h.current().tagKinds, 1u);
    EXPECT_EQ(h.current().recordCount, 1);
}

TEST(History, ButtonColoursAndTooltipsFollowTheEntries) {
    struct Case {
        quint32 kinds;
        bool visible;
        quint32 colour;
    };
    // Kinds are bits. With none set the button is hidden and its colour is not checked. Bit 1
    // alone gives 0x00FF00, bit 1 with others (3, 5) gives 0x00FFFF, and other bits without it (2,
    // 4, 6) give 0xFFFF00.
    const Case cases[] = {
        {0, false, 0},       {1, true, 0x00FF00}, {3, true, 0x00FFFF}, {5, true, 0x00FFFF},
        {2, true, 0xFFFF00}, {4, true, 0xFFFF00}, {6, true, 0xFFFF00},
    };
    for (const Case& c : cases) {
        History h;
        addNew(h, 1, c.kinds);
        const HistoryButtons b = h.buttons();
        EXPECT_TRUE(b.requeryEnabled);
        EXPECT_EQ(b.requeryTagsVisible, c.visible) << c.kinds;
        if (c.visible) {
            EXPECT_EQ(b.requeryTagsColour, c.colour) << c.kinds;
        }
    }

    History h;
    addNew(h, 1, 0, 7);
    addNew(h, 2, 1, 8);
    addNew(h, 3, 3, 9);
    // From position 1 the back button describes entry 0 with its 7 records, and the forward
    // buttons describe entry 2 with 9 records and kinds 3, hence the colour 0x00FFFF.
    h.record(1, sql(2), sql(2), 0, 8);  // back to the middle entry
    const HistoryButtons b = h.buttons();
    EXPECT_TRUE(b.backEnabled);
    EXPECT_EQ(*b.backTooltip, QStringLiteral("Back to 7 record(s) of: SELECT 1"));
    EXPECT_TRUE(b.forwardEnabled);
    EXPECT_EQ(*b.forwardTooltip, QStringLiteral("Forward to 9 record(s) of: SELECT 3"));
    EXPECT_TRUE(b.forwardTagsVisible);
    EXPECT_EQ(b.forwardTagsTooltip, QStringLiteral("Forward (resubstitute tags) to: SELECT 3"));
    EXPECT_EQ(b.forwardTagsColour, 0x00FFFFu);
    // With no entry to go back to, the tooltip is absent rather than an empty text.
    EXPECT_FALSE(History().buttons().backTooltip.has_value());
}

TEST(History, MenuListsUpToEightNearestEntries) {
    History h;
    // Entry n holds SELECT n with n records, so the caption shows the same number twice.
    for (int n = 0; n < 12; ++n)
        addNew(h, n, 0, n);
    h.record(10, sql(10), sql(10), 0, 10);
    const auto back = h.menuItems(false);
    ASSERT_EQ(back.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(back[i].offset, -(i + 1));
        // The nearest entry comes first: from position 10, offset -1 is SELECT 9 and offset -8 is
        // SELECT 2. Entries 1 and 0 are beyond the limit of eight.
        EXPECT_EQ(back[i].caption, QStringLiteral("SELECT %1   [%1]").arg(9 - i));
    }
    const auto forward = h.menuItems(true);
    ASSERT_EQ(forward.size(), 1);
    EXPECT_EQ(forward[0].offset, 1);

    // From position 1 only entry 0 lies behind, so the menu is shorter than its limit.
    h.record(1, sql(1), sql(1), 0, 1);
    EXPECT_EQ(h.menuItems(false).size(), 1);
}

TEST(SqlSummary, ShortensAndFlattens) {
    const QString eighty(80, QLatin1Char('x'));
    EXPECT_EQ(SqlSummary(eighty), eighty);
    // Exactly 80 characters stay whole; the 81st is cut and three dots are added after the 80 that
    // remain.
    EXPECT_EQ(SqlSummary(eighty + QLatin1Char('y')), eighty + QStringLiteral("..."));
    EXPECT_EQ(SqlSummary(QStringLiteral("SELECT *\r\nFROM t")), QStringLiteral("SELECT *  FROM t"));
    EXPECT_EQ(SqlSummary(QStringLiteral("a\tb")), QStringLiteral("a b"));
}

TEST(SqlSummary, EveryKindOfLineBreakBecomesTwoSpaces) {
    struct Case {
        const char* text;
        const char* summary;
    };
    // A carriage return followed by a line feed is one break and gives two spaces, not four; two
    // breaks in a row give four.
    const Case cases[] = {
        {"SELECT *\nFROM t", "SELECT *  FROM t"},  // as the editor hands it over
        {"SELECT *\rFROM t", "SELECT *  FROM t"},
        {"SELECT *\r\nFROM t\nWHERE a = 1", "SELECT *  FROM t  WHERE a = 1"},
        {"a\n\nb", "a    b"},
        {"a\r\n\r\nb", "a    b"},
        {"\n", "  "},
    };
    for (const Case& c : cases) {
        const QString summary = SqlSummary(QString::fromLatin1(c.text));
        EXPECT_EQ(summary, QString::fromLatin1(c.summary)) << c.text;
        EXPECT_FALSE(summary.contains(QLatin1Char('\n')) || summary.contains(QLatin1Char('\r')));
    }
    // The break counts in the 80 characters.
    const QString line(79, QLatin1Char('x'));
    // The break becomes two spaces before the text is cut: 79 characters and the first space make
    // 80, and the second space and FROM fall away.
    EXPECT_EQ(SqlSummary(line + QStringLiteral("\nFROM")), line + QStringLiteral(" ..."));
}

TEST(History, TooltipsAndMenuCaptionsOfAMultiLineStatementStayOnOneLine) {
    History h;
    h.record(-1, QStringLiteral("SELECT a\nFROM t"), QStringLiteral("SELECT a\nFROM t"), 1, 4);
    // This second entry makes the first one the target of the back button, whose tooltip and menu
    // caption are read below.
    h.record(-1, QStringLiteral("SELECT b\nFROM t"), QStringLiteral("SELECT b\nFROM t"), 0, 2);
    const HistoryButtons b = h.buttons();
    ASSERT_TRUE(b.backTooltip.has_value());
    EXPECT_EQ(*b.backTooltip, QStringLiteral("Back to 4 record(s) of: SELECT a  FROM t"));
    const QVector<HistoryMenuItem> items = h.menuItems(false);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].caption, QStringLiteral("SELECT a  FROM t   [4]"));
}
