/*
 * Checks how the lines of a topic index become entries and how these are looked up. One test hands
 * text straight to HelpTopics::parse; the other writes an index and one page to disk, loads the
 * folder and searches it by context and by page.
 */
#include "app/HelpTopics.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

TEST(HelpTopics, ParsesContextPageAndTitle) {
    // Three of the eleven lines survive. Dropped are the comment, the blank line, the context that
    // is no number, the written 0, both pages with a slash, the page starting with a point and the
    // line with a single word.
    const QList<HelpTopicEntry> e =
        HelpTopics::parse(QStringLiteral("# context page title\n"
                                         "- contents.html Contents\r\n"
                                         "9100   questions.html   Questions of the program\n"
                                         "\n"
                                         "  8701 csv.html\n"
                                         "x bad.html Not a number\n"
                                         "0 zero.html Zero is no context\n"
                                         "1300 ../escape.html Outside the folder\n"
                                         "1301 sub/page.html In a subfolder\n"
                                         "1302 .hidden.html Hidden\n"
                                         "lonely\n"));
    ASSERT_EQ(e.size(), 3);
    // A dash stands for context 0.
    EXPECT_EQ(e[0].context, 0);
    EXPECT_EQ(e[0].page, QStringLiteral("contents.html"));
    EXPECT_EQ(e[0].title, QStringLiteral("Contents"));
    EXPECT_EQ(e[1].context, 9100);
    EXPECT_EQ(e[1].page, QStringLiteral("questions.html"));
    EXPECT_EQ(e[1].title, QStringLiteral("Questions of the program"));
    EXPECT_EQ(e[2].context, 8701);
    // Without a title the page name takes its place.
    EXPECT_EQ(e[2].title, QStringLiteral("csv.html"));
}

TEST(HelpTopics, FindsTopicsAndExistingPages) {
    const QString folder = testFolder() + "/help";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile index(folder + "/topics.txt");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("9100 questions.html Questions\n9200 gone.html Missing page\n");
    // Closing flushes the buffered text, which load reads from disk.
    index.close();
    QFile page(folder + "/questions.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>Questions</p>");
    page.close();

    const HelpTopics t = HelpTopics::load(folder);
    ASSERT_EQ(t.entries().size(), 2);
    ASSERT_NE(t.byContext(9100), nullptr);
    EXPECT_EQ(t.byContext(9100)->page, QStringLiteral("questions.html"));
    EXPECT_EQ(t.byContext(1), nullptr);
    EXPECT_EQ(t.byContext(0), nullptr);
    EXPECT_EQ(t.pagePath("questions.html"), folder + "/questions.html");
    // gone.html is listed but was not written: its entry is found, yet its path is empty.
    EXPECT_TRUE(t.pagePath("gone.html").isEmpty());
    EXPECT_EQ(t.byPage("gone.html")->context, 9200);

    EXPECT_TRUE(HelpTopics::load(testFolder() + "/nowhere").entries().isEmpty());
    EXPECT_TRUE(HelpTopics::load(QString()).entries().isEmpty());
}
