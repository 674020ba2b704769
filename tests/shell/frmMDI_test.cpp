/*
 * Drives the main frame through its menus, sidebar and window area, and reads the outcome from the
 * widgets and from the prompts that were recorded. A test gets a fresh frame that is neither shown
 * nor loaded, and one that needs real geometry or focus shows it first. Small child widgets stand
 * in for the SQL and Database windows, so closing, tiling and listing can be tested without a
 * database. Answers to prompts have to be scripted before the action that asks. Sidebar sizes are
 * checked in twips, at 15 to a pixel.
 */
#include "shell/frmMDI.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/AppGlobals.h"
#include "app/HelpText.h"
#include "app/HelpTopics.h"
#include "app/ui/Help.h"
#include "app/ui/HelpViewer.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "schema/ui/SchemaBrowser.h"
#include "shell/Sidebar.h"
#include "shell/dlgAbout.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// A child window that refuses to close while it is told to, like the SQL
// window with unsaved text.
class Child : public QWidget {
public:
    explicit Child(const QString& title, bool refuse = false) : refuse(refuse) {
        setWindowTitle(title);
    }
    // Read anew at every close request, so a test can let the window go later by clearing it.
    bool refuse;
    // Counts refused requests as well as accepted ones.
    int closeRequests = 0;

protected:
    // An ignored close event is how a child vetoes the closing of the frame around it.
    void closeEvent(QCloseEvent* e) override {
        ++closeRequests;
        if (refuse)
            e->ignore();
        else
            e->accept();
    }
};

// The portable form spells the keys alike on every platform and in every language, so it can be
// compared with literals.
QString shown(const QKeySequence& k) {
    return k.toString(QKeySequence::PortableText);
}

// Sends a mouse move over the sidebar at x pixels from its left edge.
void moveOver(QWidget* w, int x, Qt::MouseButtons buttons) {
    // The height of 40 is arbitrary, as the splitter depends on x alone. A move is caused by no
    // button, so that argument is NoButton, while the held buttons go in the next one.
    const QPointF local(x, 40);
    QMouseEvent move(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// Leaves the frame hidden and without its SQL window. That is the state in which the tests of
// disabled commands and of a missing SQL window need it.
class FrameTest : public ::testing::Test {
protected:
    std::unique_ptr<frmMDI> frame = std::make_unique<frmMDI>();
};

}  // namespace

// MDI() must follow the frame's lifetime and give null afterwards, instead of a pointer to a
// destroyed frame.
TEST_F(FrameTest, IsTheProgramsFrameTitledDorvex) {
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Dorvex"));
    EXPECT_EQ(frame->objectName(), QStringLiteral("frmMDI"));
    EXPECT_EQ(MDI(), frame.get());
    EXPECT_EQ(frame->centralWidget()->findChild<QMdiArea*>(), frame->mdiArea());
    frame.reset();
    EXPECT_EQ(MDI(), nullptr);
}

// Compares the whole menu bar with a table, in order. Adding, moving or renaming an item therefore
// needs the same change in the table. An empty shortcut in the table requires that the item has
// none.
TEST_F(FrameTest, MenuBarHoldsEveryMenuItemCaptionAndShortcut) {
    struct Item {
        const char* caption;  // "-" for a separator
        const char* shortcut;
        const char* name;
    };
    struct Menu {
        const char* caption;
        std::vector<Item> items;
    };
    const std::vector<Menu> expected = {
        {"&File",
         {{"&New", "Ctrl+N", "mnuFileNew"},
          {"&Open...", "Ctrl+O", "mnuFileOpen"},
          {"Open &Database File...", "Ctrl+Shift+O", "mnuFileOpenDatabase"},
          {"&Save", "Ctrl+S", "mnuFileSave"},
          {"Save &As...", "", "mnuFileSaveAs"},
          {"-", "", ""},
          {"E&xit", "", "mnuFileExit"}}},
        {"&Database",
         {{"&Execute SQL", "F5", "mnuDatabaseExecute"},
          {"&Preview SQL", "Shift+F5", "mnuDatabasePreview"},
          {"Execute &Statement", "Ctrl+Return", "mnuDatabaseExecuteStatement"},
          {"Preview S&tatement", "Ctrl+Shift+Return", "mnuDatabasePreviewStatement"},
          {"-", "", ""},
          {"Execute on &All at Once", "F9", "mnuDatabaseExecuteAll"},
          {"Previe&w on All at Once", "Shift+F9", "mnuDatabasePreviewAll"},
          {"Ca&ncel All", "", "mnuDatabaseCancelAll"},
          {"Co&mpare Results", "", "mnuDatabaseCompare"},
          {"Show All &Records Together", "Ctrl+Shift+T", "mnuDatabaseTogether"},
          {"-", "", ""},
          {"&Connect...", "", "mnuDatabaseConnect"},
          {"Connect &Group...", "Ctrl+Shift+K", "mnuDatabaseConnectGroup"}}},
        {"&Edit",
         {{"&Word Wrap", "Ctrl+W", "mnuEditWordWrap"},
          {"-", "", ""},
          {"&Vocabulary...", "", "mnuEditVocabulary"}}},
        {"&Window",
         {{"&New Instance", "", "mnuNewInstance"},
          {"&Sidebar", "F8", "mnuWindowSidebar"},
          {"-", "", ""},
          {"Tile &Horizontally", "", "mnuWindowTileHoriz"},
          {"Tile &Vertically", "", "mnuWindowTileVert"},
          {"Ta&bbed View", "", "mnuWindowTabbed"},
          {"Close Gro&up...", "", "mnuWindowCloseGroup"}}},
        {"&Help",
         {{"&Contents", "", "mnuHelpContents"},
          {"&Index", "", "mnuHelpIndex"},
          {"-", "", ""},
          {"&Keyboard Shortcuts", "", "mnuHelpShortcuts"},
          {"-", "", ""},
          {"&About Dorvex", "", "mnuHelpAbout"}}},
    };
    const QList<QAction*> bar = frame->menuBar()->actions();
    // The sizes are asserted before any indexing, so a missing menu or item stops the test rather
    // than reading past the end.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(expected.size()));
    for (size_t m = 0; m < expected.size(); ++m) {
        SCOPED_TRACE(expected[m].caption);
        EXPECT_EQ(bar[m]->text().toStdString(), expected[m].caption);
        ASSERT_NE(bar[m]->menu(), nullptr);
        const QList<QAction*> items = bar[m]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Item& want = expected[m].items[i];
            SCOPED_TRACE(want.caption);
            // A separator has no caption, shortcut or name worth comparing, so the rest of the row
            // is skipped.
            if (std::string(want.caption) == "-") {
                EXPECT_TRUE(items[i]->isSeparator());
                continue;
            }
            EXPECT_EQ(items[i]->text().toStdString(), want.caption);
            EXPECT_EQ(shown(items[i]->shortcut()).toStdString(), want.shortcut);
            EXPECT_EQ(items[i]->objectName().toStdString(), want.name);
        }
    }
}

