// The schema browser in the frame: its node menus and their items, the keys
// and the mouse, the check marks, every snippet inserted into the SQL window
// and run on the real engines (SQLite, PostgreSQL, MariaDB), Load and Save
// Schema to XML, and Build Vocabulary.
#include "schema/ui/BrowserMenus.h"
#include "../db/OdbcMariaDbFixture.h"
#include "FrameFixture.h"
#include "HelpPages.h"
#include "MariaDbTestServer.h"
#include "PgTestServer.h"
#include "ScriptedPrompter.h"
#include "SqliteFiles.h"
#include "TestFiles.h"
#include "TestSupport.h"
#include "WindowControls.h"
#include "app/AppGlobals.h"
#include "connections/OdbcEnumeration.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "editor/ui/frmMain.h"
#include "query/ui/dlgAsync.h"
#include "query/ui/frmRecords.h"
#include "schema/SchemaModel.h"
#include "schema/SchemaSnippets.h"
#include "schema/Vocabularies.h"
#include "schema/VocabularyFile.h"
#include "schema/ui/SchemaBrowser.h"
#include "shell/Sidebar.h"
#include "shell/frmMDI.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Drives the schema browser inside a complete frame, from the tree's keys, mouse and check marks
// through the node menus to the text that lands in the SQL window. A test connects a window, finds
// a node with child, makes it current and triggers a menu command; inserted returns the text,
// which DoQueryTags then runs on the same connection. Commands act on the current node and on the
// fields checked at that moment, so both must be set before a trigger. Scripted answers must be
// queued first as well, because the prompts open and close within the trigger.
class BrowserTest : public FrameTest {
protected:
    // A fatal failure in the base SetUp only returns from that function. Without the check the
    // lines below would go through a frame that may not be there. tree and menus are borrowed from
    // the frame.
    void SetUp() override {
        FrameTest::SetUp();
        if (HasFatalFailure())
            return;
        tree = frame->box->trvBrowser;
        menus = frame->browserMenus;
        ASSERT_TRUE(menus);
    }
    // The hook is reached through the frame, so it is cleared before the base class takes its
    // turn. It may refer to locals of the finished test.
    void TearDown() override {
        frame->progressDialog().setShownHook(nullptr);
        FrameTest::TearDown();
    }

