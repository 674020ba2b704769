// The groups of saved connections: which there are with their counts, a
// group's members, and the one report of the connections that did not open.
#include "connections/ConnectionGroups.h"

#include <gtest/gtest.h>

namespace {

// Builds a connection whose string follows from its caption, so in("a", "US") holds "a=1" and
// belongs to US.
SavedConnection in(const QString& caption, const QString& group) {
    SavedConnection c{caption, caption + QStringLiteral("=1")};
    c.group = group;
    return c;
}

}  // namespace

// US, us and US count as one group of three, and b, which has no group, adds none. The result is
// ordered by name, not by first appearance: EU shards comes first although US opens the list.
TEST(ConnectionGroups, ChoicesCountEachGroupOnceIgnoringCase) {
    const QList<SavedConnection> saved = {in("a", "US"), in("b", ""),          in("c", "EU shards"),
                                          in("d", "us"), in("e", "EU shards"), in("f", "US")};
    const QList<GroupChoice> choices = GroupChoices(saved);
    // Stops the test here on a wrong size, before the entries are indexed.
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].name, QStringLiteral("EU shards"));
    EXPECT_EQ(choices[0].count, 2);
    EXPECT_EQ(choices[1].name, QStringLiteral("US")) << "the first spelling";
    EXPECT_EQ(choices[1].count, 3);
    QStringList members;
    for (const SavedConnection& c : GroupMembers(saved, QStringLiteral("uS")))
        members << c.caption;
    EXPECT_EQ(members, (QStringList{"a", "d", "f"})) << "in the file's order";
    // Connection b has an empty group too, yet asking for the empty name must not return it.
    EXPECT_TRUE(GroupMembers(saved, QString()).isEmpty()) << "no group is not a group";
    EXPECT_TRUE(GroupChoicesOf({QString(), QString()}).isEmpty());
}

TEST(ConnectionGroups, TheReportListsTheFailuresTogetherAndCountsTheCancelled) {
    EXPECT_EQ(GroupProgressText(12, 40), QStringLiteral("12 of 40 connected"));
    struct Case {
        const char* name;
        QList<GroupFailure> failures;
        int cancelled;
        QString expected;
    };
    // The line break inside the first message must turn into a space, so that each failure keeps
    // to one line. A section with nothing to tell is left out along with its heading, and the text
    // ends without a line break.
    const Case cases[] = {
        {"failures",
         {{"eu-7", "could not connect\nto server"}, {"eu-9", "no database"}},
         0,
         "Connected 38 of 40 connections of the group 'EU'.\r\n\r\nNot connected:\r\n"
         "eu-7: could not connect to server\r\neu-9: no database"},
        {"cancelled only",
         {},
         3,
         "Connected 38 of 40 connections of the group 'EU'.\r\n\r\n"
         "Cancelled: 3"},
        {"both",
         {{"eu-7", "refused"}},
         1,
         "Connected 38 of 40 connections of the group 'EU'.\r\n\r\nNot connected:\r\n"
         "eu-7: refused\r\n\r\nCancelled: 1"},
    };
    // 38 and 40 are printed as passed and not worked out from the failures: they stay the same
    // with two failures or three cancelled.
    for (const Case& c : cases)
        EXPECT_EQ(GroupFailuresText(QStringLiteral("EU"), 38, 40, c.failures, c.cancelled),
                  c.expected)
            << c.name;
}