// Without a SQL window the commands that work on its text stay disabled, while those that the
// frame can carry out alone are enabled from the start.
TEST_F(FrameTest, ItemsOfCommandsNotYetInTheFrameAreDisabled) {
    for (QAction* item :
         {frame->mnuFileNew, frame->mnuFileOpen, frame->mnuFileSave, frame->mnuFileSaveAs,
          frame->mnuDatabaseExecute, frame->mnuDatabasePreview, frame->mnuDatabaseExecuteStatement,
          frame->mnuDatabasePreviewStatement, frame->mnuDatabaseExecuteAll,
          frame->mnuDatabasePreviewAll, frame->mnuDatabaseCancelAll, frame->mnuDatabaseCompare,
          frame->mnuEditWordWrap})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    for (QAction* item :
         {frame->mnuFileOpenDatabase, frame->mnuFileExit, frame->mnuDatabaseConnect,
          frame->mnuEditVocabulary, frame->mnuNewInstance, frame->mnuWindowSidebar,
          frame->mnuWindowTileHoriz, frame->mnuWindowTileVert, frame->mnuHelpContents,
          frame->mnuHelpIndex, frame->mnuHelpShortcuts, frame->mnuHelpAbout})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

TEST_F(FrameTest, VocabularyItemEditsTheCustomWordsInTheTextWindow) {
    // Scripts an accepted edit that returns this text, which the menu item must then write to the
    // vocabulary file.
    scripted().answerShowText(true, QStringLiteral("alpha\r\n"));
    frame->mnuEditVocabulary->trigger();
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    EXPECT_EQ(scripted().last().helpContext, 8309);
    EXPECT_TRUE(scripted().last().editable);
    QFile file(globals().vocabFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the comparison also proves that the line end
    // is written as CR LF, once.
    EXPECT_EQ(file.readAll(), QByteArray("alpha\r\n"));
}

TEST_F(FrameTest, ContextMenusExistOutsideTheBar) {
    const QList<QAction*> bar = frame->menuBar()->actions();
    struct Popup {
        QMenu* menu;
        const char* title;
    };
    for (const Popup p :
         {Popup{frame->menuPopupDatabase, "Database"}, Popup{frame->menuPopupTable, "Table"},
          Popup{frame->menuPopupField, "Field"}, Popup{frame->menuPopupTags, "Tags"}}) {
        ASSERT_NE(p.menu, nullptr);
        EXPECT_EQ(p.menu->title().toStdString(), p.title);
        // Popup menus belong to the frame but must not turn up in the bar, where they would be
        // opened without a clicked item to act on.
        EXPECT_FALSE(bar.contains(p.menu->menuAction())) << p.title;
    }
}

// Two separate counters: ids only go up and are not shared between frames, whereas the window
// count falls again when a window is destroyed.
TEST_F(FrameTest, GetNextIdCountsFromOneAndDatabaseWindowCountStartsAtZero) {
    EXPECT_EQ(frame->DBWindowCount(), 0);
    EXPECT_EQ(frame->GetNextID(), 1);
    EXPECT_EQ(frame->GetNextID(), 2);
    EXPECT_EQ(frame->GetNextID(), 3);
    // Each Database window counts from its load to its unload, connected or not.
    std::unique_ptr<frmRecords> first(frame->NewDatabaseWindow());
    std::unique_ptr<frmRecords> second(frame->NewDatabaseWindow());
    EXPECT_EQ(frame->DBWindowCount(), 2);
    first.reset();
    EXPECT_EQ(frame->DBWindowCount(), 1);
    second.reset();
    EXPECT_EQ(frame->DBWindowCount(), 0);
    // A second frame starts its own count.
    frmMDI other;
    EXPECT_EQ(other.GetNextID(), 1);
}

TEST_F(FrameTest, SidebarHoldsItsControls) {
    Sidebar* box = frame->box;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QStringLiteral("box"));
    EXPECT_EQ(box->cmdCloseBox->text(), QStringLiteral("X"));
    EXPECT_EQ(box->cmdCloseBox->toolTip(), QStringLiteral("Close Sidebar"));
    // At 15 twips to a pixel, 255 / 15 = 17.
    EXPECT_EQ(box->cmdCloseBox->size(), QSize(17, 17));  // 255 twips
    EXPECT_EQ(box->cmdAddTag->toolTip(), QStringLiteral("Add tag (Ins)"));
    EXPECT_EQ(box->cmdRemoveTag->toolTip(), QStringLiteral("Remove tag (Del)"));
    EXPECT_EQ(box->cboTagValue->toolTip(), QStringLiteral("Selected tag value"));
    // Hidden until a tag is clicked, and editable from then on (the tags
    // sidebar's tests type into it).
    EXPECT_TRUE(box->cboTagValue->isHidden());
    EXPECT_EQ(box->lsvTags->columnCount(), 2);
    EXPECT_EQ(box->lsvTags->headerItem()->text(0), QStringLiteral("Tag"));
    EXPECT_EQ(box->lsvTags->headerItem()->text(1), QStringLiteral("Value"));
    EXPECT_EQ(box->lsvTags->topLevelItemCount(), 0);
    // Both lists start empty, since no tag was added and no database is connected.
    EXPECT_EQ(box->trvBrowser->model()->rowCount(), 0);
    EXPECT_EQ(box->lsvTags->parentWidget(), box->fraTags);
    EXPECT_EQ(box->cboTagValue->parentWidget(), box->fraTags);
    // Requires an accessible name on the controls that have no caption a screen reader could use,
    // as well as on those that do.
    for (QWidget* w : std::initializer_list<QWidget*>{box->cmdCloseBox, box->fraTags, box->lsvTags,
                                                      box->cboTagValue, box->cmdAddTag,
                                                      box->cmdRemoveTag, box->trvBrowser})
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
}

TEST_F(FrameTest, SidebarIsOnTheLeftAndTheWindowAreaTakesTheRest) {
    frame->resize(900, 600);
    frame->show();
    ASSERT_TRUE(waitUntil([&] { return frame->isVisible(); }));
    // Measured after the frame is shown, when the central widget has its real width.
    const int client = frame->centralWidget()->width();
    EXPECT_EQ(frame->box->x(), 0);
    EXPECT_EQ(frame->box->width(), frame->boxWidth());
    EXPECT_EQ(frame->box->height(), frame->centralWidget()->height());
    EXPECT_EQ(frame->mdiArea()->x(), frame->boxWidth());
    // The two parts must meet exactly: the area starts where the sidebar ends and takes the
    // remaining width, with no gap or overlap. With the sidebar hidden, its share goes to the
    // area.
    EXPECT_EQ(frame->mdiArea()->width(), client - frame->boxWidth());
    frame->setBoxVisible(false);
    EXPECT_EQ(frame->mdiArea()->x(), 0);
    EXPECT_EQ(frame->mdiArea()->width(), client);
}

// Checks the layout arithmetic and its two lower limits. Width and height are limited apart: a
// sidebar that is too narrow keeps the old widths, and one that is too low keeps the old heights.
TEST_F(FrameTest, ResizingTheSidebarLaysOutItsControls) {
    Sidebar* box = frame->box;
    frame->resize(900, 600);
    frame->show();
    frame->setBoxWidth(200);  // 3000 twips
    const int h = box->height();
    ASSERT_GE(h * 15 - 480, 2250);
    // 480 twips are the fixed parts, 255 above the tags and 225 below them. The rest is split 30
    // to 70. For a height of 600 pixels it is 9000 - 480 = 8520, giving 2556 twips to the tags and
    // 5964 to the tree.
    const double available = h * 15 - 480;
    // Puts the 17-pixel button at 179, so it ends at 196 and leaves 4 pixels before the sidebar's
    // edge.
    EXPECT_EQ(box->cmdCloseBox->x(), 200 - 21);
    EXPECT_EQ(box->fraTags->width(), 180);
    EXPECT_EQ(box->lsvTags->width(), 180);
    EXPECT_EQ(box->cboTagValue->width(), 180);
    EXPECT_EQ(box->trvBrowser->width(), 180);
    // The first column and the margins take 68 pixels, so the value column gets 112 of the 180.
    EXPECT_EQ(box->lsvTags->header()->sectionSize(1), 180 - 68);
    EXPECT_DOUBLE_EQ(box->layoutTwips().tags.height, available * 0.3);
    EXPECT_DOUBLE_EQ(box->layoutTwips().browser.height, available * 0.7);
    EXPECT_EQ(box->fraTags->height(), qRound(available * 0.3 / 15));
    // With the 600-pixel example the top is (255 + 2556 + 225) / 15 = 202.4, rounded to 202.
    // Rounding happens once, on the sum, so changing its place could shift the tree by a pixel.
    EXPECT_EQ(box->trvBrowser->y(), qRound((255 + available * 0.3 + 225) / 15));

    // 1200 twips wide: the close button and the inner widths stay where they were.
    const QRect closeBox = box->cmdCloseBox->geometry();
    const QRect tags = box->fraTags->geometry();
    const QRect tree = box->trvBrowser->geometry();
    // Wide enough to be accepted as the sidebar's own width, but too narrow for its contents,
    // which keep their places and are cut off.
    frame->setBoxWidth(80);
    EXPECT_EQ(box->width(), 80);
    EXPECT_EQ(box->cmdCloseBox->geometry(), closeBox);
    EXPECT_EQ(box->fraTags->geometry(), tags);
    EXPECT_EQ(box->trvBrowser->geometry(), tree);

    // Too low for the heights (2250 twips usable): heights and positions stay.
    frame->setBoxWidth(200);
    const QRect tagsBefore = box->fraTags->geometry();
    const QRect treeBefore = box->trvBrowser->geometry();
    // Resizes the sidebar directly, past the frame, to reach a height that the frame would not
    // give it: 180 * 15 - 480 = 2220, just under the 2250 needed.
    box->resize(200, 180);  // 2700 twips: 2220 usable
    EXPECT_EQ(box->fraTags->geometry(), tagsBefore);
    EXPECT_EQ(box->trvBrowser->geometry(), treeBefore);
}

// The tags list's columns are sized when the frame is first shown, and its
// scroll bars follow at once: the first paint shows no horizontal scroll bar
// for columns wider than the list had before they were sized.
TEST_F(FrameTest, TheTagsListIsFirstPaintedWithoutAScrollBar) {
    frame->resize(1000, 700);
    frame->show();
    // No events are processed after show(), because a later layout pass could hide the bar and let
    // the test pass although the first paint had shown it.
    EXPECT_FALSE(frame->box->lsvTags->horizontalScrollBar()->isVisible());
}

// The sidebar is 200 pixels wide, so its right edge is the splitter. Hovering decides whether a
// later drag resizes, which makes the order of the moves in this test matter.
TEST_F(FrameTest, SplitterShowsTheSizingPointerAndDragsTheWidth) {
    frame->resize(900, 600);
    frame->show();
    frame->setBoxWidth(200);
    Sidebar* box = frame->box;
    moveOver(box, 100, Qt::NoButton);
    EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
    moveOver(box, 196, Qt::NoButton);  // 60 twips from the edge
    EXPECT_EQ(box->cursor().shape(), Qt::SizeHorCursor);
    moveOver(box, 194, Qt::NoButton);  // 90 twips away
    EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);

    // Dragging from the zone: the width follows the pointer plus 75 twips (5 pixels).
    moveOver(box, 197, Qt::NoButton);
    ASSERT_EQ(box->cursor().shape(), Qt::SizeHorCursor);
    // 150 + 5 = 155. The pointer is now well inside the old width, yet the drag goes on, because
    // it began in the zone.
    moveOver(box, 150, Qt::LeftButton);
    EXPECT_EQ(frame->boxWidth(), 155);
    EXPECT_EQ(box->width(), 155);
    EXPECT_EQ(box->cursor().shape(), Qt::SizeHorCursor);
    // Moves outward past the current width of 155 and must still be followed: 260 + 5 = 265.
    moveOver(box, 260, Qt::LeftButton);
    EXPECT_EQ(box->width(), 265);
    EXPECT_EQ(frame->mdiArea()->x(), 265);

    // The left button held away from the zone only moves the pointer.
    moveOver(box, 20, Qt::NoButton);
    moveOver(box, 30, Qt::LeftButton);
    EXPECT_EQ(box->width(), 265);
    EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FrameTest, SidebarItemTogglesTheSidebarAndItsCheckMark) {
    EXPECT_TRUE(frame->boxVisible());
    EXPECT_TRUE(frame->mnuWindowSidebar->isChecked());
    frame->mnuWindowSidebar->trigger();
    EXPECT_FALSE(frame->boxVisible());
    EXPECT_FALSE(frame->mnuWindowSidebar->isChecked());
    // Called directly to show that the handler switches the sidebar and the check mark together,
    // with or without the action's own toggling.
    frame->mnuWindowSidebar_Click();
    EXPECT_TRUE(frame->boxVisible());
    EXPECT_TRUE(frame->mnuWindowSidebar->isChecked());
    // The check mark follows the sidebar when the menu opens.
    frame->box->hide();
    emit frame->menuWindow->aboutToShow();
    EXPECT_FALSE(frame->mnuWindowSidebar->isChecked());
}