    // The frame makes the window, so the fixture keeps no list of its own. Gives null when the
    // connection fails.
    frmRecords* connect(const QString& cnStr, bool loadSchema = true) {
        auto* w = frame->NewDatabaseWindow();
        if (!w->Connect(cnStr, QString(), QString(), QStringLiteral("db"), loadSchema))
            return nullptr;
        return w;
    }
    SchemaModel& model() const { return *tree->schema(); }
    // The index is computed on each call, since a rebuilt node can sit in another row.
    QModelIndex databaseOf(const frmRecords* w) const {
        return model().databaseIndex(DatabaseKey(w->ID));
    }
    // Compares the displayed text exactly, case included, and takes the first match. A missing
    // node is recorded as a failure but the test runs on with an invalid index, which Qt models
    // take for the top level, so a nested call may then report a second missing node.
    QModelIndex child(const QModelIndex& parent, const QString& text) const {
        for (int r = 0; r < model().rowCount(parent); ++r) {
            const QModelIndex i = model().index(r, 0, parent);
            if (i.data().toString() == text)
                return i;
        }
        ADD_FAILURE() << "no node " << text.toStdString();
        return {};
    }
    // Goes through the model's check state role, so the rules for marks, such as a table passing
    // its mark on to its fields, apply here too.
    void check(const QModelIndex& node, bool on = true) {
        model().setData(node, on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // What a command inserted into the empty SQL window (line breaks as CR LF).
    QString inserted(QAction* item) {
        // Cleared first, so the result is the command's text alone. The editor hands its line
        // breaks back as a bare line feed, and they are turned into CR LF to compare with the
        // snippets as written. The command needs a current node of the right kind.
        sql->txtQuery()->clear();
        item->trigger();
        return sql->txtQuery()->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    }

    SchemaBrowser* tree = nullptr;
    BrowserMenus* menus = nullptr;
};

// Gives each " = " a value to compare with or assign, so the statement runs.
QString completed(QString text) {
    // The lookahead matches what follows the gap without consuming it. "SET a = , b = " plus CR LF
    // becomes "SET a = '1', b = '1'" plus CR LF, and "WHERE a =  AND b = " becomes "WHERE a = '1'
    // AND b = '1'". The end-of-text case is for WHERE, which has no line break after it.
    return text.replace(QRegularExpression(QStringLiteral(" = (?=,| AND|\\r\\n|$)")),
                        QStringLiteral(" = '1'"));
}

}  // namespace

TEST_F(BrowserTest, MenusHoldTheirItemsWithTheDefaultsAndTheTagSubmenu) {
    // Separators are written as "-", so their places are compared along with the items. The & in a
    // caption marks its access key.
    const auto captions = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    EXPECT_EQ(captions(frame->menuPopupDatabase),
              (QStringList{"Load Schema from &Database", "&Load Schema from XML...",
                           "&Save Schema to XML..."}));
    EXPECT_EQ(captions(frame->menuPopupTable),
              (QStringList{"&Table Name", "&Field Names", "-", "&SELECT", "&COUNT / GROUP", "-",
                           "&INSERT", "&UPDATE", "&DELETE", "-", "&WHERE"}));
    EXPECT_EQ(captions(frame->menuPopupField),
              (QStringList{"&Name", "&Tag", "-", "&MIN, MAX", "-", "Build &Vocabulary..."}));
    EXPECT_EQ(captions(menus->menuFieldTag),
              (QStringList{"<%=Value%>", "<*=String*>", "{%=ValueSet%}", "{*=StringSet*}"}));
    // The default item of both menus is the one that inserts the name.
    EXPECT_EQ(frame->menuPopupTable->defaultAction(), menus->mnuTableName);
    EXPECT_EQ(frame->menuPopupField->defaultAction(), menus->mnuFieldName);
}

TEST_F(BrowserTest, NorthwindSnippetsAreInsertedAsTheExamplesAndRun) {
    frmRecords* w = connect(sqliteString(copyTestData(QStringLiteral("northwind/northwind.db"))));
    ASSERT_TRUE(w);
    const QModelIndex details = child(databaseOf(w), QStringLiteral("Order Details"));
    tree->setCurrentIndex(details);
    // With no field checked the SELECT falls back to *.
    EXPECT_EQ(inserted(menus->mnuTableSelect), QStringLiteral("SELECT * FROM [Order Details]\r\n"));
    EXPECT_EQ(inserted(menus->mnuTableCount),
              QStringLiteral("SELECT COUNT(*) AS n FROM [Order Details]\r\n"));
    // The name contains a blank, so it comes in SQLite's brackets; a name alone gets no line
    // break.
    EXPECT_EQ(inserted(menus->mnuTableName), QStringLiteral("[Order Details]"));
    check(child(details, QStringLiteral("OrderID")));
    check(child(details, QStringLiteral("UnitPrice")));
    // The same command now lists the checked fields. OrderID and UnitPrice need no brackets.
    EXPECT_EQ(inserted(menus->mnuTableSelect),
              QStringLiteral("SELECT OrderID, UnitPrice FROM [Order Details]\r\n"));
    EXPECT_EQ(inserted(menus->mnuTableFieldNames), QStringLiteral("OrderID, UnitPrice"));
    // The parentheses of VALUES stay empty for the user to fill, and so do the places after each =
    // in the UPDATE, DELETE and WHERE below.
    EXPECT_EQ(inserted(menus->mnuTableInsert),
              QStringLiteral("INSERT INTO [Order Details](OrderID, UnitPrice)\r\n VALUES()\r\n"));
    EXPECT_EQ(inserted(menus->mnuTableUpdate),
              QStringLiteral("UPDATE [Order Details] SET OrderID = , UnitPrice = \r\n"));
    EXPECT_EQ(inserted(menus->mnuTableDelete),
              QStringLiteral("DELETE FROM [Order Details] WHERE OrderID =  AND UnitPrice = \r\n"));
    EXPECT_EQ(inserted(menus->mnuTableWhere), QStringLiteral("WHERE OrderID =  AND UnitPrice = "));
    // Only these two are complete statements as inserted; the others have gaps and would not run.
    for (QAction* item : {menus->mnuTableSelect, menus->mnuTableCount}) {
        const QString text = inserted(item);
        EXPECT_TRUE(w->DoQueryTags(text, false, -1))
            << text.toStdString() << w->status().text.toStdString();
    }
    // The field menu of UnitPrice.
    tree->setCurrentIndex(child(details, QStringLiteral("UnitPrice")));
    // The field commands take the current field and ignore that OrderID is checked too.
    EXPECT_EQ(inserted(menus->mnuFieldName), QStringLiteral("UnitPrice"));
    const QString minMax = inserted(menus->mnuFieldMinMax);
    EXPECT_EQ(
        minMax,
        QStringLiteral("SELECT MIN(UnitPrice) AS a, MAX(UnitPrice) AS b FROM [Order Details]\r\n"));
    EXPECT_TRUE(w->DoQueryTags(minMax, false, -1));
    // Index 3 is the last entry of the tag submenu, {*=StringSet*}, with the field's name put in
    // place of the sample word.
    EXPECT_EQ(inserted(menus->mnuFieldTag[3]), QStringLiteral("{*=UnitPrice*}"));
    EXPECT_TRUE(scripted().prompts().empty());
}

TEST_F(BrowserTest, InsertGoesAfterTheSelectionAndTheEditorGetsTheFocus) {
    frmRecords* w =
        connect(sqliteString(copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"))));
    ASSERT_TRUE(w);
    sql->txtQuery()->setPlainText(QStringLiteral("abc def"));
    QTextCursor c = sql->txtQuery()->textCursor();
    c.setPosition(0);
    // KeepAnchor leaves the anchor at 0, so "abc" is selected with the cursor at its end.
    c.setPosition(3, QTextCursor::KeepAnchor);
    sql->txtQuery()->setTextCursor(c);
    // The focus starts in the tree, so finding it in the editor below proves that the command
    // moved it.
    tree->setFocus();
    tree->setCurrentIndex(child(databaseOf(w), QStringLiteral("Album")));
    menus->mnuTableName->trigger();
    // The selection isn't replaced: the five letters of Album go in at position 3, which puts the
    // cursor at 3 + 5 = 8.
    EXPECT_EQ(sql->txtQuery()->toPlainText(), QStringLiteral("abcAlbum def"));
    EXPECT_EQ(sql->txtQuery()->textCursor().position(), 8);
    // A focus change may need the event loop to run, hence the wait instead of a direct check.
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == sql->txtQuery(); }));
}

