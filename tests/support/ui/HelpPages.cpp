/*
 * Installs the help pages for a test and checks which page F1 opens. The ASSERT macros leave only
 * the helper they stand in, so the calling test continues after a failure.
 */
#include "HelpPages.h"

#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "app/ui/Help.h"
#include "app/ui/HelpViewer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

void InstallHelpPages() {
    const QString target = globals().helpFile;
    ASSERT_TRUE(QDir().mkpath(target));
    const QDir source(QStringLiteral(DORVEX_SOURCE_DIR "/help/pages"));
    const QStringList files = source.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        const QString copy = target + "/" + f;
        // QFile::copy does not overwrite an existing file.
        QFile::remove(copy);  // a second install in the same test replaces the pages
        ASSERT_TRUE(QFile::copy(source.filePath(f), copy)) << f.toStdString();
    }
}

void ExpectF1OpensPage(QWidget* target, const QString& page) {
    SCOPED_TRACE("F1 on " + target->objectName().toStdString());
    // A viewer left from an earlier check could otherwise pass for the one this key press opens.
    CloseHelp();
    target->setFocus();
    // Focus can arrive later, through the event loop, once the window is active. The key press is
    // delivered at once, so the viewer is expected without a wait.
    ASSERT_TRUE(waitUntil([&] { return target->hasFocus(); }));
    QTest::keyClick(target, Qt::Key_F1);
    HelpViewer* viewer = CurrentHelpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->currentPage(), page);
    CloseHelp();
}