// Starts with another child active and the focus in the tree, so both the active window and the
// focus have to move for the test to pass.
TEST_F(FrameTest, CloseBoxGivesTheFocusToTheSqlWindowAndHidesTheSidebar) {
    auto* sql = new QPlainTextEdit;
    sql->setWindowTitle(QStringLiteral("SQL"));
    QMdiSubWindow* sqlSub = frame->setSqlWindow(sql);
    auto* other = new Child(QStringLiteral("Database 1"));
    QMdiSubWindow* otherSub = frame->mdiArea()->addSubWindow(other);
    other->show();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return frame->isActiveWindow(); }));
    frame->mdiArea()->setActiveSubWindow(otherSub);
    frame->box->trvBrowser->setFocus();
    frame->box->cmdCloseBox->click();
    EXPECT_FALSE(frame->boxVisible());
    EXPECT_FALSE(frame->mnuWindowSidebar->isChecked());
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), sqlSub);
    // The focus may arrive after the activation, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return sql->hasFocus(); }));
}

TEST_F(FrameTest, CloseBoxWithoutSqlWindowHidesTheSidebar) {
    // There is no window to give the focus to, and the sidebar must be hidden all the same.
    frame->box->cmdCloseBox->click();
    EXPECT_FALSE(frame->boxVisible());
}

