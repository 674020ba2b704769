/*
 * Checks the help system on two levels: the page files in the source tree, read straight from
 * disk, and the viewer window that HelpTopic, HelpContents and HelpIndex open. The tests reach
 * that window through CurrentHelpViewer, which returns process-wide state, so the fixture closes
 * it after each test. InstallHelpPages has to run before a topic can open; without it the calls
 * leave the viewer null. Child widgets are looked up by object name and their signals emitted
 * directly, so renaming a widget breaks these tests.
 */
#include "app/ui/Help.h"
#include "HelpPages.h"
#include "ModalDriver.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "app/HelpTopics.h"
#include "app/ui/HelpViewer.h"
#include "app/ui/MessageDialog.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>

namespace {

class HelpTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ended the test early. A viewer left open would break
    // UnknownTopicOrMissingFolderIsIgnored, which starts by expecting none.
    void TearDown() override { CloseHelp(); }
};

}  // namespace

TEST_F(HelpTest, EveryTopicOfTheProgramHasAPage) {
    const HelpTopics topics = HelpTopics::load(QStringLiteral(DORVEX_SOURCE_DIR "/help/pages"));
    // Listed by hand, so a new context number is checked here only after it is added; the loop
    // over entries() below covers whatever load found.
    const int contexts[] = {1300, 1304, 1310, 1311, 1312, 1313, 8203, 8309, 8310, 8403, 8404,
                            8405, 8602, 8701, 8702, 8703, 8704, 8705, 8706, 8707, 8708, 8709,
                            8710, 8711, 8800, 8812, 8813, 8814, 8815, 8816, 9100, 9200};
    for (int c : contexts) {
        const HelpTopicEntry* e = topics.byContext(c);
        ASSERT_NE(e, nullptr) << c;
        EXPECT_FALSE(topics.pagePath(e->page).isEmpty()) << e->page.toStdString();
        EXPECT_FALSE(e->title.isEmpty());
    }
    for (const HelpTopicEntry& e : topics.entries())
        EXPECT_FALSE(topics.pagePath(e.page).isEmpty()) << e.page.toStdString();
    EXPECT_FALSE(topics.pagePath(HelpTopics::contentsPage()).isEmpty());
    EXPECT_FALSE(topics.pagePath(HelpTopics::indexPage()).isEmpty());
}

// Every page is listed in the contents and in the index, and every link of
// every page leads to a page that is there.
TEST_F(HelpTest, EveryPageIsInTheContentsAndTheIndexAndNoLinkIsBroken) {
    const QString folder = QStringLiteral(DORVEX_SOURCE_DIR "/help/pages");
    const HelpTopics topics = HelpTopics::load(folder);
    const auto read = [&folder](const QString& page) {
        QFile f(folder + QLatin1Char('/') + page);
        // EXPECT and not ASSERT, since ASSERT needs a function returning void. A contents page
        // that cannot be opened reads as empty text and so fails the link checks below as well.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << page.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    const QString contents = read(HelpTopics::contentsPage());
    const QString index = read(HelpTopics::indexPage());
    for (const HelpTopicEntry& e : topics.entries()) {
        // The two listing pages need not link to themselves or to each other.
        if (e.page == HelpTopics::contentsPage() || e.page == HelpTopics::indexPage())
            continue;
        // Both quotes are part of the match, so href="notices.html" counts but
        // href="notices.html#top" does not.
        const QString link = QStringLiteral("href=\"%1\"").arg(e.page);
        EXPECT_TRUE(contents.contains(link)) << "contents lacks " << e.page.toStdString();
        EXPECT_TRUE(index.contains(link)) << "index lacks " << e.page.toStdString();
    }
    // Captures up to the closing quote or a #, so a.html#part is checked as a.html, and a link
    // that is only #part does not match at all.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& page : QDir(folder).entryList({QStringLiteral("*.html")}, QDir::Files)) {
        for (auto m = href.globalMatch(read(page)); m.hasNext();) {
            // Taken relative to the help folder, so a web address in a page would be reported as a
            // broken link.
            const QString target = m.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + target))
                << page.toStdString() << " links to " << target.toStdString();
        }
    }
}

TEST_F(HelpTest, TopicOpensItsPage) {
    InstallHelpPages();
    HelpTopic(1300);
    HelpViewer* v = CurrentHelpViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->currentPage(), QStringLiteral("database-window.html"));
    EXPECT_EQ(v->currentTitle(), QStringLiteral("The Database window"));
    auto* page = v->findChild<QTextBrowser*>(QStringLiteral("txtPage"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->toPlainText().contains(QStringLiteral("Database window")));
    EXPECT_EQ(v->objectName(), QStringLiteral("frmHelp"));

    // A second topic reuses the window.
    HelpTopic(9200);
    EXPECT_EQ(CurrentHelpViewer(), v);
    EXPECT_EQ(v->currentPage(), QStringLiteral("notices.html"));
}