TEST_F(BrowserTest, EnterAndDoubleClickInsertTheNameWithTheirEffectOnTheExpandedState) {
    frmRecords* w =
        connect(sqliteString(copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"))));
    ASSERT_TRUE(w);
    const QModelIndex album = child(databaseOf(w), QStringLiteral("Album"));
    tree->setCurrentIndex(album);
    // Set explicitly, because both halves of the test depend on where the expanded state starts.
    tree->collapse(album);
    sql->txtQuery()->clear();
    // Double click on the collapsed, selected node: inserted, still collapsed.
    const QPoint at = tree->visualRect(album).center();
    // A single click comes before the double click, as from a real mouse, so the node has been
    // pressed and selected when the double click arrives.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    // The exact text also shows that the whole sequence inserted the name once, not once per
    // click.
    EXPECT_EQ(sql->txtQuery()->toPlainText(), QStringLiteral("Album"));
    // By default a QTreeView expands a node on double click; here the node has to end up as it
    // was.
    EXPECT_FALSE(tree->isExpanded(album));
    // Enter: inserted, and expanded.
    sql->txtQuery()->clear();
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(sql->txtQuery()->toPlainText(), QStringLiteral("Album"));
    EXPECT_TRUE(tree->isExpanded(album));
    // F7 goes back to the SQL window.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F7);
    EXPECT_TRUE(waitUntil([&] {
        QWidget* f = QApplication::focusWidget();
        // The focus may be on the SQL window itself or on a control inside it, such as its editor.
        return f && (f == sql || sql->isAncestorOf(f));
    }));
}

TEST_F(BrowserTest, RightClickSelectsTheNodeAndOpensItsMenuThere) {
    frmRecords* w =
        connect(sqliteString(copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"))));
    ASSERT_TRUE(w);
    const QModelIndex db = databaseOf(w);
    const QModelIndex album = child(db, QStringLiteral("Album"));
    const QModelIndex artist = child(db, QStringLiteral("Artist"));
    tree->setCurrentIndex(album);
    QList<QPair<QModelIndex, QPoint>> asked;
    // Records the node and the point of each request, so the tests below can count them and see
    // that a click asked for nothing.
    QObject::connect(tree, &SchemaBrowser::menuRequested,
                     [&](const QModelIndex& n, const QPoint& p) { asked << qMakePair(n, p); });
    const QPoint at = tree->visualRect(artist).center();
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
    ASSERT_EQ(asked.size(), 1);
    // Album was current, so getting Artist shows that the right click moved the selection before
    // the menu was requested.
    EXPECT_EQ(asked[0].first, artist);
    EXPECT_EQ(tree->currentIndex(), artist);
    // The mouse event is in viewport coordinates, while the signal carries the point in the tree's
    // own.
    EXPECT_EQ(asked[0].second, tree->viewport()->mapTo(tree, at));
    // The menu is open while the test goes on, so it has to be hidden by hand before the next
    // step.
    EXPECT_TRUE(frame->menuPopupTable->isVisible());
    frame->menuPopupTable->hide();
    // The command reads the node the menu was for.
    EXPECT_EQ(inserted(menus->mnuTableName), QStringLiteral("Artist"));

    // Empty space: no menu.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {},
                      QPoint(5, tree->viewport()->height() - 2));
    // The point lies 2 pixels above the viewport's bottom edge. This needs the rows to end before
    // that, which holds as long as the tables stay collapsed and the tree is tall enough.
    EXPECT_EQ(asked.size(), 1);

    // The context-menu key: the selected node's menu near the top-left corner.
    tree->setCurrentIndex(db);
    // Only the release is sent, since that is what the tree reacts to. With no mouse position to
    // go by, the menu is requested at a fixed point.
    QTest::keyRelease(tree, Qt::Key_Menu);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].first, db);
    EXPECT_EQ(asked[1].second, QPoint(4, 4));
    EXPECT_TRUE(frame->menuPopupDatabase->isVisible());
    frame->menuPopupDatabase->hide();
}

// Every node's menu, and so every command of the browser, is reachable from
// the keyboard: the context-menu key (acting on key-up) and Shift+F10 open
// the current node's menu.
TEST_F(BrowserTest, TheMenuKeyAndShiftF10OpenTheCurrentNodesMenu) {
    frmRecords* w =
        connect(sqliteString(copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"))));
    ASSERT_TRUE(w);
    const QModelIndex db = databaseOf(w);
    const QModelIndex album = child(db, QStringLiteral("Album"));
    const QModelIndex title = child(album, QStringLiteral("Title"));
    // One menu per kind of node, in the order database, table, field; the node list below pairs
    // with it by position.
    QMenu* const nodeMenus[] = {frame->menuPopupDatabase, frame->menuPopupTable,
                                frame->menuPopupField};
    const struct {
        QModelIndex node;
        QMenu* menu;
    } nodes[] = {{db, nodeMenus[0]}, {album, nodeMenus[1]}, {title, nodeMenus[2]}};
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
    QList<QModelIndex> asked;
    QObject::connect(tree, &SchemaBrowser::menuRequested,
                     [&](const QModelIndex& n, const QPoint&) { asked << n; });
    tree->setFocus();
    for (const auto& n : nodes) {
        for (const auto& k : keys) {
            SCOPED_TRACE(n.node.data().toString().toStdString() + " key " + std::to_string(k.key));
            tree->setCurrentIndex(n.node);
            // Emptied for each pass, so the comparison below demands exactly one request, for this
            // node.
            asked.clear();
            QTest::keyClick(tree, k.key, k.modifiers);
            ASSERT_EQ(asked, QList<QModelIndex>{n.node});
            // Checks all three menus: the expected one is open and the other two are not.
            for (QMenu* m : nodeMenus)
                EXPECT_EQ(m->isVisible(), m == n.menu) << m->objectName().toStdString();
            // The next pass expects the other menus hidden, so this one can't stay open.
            n.menu->hide();
        }
    }
    // F10 alone and the context-menu key going down open nothing.
    asked.clear();
    QTest::keyClick(tree, Qt::Key_F10);
    QTest::keyPress(tree, Qt::Key_Menu);
    EXPECT_TRUE(asked.isEmpty());
    // The release that belongs to the press above is what opens the menu. Title is still the
    // current node from the loop, so it is the field menu that gets hidden next.
    QTest::keyRelease(tree, Qt::Key_Menu);
    EXPECT_EQ(asked.size(), 1);
    nodeMenus[2]->hide();
    // The menu's commands act on the node it was opened for.
    tree->setCurrentIndex(album);
    QTest::keyClick(tree, Qt::Key_F10, Qt::ShiftModifier);
    nodeMenus[1]->hide();
    // The command still finds Album after its menu has been hidden.
    EXPECT_EQ(inserted(menus->mnuTableName), QStringLiteral("Album"));
}

TEST_F(BrowserTest, F1OpensTheBrowsersHelpPage) {
    // The pages have to be in place before F1 is pressed, or there would be none to open.
    InstallHelpPages();
    ExpectF1OpensPage(tree, QStringLiteral("schema-browser.html"));
}

TEST_F(BrowserTest, CheckingATableChecksItsFieldsAndAFieldLeavesTheTableAlone) {
    frmRecords* w =
        connect(sqliteString(copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"))));
    ASSERT_TRUE(w);
    const QModelIndex album = child(databaseOf(w), QStringLiteral("Album"));
    // Reads the marks from the model afresh on each call, in row order.
    const auto marks = [&] {
        QList<int> out;
        for (int r = 0; r < model().rowCount(album); ++r)
            out << model().index(r, 0, album).data(Qt::CheckStateRole).toInt();
        return out;
    };
    check(album);
    // Album has three fields, and each takes the table's mark; unchecking the table clears them
    // again.
    EXPECT_EQ(marks(), (QList<int>{Qt::Checked, Qt::Checked, Qt::Checked}));
    check(album, false);
    EXPECT_EQ(marks(), (QList<int>{Qt::Unchecked, Qt::Unchecked, Qt::Unchecked}));
    // Row 1 is Title. A mark travels down from table to field but not up.
    check(model().index(1, 0, album));
    EXPECT_EQ(album.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    tree->setCurrentIndex(album);
    // The snippet goes by the checked fields alone, so it lists Title although the table itself
    // isn't checked.
    EXPECT_EQ(inserted(menus->mnuTableSelect), QStringLiteral("SELECT Title FROM Album\r\n"));
}

TEST_F(BrowserTest, SaveAndLoadSchemaXmlThroughThePresetFileDialog) {
    const QString file = copyTestData(QStringLiteral("chinook/Chinook_Sqlite.sqlite"));
    frmRecords* w = connect(sqliteString(file));
    ASSERT_TRUE(w);
    tree->setCurrentIndex(databaseOf(w));
    const QString chosen = testFolder() + QStringLiteral("/chosen.schema.xml");
    // The answer differs from the name the dialog is preset with, so the file found below proves
    // that the chosen name was used.
    scripted().answerFile(chosen);
    menus->mnuDatabaseSaveXml->trigger();
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::SaveFile).size(), 1u);
    const auto dialog = scripted().prompts(ScriptedPrompter::Kind::SaveFile).front();
    // The preset is the schema folder plus the database's file name with .schema.xml added.
    EXPECT_EQ(dialog.fileName,
              globals().paths.schemaFolder() + QStringLiteral("/Chinook_Sqlite.sqlite.schema.xml"));
    // Pairs of caption and pattern, all separated by vertical bars.
    EXPECT_EQ(dialog.filter,
              QStringLiteral("Schema XML Files (*.schema.xml)|*.schema.xml|All Files (*.*)|*.*"));
    EXPECT_EQ(dialog.defaultExt, QStringLiteral("schema.xml"));
    ASSERT_TRUE(QFile::exists(chosen));

    // A second window without a schema loads the chosen file.
    frmRecords* other = connect(sqliteString(file), false);
    ASSERT_TRUE(other);
    // Both windows have a node in the tree, and the current one decides which of them is loaded.
    tree->setCurrentIndex(databaseOf(other));
    scripted().answerFile(chosen);
    menus->mnuDatabaseLoadXml->trigger();
    EXPECT_EQ(model().rowCount(databaseOf(other)), 11);
    EXPECT_TRUE(tree->isExpanded(databaseOf(other)));

    // A file that does not parse is reported; the tree stays.
    writeTestFile(testFolder() + QStringLiteral("/bad.schema.xml"), "<Database><Table");
    scripted().answerFile(testFolder() + QStringLiteral("/bad.schema.xml"));
    menus->mnuDatabaseLoadXml->trigger();
    // Asserted first because last() needs a prompt to return.
    ASSERT_FALSE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
    EXPECT_EQ(scripted().last().text, QStringLiteral("Unable to load schema XML file: ") +
                                          testFolder() + QStringLiteral("/bad.schema.xml"));
    // All 11 tables are still there, so the failed load didn't empty the node before the file was
    // understood.
    EXPECT_EQ(model().rowCount(databaseOf(other)), 11);

    // The rebuilt node stays selected; Cancel does nothing; Load Schema from
    // Database rebuilds the node.
    EXPECT_EQ(tree->currentIndex(), databaseOf(other));
    // Closes the file dialog without a choice; the tree is compared after the next command.
    scripted().cancelFile();
    menus->mnuDatabaseLoadXml->trigger();
    model().setData(databaseOf(w), Qt::Checked, Qt::CheckStateRole);  // marks d1 apart
    // Acts on the current node, which is still that of the second window.
    menus->mnuDatabaseLoad->trigger();
    // The first window's node kept its mark, so the command left it alone.
    EXPECT_EQ(databaseOf(w).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model().rowCount(databaseOf(other)), 11);
    // The node moved to the end of the top level.
    EXPECT_EQ(databaseOf(other).row(), model().rowCount() - 1);
}

TEST_F(BrowserTest, BuildVocabularyOffersTheValuesAndWarnsOfEmptyAndBlank) {
    const QString file = testFolder() + QStringLiteral("/values.db");
    {
        // The inner block closes this connection before the window opens the same file.
        db::Connection setup;
        setup.setConnectionString(sqliteString(file));
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE v (x, y)"));
        // Column x holds 10, NULL and an empty string, so one usable value. Column y holds NULL,
        // an empty string and two blanks, so none.
        setup.execute(QStringLiteral("INSERT INTO v VALUES (10, NULL), (NULL, ''), ('', '  ')"));
        setup.execute(QStringLiteral("CREATE TABLE [empty table] (z)"));
    }
    // Sets the word list from the vocabulary file first. The exact comparisons below need it to
    // start out empty.
    LoadVocabulary();
    frmRecords* w = connect(sqliteString(file));
    ASSERT_TRUE(w);
    const QModelIndex v = child(databaseOf(w), QStringLiteral("v"));
    tree->setCurrentIndex(child(v, QStringLiteral("x")));
    // No text is given with the answer, so the offered text is confirmed unchanged.
    scripted().answerShowText(true);
    menus->mnuFieldBuildVocabulary->trigger();
    ASSERT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 1u);
    const auto shown = scripted().prompts(ScriptedPrompter::Kind::ShowText).front();
    // The NULL and the empty string of column x are left out.
    EXPECT_EQ(shown.text, QStringLiteral("10\r\n"));
    EXPECT_EQ(shown.helpContext, 8310);
    EXPECT_TRUE(shown.editable);
    EXPECT_EQ(vocabularies().global(), QStringList{QStringLiteral("10")});
    // Twice: every value twice, in the list and in the file.
    scripted().answerShowText(true);
    menus->mnuFieldBuildVocabulary->trigger();
    // New words are appended without a check for those already listed, so a second run gives 10
    // and 10.
    EXPECT_EQ(vocabularies().global(), (QStringList{"10", "10"}));
    QFile saved(globals().vocabFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("10\r\n10\r\n"));

    tree->setCurrentIndex(child(v, QStringLiteral("y")));
    menus->mnuFieldBuildVocabulary->trigger();
    // The table has rows but column y has no usable value; the table without rows below gets a
    // message of its own.
    EXPECT_EQ(scripted().last().text, QStringLiteral("All values of 'y' are blank."));
    EXPECT_EQ(scripted().last().style & 48, 48);

    const QModelIndex empty = child(databaseOf(w), QStringLiteral("empty table"));
    tree->setCurrentIndex(child(empty, QStringLiteral("z")));
    menus->mnuFieldBuildVocabulary->trigger();
    EXPECT_EQ(scripted().last().text, QStringLiteral("The table 'empty table' is empty."));
    // Still the two from column x: neither warning was followed by a text dialog.
    EXPECT_EQ(scripted().prompts(ScriptedPrompter::Kind::ShowText).size(), 2u);
}

TEST_F(BrowserTest, BuildVocabularyOnALargeColumnStopsSoonAfterCancel) {
    const QString file = testFolder() + QStringLiteral("/large.db");
    {
        db::Connection setup;
        setup.setConnectionString(sqliteString(file));
        setup.open();
        // The recursive query makes 100000 rows, "word 1" to "word 100000", enough for the reading
        // to be still under way when Cancel comes.
        setup.execute(QStringLiteral(
            "CREATE TABLE big AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < 100000) SELECT i, 'word ' || i AS w FROM n"));
    }
    frmRecords* w = connect(sqliteString(file));
    ASSERT_TRUE(w);
    tree->setCurrentIndex(child(child(databaseOf(w), QStringLiteral("big")), QStringLiteral("w")));
    bool cancelled = false;
    bool sawProgress = false;
    frame->progressDialog().setShownHook([&] {
        if (cancelled)
            return;
        // The hook answers only to the dialog text of this reading, not to other work that shows
        // the same dialog.
        if (frame->progressDialog().lblMessage->text().contains(
                QStringLiteral("Reading vocabulary"))) {
            sawProgress = true;
            // The short delay lets some values be read first. The click then comes from the event
            // loop while the trigger below is still running.
            QTimer::singleShot(20, [&] {
                cancelled = true;
                frame->progressDialog().cmdCancel->click();
            });
        }
    });
    QString offered;
    // Copies the text out for the checks after the trigger. Returning false declines the dialog.
    scripted().onShowText([&](QString& text) {
        offered = text;
        // Offered after the Cancel; that it stopped the reading shows in the
        // words offered, fewer than the column holds (below).
        EXPECT_TRUE(cancelled);
        return false;
    });
    menus->mnuFieldBuildVocabulary->trigger();
    // Cleared here because the hook refers to locals of this test.
    frame->progressDialog().setShownHook(nullptr);
    EXPECT_TRUE(sawProgress);
    ASSERT_TRUE(cancelled);
    // The values read before the cancel are offered.
    EXPECT_FALSE(offered.isEmpty());
    // Each word ends in CR LF, so the count of line ends is the count of words. The full column
    // would give 100000.
    EXPECT_LT(offered.count(QStringLiteral("\r\n")), 100000);
}

namespace {

// Every snippet of table (its fields fieldA and fieldB checked) inserted and
// run on w's connection: SELECT, COUNT / GROUP and MIN, MAX as inserted, the
// others completed with values (the writing ones only where the table's
// constraints let them).
void runEverySnippet(BrowserMenus* menus, SchemaBrowser* tree, frmRecords* w,
                     const QModelIndex& table, const QModelIndex& fieldA, const QModelIndex& fieldB,
                     const std::function<QString(QAction*)>& inserted, bool writes = true) {
    // The caller passes fields that sit under the given table, with no other field of it checked:
    // the INSERT below is completed with exactly two values.
    SchemaModel& model = *tree->schema();
    model.setData(fieldA, Qt::Checked, Qt::CheckStateRole);
    model.setData(fieldB, Qt::Checked, Qt::CheckStateRole);
    tree->setCurrentIndex(table);
    // These two run exactly as inserted, with no gaps to fill.
    for (QAction* item : {menus->mnuTableSelect, menus->mnuTableCount}) {
        const QString text = inserted(item);
        EXPECT_TRUE(w->DoQueryTags(text, false, -1))
            << text.toStdString() << w->status().text.toStdString();
    }
    // The order matters. INSERT adds the row '1', '2'; UPDATE has no WHERE and sets both fields to
    // '1' in every row; DELETE then matches on both fields being '1' and empties the table. That
    // is why a table whose keys forbid this is passed with writes set to false.
    for (QAction* item : {menus->mnuTableInsert, menus->mnuTableUpdate, menus->mnuTableDelete}) {
        if (!writes)
            break;
        QString text = completed(inserted(item));
        // Changes only the INSERT, which has no " = " for completed to fill. The quoted digits
        // suit text and numeric columns alike.
        text.replace(QStringLiteral("VALUES()"), QStringLiteral("VALUES('1', '2')"));
        EXPECT_TRUE(w->DoQueryTags(text, false, -1))
            << text.toStdString() << w->status().text.toStdString();
    }
    // The WHERE snippet is only a clause, so it is tried behind a SELECT built with the inserted
    // table name. This tests the quoting of both.
    const QString where = QStringLiteral("SELECT * FROM ") + inserted(menus->mnuTableName) +
                          QStringLiteral(" ") + completed(inserted(menus->mnuTableWhere));
    EXPECT_TRUE(w->DoQueryTags(where, false, -1)) << where.toStdString();
    // The field commands need a field as the current node, so the selection moves off the table
    // here.
    tree->setCurrentIndex(fieldB);
    const QString minMax = inserted(menus->mnuFieldMinMax);
    EXPECT_TRUE(w->DoQueryTags(minMax, false, -1)) << minMax.toStdString();
    const QString name = inserted(menus->mnuFieldName);
    // Puts the inserted field name next to the table name as the connection's dialect writes it,
    // so a field that lacks its quotes fails on the engine.
    const QString byName =
        QStringLiteral("SELECT ") + name + QStringLiteral(" FROM ") +
        SqlTableName(w->session()->connection()->dialect(), *model.tableOf(table));
    EXPECT_TRUE(w->DoQueryTags(byName, false, -1)) << byName.toStdString();
}

}  // namespace

TEST_F(BrowserTest, EverySnippetRunsOnSqlite) {
    frmRecords* w = connect(sqliteString(copyTestData(QStringLiteral("northwind/northwind.db"))));
    ASSERT_TRUE(w);
    // Created through the window's own connection. Table and first field begin with a digit and
    // the names contain blanks, so none works without brackets.
    w->session()->connection()->execute(
        QStringLiteral("CREATE TABLE [2nd Data] ([2ndValue] INTEGER, [Unit Price] REAL)"));
    // The tree was filled on Connect, before the table existed. Indexes are taken only after this
    // reload, since it rebuilds the node.
    w->session()->ReloadSchema();
    // Order Details keeps its keys (OrderID, ProductID): only the reading
    // snippets run there; the writing ones run on a table of its own.
    for (const auto& [table, a, b, writes] :
         {std::tuple{"Order Details", "OrderID", "UnitPrice", false},
          std::tuple{"2nd Data", "2ndValue", "Unit Price", true}}) {
        SCOPED_TRACE(table);
        const QModelIndex t = child(databaseOf(w), QString::fromLatin1(table));
        // inserted belongs to the fixture and the helper is a free function, so it is handed over
        // in a lambda.
        runEverySnippet(
            menus, tree, w, t, child(t, QString::fromLatin1(a)), child(t, QString::fromLatin1(b)),
            [this](QAction* i) { return inserted(i); }, writes);
    }
    // A command or statement that failed with a message box would have left a prompt here.
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
}

TEST_F(BrowserTest, EverySnippetRunsOnPostgresWithMixedCaseAndASecondSchema) {
    DORVEX_SHARED_PG(pg);
    // The process id keeps test runs that share the server from meeting in one database.
    const QString database = QStringLiteral("snippets_%1").arg(::getpid());
    QString err;
    ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE DATABASE %1").arg(database),
                           QStringLiteral("postgres"), &err))
        << err.toStdString();
    // The quotes keep the upper case and the blank in these names; PostgreSQL folds unquoted names
    // to lower case.
    ASSERT_TRUE(pg->runSql(
        QStringLiteral("CREATE TABLE \"Order Details\" (\"OrderID\" int, \"Unit Price\" numeric);"
                       " CREATE SCHEMA \"Sales\";"
                       " CREATE TABLE \"Sales\".\"Items\" (id int, \"Name\" text);"),
        database, &err))
        << err.toStdString();
    frmRecords* w = connect(pg->connectionString(database));
    ASSERT_TRUE(w);
    for (const auto& [table, a, b] : {std::tuple{"Order Details", "OrderID", "Unit Price"},
                                      std::tuple{"Sales.Items", "id", "Name"}}) {
        SCOPED_TRACE(table);
        // The tree shows the second table as Sales.Items, schema and table joined by a dot; the
        // snippet has to quote the two parts separately.
        const QModelIndex t = child(databaseOf(w), QString::fromLatin1(table));
        runEverySnippet(menus, tree, w, t, child(t, QString::fromLatin1(a)),
                        child(t, QString::fromLatin1(b)),
                        [this](QAction* i) { return inserted(i); });
    }
    tree->setCurrentIndex(child(databaseOf(w), QStringLiteral("Sales.Items")));
    // id is lower case and stays bare. Name needs quotes, because PostgreSQL would fold it to name
    // and not find the column.
    EXPECT_EQ(inserted(menus->mnuTableSelect),
              QStringLiteral("SELECT id, \"Name\" FROM \"Sales\".\"Items\"\r\n"));
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
}

TEST_F(BrowserTest, EverySnippetRunsOnMariaDb) {
    DORVEX_SHARED_MARIADB(server);
    // The window connects through ODBC, so a running server isn't enough. Without the driver the
    // test is skipped and doesn't count as failed.
    if (!OdbcEnumeration::list().drivers.contains(QStringLiteral("MariaDB Unicode")))
        GTEST_SKIP() << "the MariaDB ODBC driver is not installed";
    const QString database = QStringLiteral("snippets_%1").arg(::getpid());
    QString err;
    ASSERT_TRUE(server->runSql(QStringLiteral("CREATE DATABASE `%1`").arg(database), {}, &err))
        << err.toStdString();
    ASSERT_TRUE(server->runSql(
        QStringLiteral("CREATE TABLE `Order Details` (OrderID int, `Unit Price` decimal(8,2))"),
        database, &err))
        << err.toStdString();
    frmRecords* w = connect(OdbcMariaDbFixture::connectionString(server, database));
    ASSERT_TRUE(w);
    const QModelIndex t = child(databaseOf(w), QStringLiteral("Order Details"));
    runEverySnippet(menus, tree, w, t, child(t, QStringLiteral("OrderID")),
                    child(t, QStringLiteral("Unit Price")),
                    [this](QAction* i) { return inserted(i); });
    tree->setCurrentIndex(t);
    // Only the names with a blank get MariaDB's backquotes; OrderID stays as it is.
    EXPECT_EQ(inserted(menus->mnuTableSelect),
              QStringLiteral("SELECT OrderID, `Unit Price` FROM `Order Details`\r\n"));
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
}

// Tables and fields named by the engine's keywords: on PostgreSQL a bare user
// is current_user and a bare order a syntax error; every snippet quotes them.
TEST_F(BrowserTest, EverySnippetRunsOnTablesNamedByKeywords) {
    DORVEX_SHARED_PG(pg);
    const QString database = QStringLiteral("keywords_%1").arg(::getpid());
    QString err;
    ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE DATABASE %1").arg(database),
                           QStringLiteral("postgres"), &err))
        << err.toStdString();
    // The table named user gets a row of its own, with values that no current_user would return.
    ASSERT_TRUE(pg->runSql(QStringLiteral("CREATE TABLE \"user\" (\"order\" text, label text);"
                                          " CREATE TABLE \"order\" (\"user\" text, label text);"
                                          " INSERT INTO \"user\" VALUES ('u', 'x');"),
                           database, &err))
        << err.toStdString();
    const QString file = testFolder() + QStringLiteral("/keywords.db");
    {
        db::Connection setup;
        setup.setConnectionString(sqliteString(file));
        setup.open();
        setup.execute(QStringLiteral("CREATE TABLE [select] ([from] TEXT, label TEXT)"));
    }
    // Two cases use the same PostgreSQL database, each with a window of its own, so databaseOf
    // picks the right node.
    const struct {
        QString connection;
        const char *table, *field, *select;
    } cases[] = {
        {pg->connectionString(database), "user", "order", "SELECT * FROM \"user\"\r\n"},
        {pg->connectionString(database), "order", "user", "SELECT * FROM \"order\"\r\n"},
        {sqliteString(file), "select", "from", "SELECT * FROM [select]\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        frmRecords* w = connect(c.connection);
        ASSERT_TRUE(w);
        const QModelIndex t = child(databaseOf(w), QString::fromLatin1(c.table));
        tree->setCurrentIndex(t);
        // Compared as text because running isn't proof enough: an unquoted user would run on
        // PostgreSQL and give the login name. This has to come before runEverySnippet, which
        // checks two fields and so turns the * into a list of names.
        EXPECT_EQ(inserted(menus->mnuTableSelect), QString::fromLatin1(c.select));
        runEverySnippet(menus, tree, w, t, child(t, QString::fromLatin1(c.field)),
                        child(t, QStringLiteral("label")),
                        [this](QAction* i) { return inserted(i); });
    }
    // Covers all three cases at once, since the prompts are gathered over the whole test.
    EXPECT_TRUE(scripted().prompts(ScriptedPrompter::Kind::Message).empty());
}