TEST_F(FrameTest, KeyboardShortcutsShowTheListReadOnlyInTheTextWindow) {
    scripted().answerShowText(true);
    frame->mnuHelpShortcuts->trigger();
    // This local hides the shown() helper for the rest of the test.
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].helpContext, 0);
    EXPECT_EQ(shown[0].text, LoadHelpText(101));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("SQL Window\r\n----------\r\n")));
    EXPECT_EQ(shown[0].filter, QString());
    EXPECT_EQ(shown[0].width, 9600);
    EXPECT_EQ(shown[0].height, 6300);
    EXPECT_FALSE(shown[0].editable);
    EXPECT_FALSE(shown[0].wordWrap);
    EXPECT_TRUE(scripted().drained());
}

// The path joins the program's folder with the file name of the running executable, so the test
// binary's own name is expected here.
TEST_F(FrameTest, NewInstanceStartsTheExecutableNextToTheProgramsFiles) {
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(frame->newInstancePath(), globals().appFolder + QLatin1Char('/') + exe);
}

TEST_F(FrameTest, NewInstanceFailureShowsThePlainCriticalMessage) {
    const QString missing = testFolder() + QStringLiteral("/no-such-dorvex");
    frame->setNewInstancePath(missing);
    // The failure is reported in a message box, which needs an answer ready before the action is
    // triggered.
    scripted().answerMessage(MsgResult::Ok);
    frame->mnuNewInstance->trigger();
    ASSERT_EQ(scripted().prompts().size(), 1u);
    const auto& box = scripted().last();
    EXPECT_EQ(box.kind, ScriptedPrompter::Kind::Message);
    // Compared whole rather than masked, so any additional button or flag in the style fails the
    // test.
    EXPECT_EQ(box.style, MsgStyle::Critical);  // no Help button
    EXPECT_EQ(box.title, QStringLiteral("Dorvex"));
    const QString head = QStringLiteral("Error executing ") + missing + QStringLiteral(": ");
    const QString tail =
        QStringLiteral("\r\nPlease try starting another instance of Dorvex yourself.");
    EXPECT_TRUE(box.text.startsWith(head)) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(tail)) << box.text.toStdString();
    // The middle part comes from the system and differs between platforms. Being longer than head
    // and tail together proves that it is there.
    EXPECT_GT(box.text.size(), head.size() + tail.size());  // the error's description
}