TEST_F(HelpTest, UnknownTopicOrMissingFolderIsIgnored) {
    HelpTopic(9100);  // no help folder yet
    EXPECT_EQ(CurrentHelpViewer(), nullptr);
    HelpContents();
    HelpIndex();
    EXPECT_EQ(CurrentHelpViewer(), nullptr);

    InstallHelpPages();
    // With pages installed, a null viewer now comes from the number being unknown, not from the
    // missing folder.
    HelpTopic(4242);
    EXPECT_EQ(CurrentHelpViewer(), nullptr);
    HelpTopic(0);
    EXPECT_EQ(CurrentHelpViewer(), nullptr);

    // A listed page whose file is gone changes nothing either.
    HelpTopic(8602);
    // The page of 8602, large-values.html, is the baseline: the two failing calls below must leave
    // it showing.
    ASSERT_NE(CurrentHelpViewer(), nullptr);
    ASSERT_TRUE(QFile::remove(globals().helpFile + "/notices.html"));
    HelpTopic(9200);
    EXPECT_EQ(CurrentHelpViewer()->currentPage(), QStringLiteral("large-values.html"));
    // And a folder without topics leaves the open viewer alone.
    ShowHelpTopic(testFolder() + "/elsewhere", 1300);
    EXPECT_EQ(CurrentHelpViewer()->currentPage(), QStringLiteral("large-values.html"));
}

TEST_F(HelpTest, ContentsAndIndexListTheTopics) {
    InstallHelpPages();
    HelpContents();
    HelpViewer* v = CurrentHelpViewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->currentPage(), QStringLiteral("contents.html"));
    auto* tabs = v->findChild<QTabWidget*>(QStringLiteral("tabHelp"));
    auto* contents = v->findChild<QListWidget*>(QStringLiteral("lstContents"));
    auto* index = v->findChild<QListWidget*>(QStringLiteral("lstIndex"));
    auto* filter = v->findChild<QLineEdit*>(QStringLiteral("txtIndex"));
    ASSERT_TRUE(tabs && contents && index && filter);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(contents->item(0)->text(), QStringLiteral("Contents"));
    EXPECT_GT(contents->count(), 18);

    // Choosing an entry shows its page.
    for (int i = 0; i < contents->count(); ++i)
        if (contents->item(i)->text() == QStringLiteral("Build Vocabulary"))
            emit contents->itemActivated(contents->item(i));
    EXPECT_EQ(v->currentPage(), QStringLiteral("build-vocabulary.html"));

    // Works on the window that HelpContents opened, so v and the widget pointers found above
    // remain valid.
    HelpIndex();
    EXPECT_EQ(v->currentPage(), QStringLiteral("index.html"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    // The index is sorted and narrowed by the keyword typed.
    for (int i = 1; i < index->count(); ++i)
        EXPECT_LE(QString::compare(index->item(i - 1)->text(), index->item(i)->text(),
                                   Qt::CaseInsensitive),
                  0);
    // setText emits textChanged but not textEdited, so the narrowing must not depend on the
    // latter. Entries that do not match stay in the list as hidden items, which is why count()
    // cannot tell what is shown.
    filter->setText(QStringLiteral("csv"));
    QStringList shown;
    for (int i = 0; i < index->count(); ++i)
        if (!index->item(i)->isHidden())
            shown << index->item(i)->text();
    EXPECT_EQ(shown, QStringList({"Records as CSV", "Records as quoted CSV"}));
    emit filter->returnPressed();
    EXPECT_EQ(v->currentPage(), QStringLiteral("convert-csv.html"));
}

TEST_F(HelpTest, LinksBetweenPagesAreFollowed) {
    InstallHelpPages();
    HelpContents();
    HelpViewer* v = CurrentHelpViewer();
    auto* page = v->findChild<QTextBrowser*>(QStringLiteral("txtPage"));
    emit page->anchorClicked(QUrl(QStringLiteral("unique-rows.html")));
    EXPECT_EQ(v->currentPage(), QStringLiteral("unique-rows.html"));
    // Neither a page that does not exist nor a web address may move the viewer, so
    // unique-rows.html stays current through both clicks.
    emit page->anchorClicked(QUrl(QStringLiteral("nothing-here.html")));
    EXPECT_EQ(v->currentPage(), QStringLiteral("unique-rows.html"));
    emit page->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(v->currentPage(), QStringLiteral("unique-rows.html"));
}

TEST_F(HelpTest, ClosingTheViewerForgetsIt) {
    InstallHelpPages();
    HelpTopic(9100);
    ASSERT_NE(CurrentHelpViewer(), nullptr);
    CurrentHelpViewer()->close();  // deletes itself
    // Deferred deletion normally waits for the event loop, which is not running here, so the
    // pending delete is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CurrentHelpViewer(), nullptr);
    HelpTopic(9100);
    ASSERT_NE(CurrentHelpViewer(), nullptr);
    EXPECT_TRUE(CurrentHelpViewer()->isVisible());
}