TEST_F(FrameTest, NewInstanceThatStartsShowsNothing) {
    const QString marker = testFolder() + QStringLiteral("/started");
    const QString script = testFolder() + QStringLiteral("/instance.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script leaves a file behind as proof that it ran, since the new process gives this one
    // nothing else to look at. It needs a system with /bin/sh.
    f.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    // Closing writes out the buffered text. The script must be complete and no longer open for
    // writing before it is started.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    frame->setNewInstancePath(script);
    frame->mnuNewInstance_Click();
    EXPECT_TRUE(scripted().prompts().empty());
    // The process runs on its own, so the marker can appear long after the click has returned.
    EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(marker); }, 10000));
}

// Triggering the item blocks until the box is closed, so a timer inside the box's own event loop
// has to read it and press OK. The values are copied out because the box may be gone afterwards.
TEST_F(FrameTest, AboutBoxIsModalOwnedByTheFrameWithNameAndVersion) {
    bool seen = false;
    QString name, version, libraries;
    QWidget* owner = nullptr;
    bool modal = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* about = qobject_cast<dlgAbout*>(QApplication::activeModalWidget());
        // Ticks that come before the box is open find nothing and leave it to the next one.
        if (!about)
            return;
        seen = true;
        owner = about->parentWidget();
        modal = about->isModal();
        name = about->lblName->text();
        version = about->lblVersion->text();
        libraries = about->lblLibraries->text();
        // Ends the box's event loop, which lets trigger() return.
        about->cmdOK->click();
    });
    poll.start();
    // Never hang: close whatever modal box is left after a while.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    // If another kind of box is open, the poll does not recognise it. After five seconds this
    // closes it, seen stays false, and the test fails instead of hanging.
    guard.start(5000);
    frame->show();
    frame->mnuHelpAbout->trigger();
    poll.stop();
    ASSERT_TRUE(seen);
    // The owner is kept as a pointer and just compared, not used.
    EXPECT_EQ(owner, frame.get());
    EXPECT_TRUE(modal);
    EXPECT_EQ(name, QStringLiteral("Dorvex"));
    EXPECT_TRUE(version.contains(QStringLiteral(DORVEX_VERSION)));
    EXPECT_TRUE(libraries.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
    EXPECT_TRUE(libraries.contains(QStringLiteral("SQLite 3."))) << libraries.toStdString();
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(FrameTest, TileArrangesTheChildWindowsInRowsOrColumns) {
    frame->resize(900, 600);
    frame->show();
    QList<QMdiSubWindow*> subs;
    for (const char* title : {"One", "Two", "Three"}) {
        auto* sub = frame->mdiArea()->addSubWindow(new Child(QLatin1String(title)));
        sub->show();
        subs.append(sub);
    }
    // A maximized child cannot be tiled, so the command has to restore it first.
    subs[1]->showMaximized();
    // The viewport is what the children can cover; the area's own rectangle may include a frame or
    // scroll bars.
    const QRect area = frame->mdiArea()->viewport()->rect();

    frame->mnuWindowTileHoriz->trigger();
    int heights = 0;
    for (QMdiSubWindow* sub : subs) {
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_EQ(sub->x(), 0);
        EXPECT_EQ(sub->width(), area.width());
        heights += sub->height();
    }
    // The heights must add up exactly. If the area were 500 pixels high, three rows of 166 would
    // leave 2 over, and those have to go to some row.
    EXPECT_EQ(heights, area.height());

    // Starts from the rows just made, so the columns must replace both positions and sizes.
    frame->mnuWindowTileVert->trigger();
    int widths = 0;
    for (QMdiSubWindow* sub : subs) {
        EXPECT_EQ(sub->y(), 0);
        EXPECT_EQ(sub->height(), area.height());
        widths += sub->width();
    }
    EXPECT_EQ(widths, area.width());
}

// The list is rebuilt whenever the menu is about to open, so the test emits that signal instead of
// opening the menu. The items after the fixed ones are a separator and one entry for each child.
TEST_F(FrameTest, WindowMenuListsTheOpenChildWindows) {
    emit frame->menuWindow->aboutToShow();
    const qsizetype fixed = frame->menuWindow->actions().size();
    EXPECT_EQ(frame->menuWindow->actions().last(), frame->mnuWindowCloseGroup);  // no list yet

    auto* first = frame->mdiArea()->addSubWindow(new Child(QStringLiteral("SQL")));
    auto* second = frame->mdiArea()->addSubWindow(new Child(QStringLiteral("Tom & Jerry")));
    first->show();
    second->show();
    frame->mdiArea()->setActiveSubWindow(first);
    emit frame->menuWindow->aboutToShow();
    QList<QAction*> items = frame->menuWindow->actions();
    ASSERT_EQ(items.size(), fixed + 3);
    EXPECT_TRUE(items[fixed]->isSeparator());
    EXPECT_EQ(items[fixed + 1]->text(), QStringLiteral("&1 SQL"));
    // The ampersand in the title is doubled so that the menu shows it instead of underlining the
    // next letter.
    EXPECT_EQ(items[fixed + 2]->text(), QStringLiteral("&2 Tom && Jerry"));
    EXPECT_TRUE(items[fixed + 1]->isChecked());
    EXPECT_FALSE(items[fixed + 2]->isChecked());
    items[fixed + 2]->trigger();
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), second);

    // Opening the menu again rebuilds the list rather than adding to it.
    first->close();
    emit frame->menuWindow->aboutToShow();
    items = frame->menuWindow->actions();
    ASSERT_EQ(items.size(), fixed + 2);
    // The number is the position in the current list, so the remaining window moves from 2 to 1.
    EXPECT_EQ(items[fixed + 1]->text(), QStringLiteral("&1 Tom && Jerry"));
    second->close();
    emit frame->menuWindow->aboutToShow();
    // With no windows left, the separator before the list goes as well.
    EXPECT_EQ(frame->menuWindow->actions().size(), fixed);
}

TEST_F(FrameTest, WindowListFillsAnotherWindowsMenuAndKeepsItsItems) {
    QMenu menu;
    QAction* own = menu.addAction(QStringLiteral("&Sidebar"));
    frame->mdiArea()->addSubWindow(new Child(QStringLiteral("SQL")))->show();
    frame->updateWindowList(&menu);
    // The second call is deliberate: filling the same menu again must replace what the first call
    // added, not repeat it.
    frame->updateWindowList(&menu);
    // The frame's work-area commands come once, between separators, before the list.
    const QList<QAction*> items = menu.actions();
    // One item of the menu's own, a separator, two commands, a separator and one window.
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0], own);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2], frame->mnuWindowTabbed);
    EXPECT_EQ(items[3], frame->mnuWindowCloseGroup);
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[5]->text(), QStringLiteral("&1 SQL"));
}

// Closing asks the children in the order they were added and stops at the first refusal. The SQL
// window is added first, so its refusal leaves the Database window unasked and the unload hook
// uncalled.
TEST_F(FrameTest, ClosingTheFrameClosesTheChildWindowsThenUnloads) {
    int unloads = 0;
    frame->setUnloadHook([&] { ++unloads; });
    auto* sql = new Child(QStringLiteral("SQL"), true);
    frame->setSqlWindow(sql);
    auto* db = new Child(QStringLiteral("Database"));
    frame->mdiArea()->addSubWindow(db)->show();
    frame->show();

    // The SQL window refuses: the frame stays and so does everything in it.
    QPointer<dlgAsync> kept = &frame->progressDialog();
    EXPECT_FALSE(frame->close());
    EXPECT_FALSE(kept.isNull());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(sql->closeRequests, 1);
    EXPECT_EQ(db->closeRequests, 0);
    EXPECT_EQ(unloads, 0);

    sql->refuse = false;
    QPointer<dlgAsync> progress = &frame->progressDialog();
    // Leaves by the menu item this time, which must take the same route as close().
    frame->mnuFileExit->trigger();
    EXPECT_FALSE(frame->isVisible());
    // The child can still be read, because Qt leaves the deletion of a closed sub-window to the
    // event loop.
    EXPECT_EQ(db->closeRequests, 1);
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(progress.isNull());  // the progress dialog unloads with the frame
}

namespace {

// A help folder with a contents and an index page where the program looks for it.
void writeHelpFolder() {
    // helpFile names a folder here, and the pages are written directly into it.
    QDir().mkpath(globals().helpFile);
    auto write = [](const QString& name, const QByteArray& text) {
        QFile f(globals().helpFile + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // Each line has a number or a dash, then the page's file name, then its title. The contents
    // and index pages are listed with a dash.
    write(QStringLiteral("topics.txt"),
          "- contents.html Contents\n- index.html Index\n9100 question.html Questions\n");
    write(QStringLiteral("contents.html"), "<html><body>Contents</body></html>");
    write(QStringLiteral("index.html"), "<html><body>Index</body></html>");
    write(QStringLiteral("question.html"), "<html><body>Questions</body></html>");
}

}  // namespace

TEST_F(FrameTest, HelpContentsAndIndexOpenTheHelpViewer) {
    writeHelpFolder();
    ASSERT_TRUE(frame->mnuHelpContents->isEnabled());
    ASSERT_TRUE(frame->mnuHelpIndex->isEnabled());
    frame->mnuHelpContents->trigger();
    ASSERT_NE(CurrentHelpViewer(), nullptr);
    EXPECT_TRUE(CurrentHelpViewer()->isVisible());
    EXPECT_EQ(CurrentHelpViewer()->currentPage(), HelpTopics::contentsPage());
    // The viewer is still open from the contents page, and the index has to replace that page.
    frame->mnuHelpIndex_Click();
    EXPECT_EQ(CurrentHelpViewer()->currentPage(), HelpTopics::indexPage());
    EXPECT_TRUE(scripted().prompts().empty());
    // The viewer is not part of the frame, so it is closed here to keep it from staying open into
    // the next test.
    CloseHelp();
}

TEST_F(FrameTest, HelpWithoutAHelpFolderShowsNothing) {
    frame->mnuHelpContents->trigger();
    frame->mnuHelpIndex->trigger();
    // A viewer may exist as long as it is not visible. The missing folder is no reason for a
    // message either.
    EXPECT_TRUE(CurrentHelpViewer() == nullptr || !CurrentHelpViewer()->isVisible());
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(FrameTest, UnloadingTheFrameClosesTheHelpViewer) {
    writeHelpFolder();
    frame->show();
    frame->mnuHelpContents->trigger();
    ASSERT_NE(CurrentHelpViewer(), nullptr);
    EXPECT_TRUE(frame->close());
    // The viewer may be deleted only once the event loop runs, so its end is waited for.
    EXPECT_TRUE(waitUntil([] { return CurrentHelpViewer() == nullptr; }));
}

// Qt's own entry for key presses that may be shortcuts, as its test library uses it.
bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int key,
                                  Qt::KeyboardModifiers modifiers, const QString& text,
                                  bool autorep, ushort count);

// Sends F8 through Qt's shortcut handling, since a plain key event would reach the child without
// triggering the menu item. The first press comes from a child with the focus, the second from the
// frame's centre, and the sidebar ends as it began.
TEST_F(FrameTest, F8TogglesTheSidebarFromAnyChildWindow) {
    auto* child = new QPlainTextEdit;
    frame->mdiArea()->addSubWindow(child)->show();
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return frame->isActiveWindow(); }));
    child->setFocus();
    ASSERT_TRUE(waitUntil([&] { return child->hasFocus(); }));
    EXPECT_TRUE(
        qt_sendShortcutOverrideEvent(child, 0, Qt::Key_F8, Qt::NoModifier, QString(), false, 1));
    EXPECT_FALSE(frame->boxVisible());
    EXPECT_FALSE(frame->mnuWindowSidebar->isChecked());
    EXPECT_TRUE(qt_sendShortcutOverrideEvent(frame->centralWidget(), 0, Qt::Key_F8, Qt::NoModifier,
                                             QString(), false, 1));
    EXPECT_TRUE(frame->boxVisible());
    EXPECT_TRUE(frame->mnuWindowSidebar->isChecked());
}

// Destroying the frame hides its child windows, and the window area announces
// each change of the active window. The frame's handler must not hear those:
// by then the frame is no longer whole.
TEST_F(FrameTest, DestroyingTheFrameNoLongerHearsTheWindowArea) {
    frame->resize(900, 600);
    frame->show();
    for (const char* title : {"One", "Two", "Three"}) {
        auto* sub = frame->mdiArea()->addSubWindow(new Child(QLatin1String(title)));
        sub->show();
    }
    frame->mdiArea()->activateNextSubWindow();
    QMdiArea* area = frame->mdiArea();
    // Kept as a plain QObject pointer because it is used while the destructors run, when the
    // object is already less than a whole frame.
    QObject* frameObject = frame.get();
    int lateSignals = 0;
    int lateListeners = 0;
    // The area is its own context here, so this connection outlasts the frame's part and can
    // observe signals sent during the destruction.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [&](QMdiSubWindow*) {
        // Once the frame's own destructor has finished, the object reports the class of its base
        // and the cast gives null. Signals from then on count as late.
        if (qobject_cast<frmMDI*>(frameObject))
            return;  // the frame is still whole
        ++lateSignals;
        // disconnect() returns true only if there was a connection to break, so a true result
        // means that the frame was still listening.
        if (QObject::disconnect(area, nullptr, frameObject, nullptr))
            ++lateListeners;
    });
    frame.reset();
    // Guards the check below: with no late signal at all, the listener count would be zero without
    // proving anything.
    EXPECT_GT(lateSignals, 0) << "the window area no longer signals while the frame goes";
    EXPECT_EQ(lateListeners, 0);
}
